#pragma once
#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace engine {

/// A named sound: mono or stereo PCM, interleaved floats in [-1, 1], usually at 44100 Hz.
///
/// Clips are made once (synthesized by content/ at start-up) and never change afterwards, so a backend may convert a
/// clip once and cache the result under `id()`. A clip must outlive every voice playing it.
///
/// A clip may be handed out before its samples exist, while another thread still makes them: its name, channels
/// and rate are known at once, and the first use of its samples (or length) waits until they are there. Start-up
/// then costs only the clips the first screen plays, and a clip always sounds the same, however early it is used.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    /// A clip of float samples; `samples.size()` must be a multiple of `channels` (1 or 2).
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int sampleRate = kSampleRate);
    /// A mono or stereo clip whose float samples `pending` delivers later (see above). Main thread only.
    AudioClip(std::string name, std::future<std::vector<float>> pending, int channels = 1,
              int sampleRate = kSampleRate);
    /// A clip of 16-bit samples, converted to floats.
    AudioClip(std::string name, const std::vector<std::int16_t>& samples, int channels = 1,
              int sampleRate = kSampleRate);
    /// A copy is a new clip with the same sound and its own id.
    AudioClip(const AudioClip& other);
    AudioClip& operator=(const AudioClip& other);
    /// A move keeps the id (and the sample buffer); the moved-from clip is left empty with a new id.
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;

    const std::string& name() const { return name_; }
    /// Interleaved samples: frame i of a stereo clip is samples()[2i] (left) and samples()[2i + 1] (right). Waits
    /// for samples still being made.
    const std::vector<float>& samples() const;
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Frames per second, usually 44100.
    int sampleRate() const { return sampleRate_; }
    /// Number of frames (samples per channel).
    std::size_t frames() const { return samples().size() / static_cast<std::size_t>(channels_); }
    /// Length in seconds.
    float duration() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate_); }
    /// Process-unique; the key a backend caches a converted clip under.
    std::uint64_t id() const { return id_; }
    /// True once the samples are there (always, but for a clip made with a pending future that has not delivered).
    bool ready() const;

    /// The samples as 16-bit integers, clamped; what an audio device usually wants.
    std::vector<std::int16_t> ToInt16() const;

private:
    static std::uint64_t NextId();

    std::string name_;
    // A pending clip's samples move in from the future on first use; both are mutable for that one step.
    mutable std::vector<float> samples_;
    mutable std::future<std::vector<float>> pending_;
    int channels_ = 1;
    int sampleRate_ = kSampleRate;
    std::uint64_t id_ = 0;
};

}  // namespace engine
