/*
 * Holds interleaved PCM with its channel count, rate and id, and converts between float and 16-bit
 * samples. Samples arrive either in the constructor or through a future that samples() empties on
 * first use. Reading, copying and 16-bit conversion go through samples(), so they may wait; a move
 * carries the future along unread. Each construction or assignment keeps ids distinct, since an id
 * stands for one unchanging sound.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

void Validate(const std::string& name, std::size_t sampleCount, int channels, int sampleRate) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip \"" + name + "\": channels must be 1 or 2, got " +
                                    std::to_string(channels));
    if (sampleRate <= 0)
        throw std::invalid_argument("AudioClip \"" + name + "\": sample rate must be positive, got " +
                                    std::to_string(sampleRate));
    // Relies on the channel check above, which rules out a division by zero. Five samples in 2
    // channels leave a remainder of 1 and throw.
    if (sampleCount % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip \"" + name + "\": " + std::to_string(sampleCount) +
                                    " samples do not make whole stereo frames");
}

}  // namespace

std::uint64_t AudioClip::NextId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the atomic increment alone makes ids unique, and no other data is
    // published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate),
      id_(NextId()) {
    Validate(name_, samples_.size(), channels_, sampleRate_);
}

AudioClip::AudioClip(std::string name, std::future<std::vector<float>> pending, int channels, int sampleRate)
    : name_(std::move(name)), pending_(std::move(pending)), channels_(channels), sampleRate_(sampleRate),
      id_(NextId()) {
    // The count is not known yet; 0 passes the whole-frame check, and samples() checks the real
    // count on delivery.
    Validate(name_, 0, channels_, sampleRate_);
}

const std::vector<float>& AudioClip::samples() const {
    // get() leaves the future invalid, so this branch runs for the first delivery only and later
    // calls return the stored vector.
    if (pending_.valid()) {
        samples_ = pending_.get();  // waits for the thread making them; rethrows what it threw
        Validate(name_, samples_.size(), channels_, sampleRate_);
    }
    return samples_;
}

bool AudioClip::ready() const {
    // A zero timeout polls without blocking.
    return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

AudioClip::AudioClip(std::string name, const std::vector<std::int16_t>& samples, int channels, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), id_(NextId()) {
    Validate(name_, samples.size(), channels_, sampleRate_);
    samples_.reserve(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::int16_t s : samples) samples_.push_back(static_cast<float>(s) / 32768.0f);
}

AudioClip::AudioClip(const AudioClip& other)
    : name_(other.name_), samples_(other.samples()), channels_(other.channels_), sampleRate_(other.sampleRate_),
      id_(NextId()) {}

AudioClip& AudioClip::operator=(const AudioClip& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    samples_ = other.samples();
    // A future left from the old sound would make the next samples() call overwrite the copied
    // data.
    pending_ = {};
    channels_ = other.channels_;
    sampleRate_ = other.sampleRate_;
    id_ = NextId();
    return *this;
}

AudioClip::AudioClip(AudioClip&& other) noexcept
    : name_(std::move(other.name_)), samples_(std::move(other.samples_)), pending_(std::move(other.pending_)),
      channels_(other.channels_), sampleRate_(other.sampleRate_), id_(other.id_) {
    other.samples_.clear();
    // Both objects would otherwise share an id, and a cache keyed by it could confuse them.
    other.id_ = NextId();
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this == &other) return *this;
    name_ = std::move(other.name_);
    samples_ = std::move(other.samples_);
    pending_ = std::move(other.pending_);
    channels_ = other.channels_;
    sampleRate_ = other.sampleRate_;
    id_ = other.id_;
    other.samples_.clear();
    other.id_ = NextId();
    return *this;
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    std::vector<std::int16_t> out;
    const std::vector<float>& all = samples();
    out.reserve(all.size());
    for (float s : all) {
        // NaN and both infinities become silence; only finite overshoot is clamped. Scaling by
        // 32767 keeps +1 within range, and 0.5 gives 16383.5, rounded to 16384.
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        out.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
    }
    return out;
}

}  // namespace engine
