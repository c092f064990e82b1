/*
 * Simulates playback without sound: starts become log entries and timed voices, and Update counts
 * the voices down until they are removed. The playing queries read only the voice list, so their
 * answers change with Update, starts and stops, not with real time. Starts and stops sit in two
 * bounded logs but draw from one sequence counter, which lets a reader merge them in order.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Half a sample at 44100 Hz: a clip has finished when less than this is left, so float time sums do not add a frame.
constexpr double kEndSlack = 1.0e-5;

}  // namespace

void RecordingAudioBackend::Record(const Voice& voice) {
    // At the limit the oldest entry makes way, while sequence numbers keep counting.
    if (starts_.size() == kLogLimit) starts_.pop_front();
    starts_.push_back(StartEntry{voice.source, voice.clip, voice.oneShot, voice.loop, masterVolume_, ++sequence_, voice.pan});
    // An empty clip that does not loop is logged but never becomes a voice, so IsPlaying does not
    // report it.
    if (voice.loop || voice.remaining > kEndSlack) voices_.push_back(voice);
}

void RecordingAudioBackend::PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan) {
    // std::clamp would let NaN through, hence the separate test. Asking for the duration waits for
    // a clip whose samples are still being made.
    Record(Voice{source, clip.name(), true, false, clip.duration(), std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f)});
}

void RecordingAudioBackend::Play(AudioSourceId source, const AudioClip& clip, bool loop) {
    // The replaced voice goes without a stop entry; the log shows only the new start.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.oneShot; });
    Record(Voice{source, clip.name(), false, loop, clip.duration()});
}

void RecordingAudioBackend::Stop(AudioSourceId source) {
    if (stops_.size() == kLogLimit) stops_.pop_front();
    // The request is logged even if the source has nothing playing.
    stops_.push_back(StopEntry{source, true, ++sequence_});
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void RecordingAudioBackend::StopClip(AudioSourceId source) {
    if (stops_.size() == kLogLimit) stops_.pop_front();
    stops_.push_back(StopEntry{source, false, ++sequence_});
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.oneShot; });
}

void RecordingAudioBackend::SetMasterVolume(float volume) { masterVolume_ = volume; }

bool RecordingAudioBackend::IsPlaying(AudioSourceId source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
}

bool RecordingAudioBackend::IsClipPlaying(AudioSourceId source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == source && !v.oneShot; });
}

void RecordingAudioBackend::Update(float dt) {
    for (Voice& v : voices_) {
        if (!v.loop) v.remaining -= dt;
    }
    // The slack absorbs rounding: a 0.3 s clip after three steps of 0.1 s has about 7e-9 s left
    // and counts as finished, instead of lasting one more frame.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= kEndSlack; });
}

int RecordingAudioBackend::VoiceCount(AudioSourceId source) const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; }));
}

int RecordingAudioBackend::OneShotCount(AudioSourceId source) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const Voice& v) { return v.source == source && v.oneShot; }));
}

std::vector<std::string> RecordingAudioBackend::PlayingClips(AudioSourceId source) const {
    std::vector<std::string> names;
    // Two passes put the source's own voice first even if its one-shots started earlier; within
    // each pass the list keeps start order, because voices are appended and erasing preserves
    // order.
    for (const Voice& v : voices_)
        if (v.source == source && !v.oneShot) names.push_back(v.clip);
    for (const Voice& v : voices_)
        if (v.source == source && v.oneShot) names.push_back(v.clip);
    return names;
}

void RecordingAudioBackend::ClearLog() {
    // The sequence counter is not reset, so entries logged later still number above the forgotten
    // ones.
    starts_.clear();
    stops_.clear();
}

}  // namespace engine
