#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Names one `AudioSource` to the backend; process-unique, never 0.
using AudioSourceId = std::uint32_t;

/// What actually makes (or records) the sound: voices grouped by source, under one master volume.
///
/// A source has at most one voice of its own (started by `Play`) and any number of one-shot voices on top. The clip
/// passed in must outlive its voices; content/ keeps every clip for the whole run. A backend is used on the main
/// thread only; a real one mixes on its own audio thread behind this interface. Headless runs and tests use
/// `RecordingAudioBackend`; the windowed game plugs in an SDL_mixer one.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` once as an extra voice of the source; it overlaps everything the source already plays. `pan`
    /// places it from -1 (left) through 0 (centre) to +1 (right); outside that range it is clamped.
    virtual void PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan) = 0;
    /// Starts `clip` once in the centre.
    void PlayOneShot(AudioSourceId source, const AudioClip& clip) { PlayOneShot(source, clip, 0.0f); }
    /// Starts `clip` from its beginning as the source's own voice, replacing the previous one; one-shots ring on.
    /// A looping voice plays until stopped.
    virtual void Play(AudioSourceId source, const AudioClip& clip, bool loop) = 0;
    /// Stops every voice of the source, one-shots included.
    virtual void Stop(AudioSourceId source) = 0;
    /// Stops only the source's own voice; its one-shots ring on.
    virtual void StopClip(AudioSourceId source) = 0;
    /// Master volume in [0, 1], applied to every voice, playing or future; 0 is silence.
    virtual void SetMasterVolume(float volume) = 0;
    /// True while any voice of the source plays, one-shots included.
    virtual bool IsPlaying(AudioSourceId source) const = 0;
    /// True while the source's own voice (from `Play`) plays.
    virtual bool IsClipPlaying(AudioSourceId source) const = 0;
    /// Called once a frame with the frame's duration in seconds. A device backend may reap finished channels here.
    virtual void Update(float dt) { (void)dt; }
};

}  // namespace engine
