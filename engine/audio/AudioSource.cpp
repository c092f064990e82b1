/*
 * Forwards playback to whichever backend is installed at the time of the call, identifying itself
 * by an id drawn once at construction.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {

AudioSource::AudioSource(std::string name) : name_(std::move(name)), id_(Audio::NewSourceId()) {}

AudioSource::~AudioSource() { Audio::Backend().Stop(id_); }

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == clip_) return;
    // The voice is stopped only if it still sounds, so swapping clips on a silent source sends no
    // stop request.
    if (clip_ && Audio::Backend().IsClipPlaying(id_)) Audio::Backend().StopClip(id_);
    clip_ = clip;
}

void AudioSource::Play() {
    if (!clip_) return;
    Audio::Backend().Play(id_, *clip_, loop_);
}

void AudioSource::Stop() { Audio::Backend().Stop(id_); }

// Goes through Audio rather than the backend directly, so the clip's name also joins the started
// list.
void AudioSource::PlayOneShot(const AudioClip& clip, float pan) { Audio::PlayOneShot(id_, clip, pan); }

bool AudioSource::isPlaying() const { return Audio::Backend().IsPlaying(id_); }

bool AudioSource::isClipPlaying() const { return Audio::Backend().IsClipPlaying(id_); }

}  // namespace engine
