#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;

/// The audio system: the one backend every `AudioSource` plays through, and the listener's master volume.
///
/// Starts with a `RecordingAudioBackend` (silent); the windowed app installs a device backend. Main thread only.
class Audio {
public:
    /// Installs `backend` (null: a fresh recording one) and gives it the current master volume. Voices of the old
    /// backend end with it. Call with null at shutdown to close a device backend before the process exits.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    /// The backend when it is the recording one, else null; for tests and the headless state dump.
    static RecordingAudioBackend* Recording();
    /// Advances the backend by the frame's duration in seconds (game time headless).
    static void Update(float dt);

    /// The listener's master volume in [0, 1] (clamped); 0 mutes everything. Starts at 1.
    static void SetVolume(float volume);
    static float Volume();

    /// Names of the clips started as one-shots since the previous call, in start order (the state dump's
    /// "effects"). At most `kStartedLimit` are kept; older ones are dropped when nobody takes them.
    static std::vector<std::string> TakeStartedClips();
    static constexpr std::size_t kStartedLimit = 1024;
    /// The name of the clip `source` plays as its own voice (music), or "" when that voice is silent.
    static std::string CurrentMusic(const AudioSource& source);

    /// A fresh recording backend, volume 1, no started clips.
    static void ResetForTests();

private:
    friend class AudioSource;
    static AudioSourceId NewSourceId();
    static void PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan);
};

}  // namespace engine
