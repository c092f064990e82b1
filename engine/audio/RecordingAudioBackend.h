#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The silent backend of headless runs and tests: it plays nothing, records every start and stop, and keeps time
/// for its voices so `IsPlaying` answers as a device would.
///
/// A voice that does not loop plays for its clip's duration of `Update` time; a looping voice plays until stopped.
/// Two one-shots on one source are two voices. The log keeps the last `kLogLimit` entries of each kind.
class RecordingAudioBackend : public AudioBackend {
public:
    struct StartEntry {
        AudioSourceId source = 0;
        std::string clip;        ///< the clip's name
        bool oneShot = false;    ///< true for `PlayOneShot`, false for `Play` (the source's own clip: music)
        bool loop = false;
        float volume = 1;        ///< the master volume when it started: 0 means nobody heard it
        std::uint64_t sequence = 0;  ///< order among all starts and stops, counting from 1
        float pan = 0;               ///< where a one-shot sounds: -1 left, 0 centre, +1 right
    };
    struct StopEntry {
        AudioSourceId source = 0;
        bool oneShotsToo = true;  ///< false for `StopClip`
        std::uint64_t sequence = 0;
    };
    static constexpr std::size_t kLogLimit = 4096;

    RecordingAudioBackend() { voices_.reserve(64); }

    using AudioBackend::PlayOneShot;
    void PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan) override;
    void Play(AudioSourceId source, const AudioClip& clip, bool loop) override;
    void Stop(AudioSourceId source) override;
    void StopClip(AudioSourceId source) override;
    void SetMasterVolume(float volume) override;
    bool IsPlaying(AudioSourceId source) const override;
    bool IsClipPlaying(AudioSourceId source) const override;
    void Update(float dt) override;

    /// Every start, oldest first.
    const std::deque<StartEntry>& starts() const { return starts_; }
    /// Every stop request, oldest first.
    const std::deque<StopEntry>& stops() const { return stops_; }
    float masterVolume() const { return masterVolume_; }
    /// Voices of the source playing now, its own and one-shots.
    int VoiceCount(AudioSourceId source) const;
    /// One-shot voices of the source playing now.
    int OneShotCount(AudioSourceId source) const;
    /// Names of the clips the source plays now, its own voice first, then one-shots in start order.
    std::vector<std::string> PlayingClips(AudioSourceId source) const;
    /// Forgets the log; voices keep playing.
    void ClearLog();

private:
    struct Voice {
        AudioSourceId source = 0;
        std::string clip;
        bool oneShot = false;
        bool loop = false;
        double remaining = 0;  // seconds of Update time left, unused when looping
        float pan = 0;
    };
    void Record(const Voice& voice);

    std::vector<Voice> voices_;
    std::deque<StartEntry> starts_;
    std::deque<StopEntry> stops_;
    std::uint64_t sequence_ = 0;
    float masterVolume_ = 1;
};

}  // namespace engine
