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
};
