#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/SharedData.h"
#include "content/screens/ScreenObjects.h"

namespace engine {
class Scene;
class KeyValueStore;
class AudioSource;
class AudioClip;
}  // namespace engine
struct GameData;

/// How long each step of start-up took, in milliseconds, up to the first interactive frame. The session fills
/// its own steps; the app (or a benchmark) fills the window, the data and the first draw.
struct StartupTimes {
    double window = 0;      ///< the window, its GL context and the audio device
    double data = 0;        ///< reading and checking the data files
    double sounds = 0;      ///< making (or starting to make) the sound clips
    double scene = 0;       ///< building the persistent scene
    double firstFrame = 0;  ///< the first frame of game logic: the starts, which load the first level
    double firstDraw = 0;   ///< drawing and showing that frame
    /// The sum of the steps.
    double Total() const { return window + data + sounds + scene + firstFrame + firstDraw; }
    /// "start-up 142 ms: window 40, data 12, sounds 3, scene 20, first frame 30, first draw 37".
    std::string Format() const;
};

/// Where and how one run of the game lives.
struct SessionConfig {
    std::filesystem::path saveDir;  ///< holds save.db and analytics.jsonl
    std::uint32_t seed = 1;
};

/// One run of the game: the save store, the persistent scene with its managers, pools and the level cycle.
///
/// Creating a session opens the store and builds the persistent scene (creation and enabling of every persistent
/// component happen inside the constructor); the first `Frame` runs the starts, which load the first level.
/// Destroying a session ends the run without any notification and without saving, as a killed process would.
class GameSession {
public:
    GameSession(const GameData& data, const SessionConfig& config);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Runs one frame of `dt` game seconds.
    void Frame(float dt);
    /// Starts the music again from its beginning when it plays: after a new audio backend took over (the device
    /// opened after the first frames), the music carries on there.
    void RestartMusic();
    /// The session's share of the start-up times (sounds, scene, and the first frame once it has run).
    const StartupTimes& startupTimes() const { return startup_; }

    /// App notifications as the platform sends them; the store commits after the components' own handlers.
    void Pause(bool paused);
    void Focus(bool focused);
    void Quit();

    engine::Scene& scene() { return *scene_; }
    engine::KeyValueStore& store() { return *store_; }
    SharedData& shared() { return *shared_; }
    const GameData& data() const { return data_; }
    /// The source that plays the sound effects, and the one that plays the music.
    const engine::AudioSource& effectsSource() const { return *effectsSource_; }
    const engine::AudioSource& musicSource() const { return *musicSource_; }
    /// The screen objects of the persistent scene (buttons, labels, panels).
    const ScreenObjects& screens() const { return screens_; }
    /// The slot of an effect clip by its name, or -1.
    int EffectSlotOf(const std::string& clipName) const;
    /// The music slot (0 setup, 1 battle) of a clip name, or -1.
    int MusicSlotOf(const std::string& clipName) const;

private:
    void BuildScene();

    const GameData& data_;
    SessionConfig config_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<SharedData> shared_;
    std::vector<std::unique_ptr<engine::AudioClip>> effectClips_;
    std::vector<std::unique_ptr<engine::AudioClip>> musicClips_;
    std::unique_ptr<engine::AudioSource> effectsSource_;
    std::unique_ptr<engine::AudioSource> musicSource_;
    ScreenObjects screens_;
    std::unique_ptr<engine::Scene> scene_;
    int storeHook_ = -1;
    StartupTimes startup_;
    bool firstFrameDone_ = false;
};
