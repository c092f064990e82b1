#pragma once
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// A thing that plays sound: one clip of its own (music, a loop) plus one-shots that overlap on top of it.
///
/// A plain object made by content code; components hold a pointer to it. It plays through `Audio::Backend()`.
/// Destroying it stops all of its voices.
class AudioSource {
public:
    explicit AudioSource(std::string name);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::string& name() const { return name_; }
    AudioSourceId id() const { return id_; }

    /// The clip `Play` starts; null for none. Setting a different clip stops the current clip's voice (one-shots
    /// ring on). The clip must outlive its use here.
    void SetClip(const AudioClip* clip);
    const AudioClip* clip() const { return clip_; }
    /// Whether `Play` loops the clip until `Stop`; takes effect at the next `Play`.
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    /// Starts the clip from its beginning (restarting it when it plays already); nothing without a clip.
    void Play();
    /// Stops everything this source plays, one-shots included.
    void Stop();
    /// Plays `clip` once on top of whatever plays; any number of one-shots overlap. `pan` places it where it
    /// happens, from -1 (the left edge of the screen) through 0 (centre) to +1 (the right edge).
    void PlayOneShot(const AudioClip& clip, float pan = 0.0f);

    /// True while anything plays on this source, one-shots included.
    bool isPlaying() const;
    /// True while the source's own clip (started by `Play`) plays.
    bool isClipPlaying() const;

private:
    std::string name_;
    AudioSourceId id_;
    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
};

}  // namespace engine
