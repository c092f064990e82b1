#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

/// The backend that really plays: SDL_mixer on the audio device, mixing on SDL's audio thread.
///
/// Every voice is a mixer channel tagged with its source: one-shots each take a free channel (the pool grows when
/// all are busy), a source's own voice (music) takes one more, looping on the device without a seam. A clip is
/// converted to the device's format once, on its first play, and kept under its id for the rest of the run. The
/// master volume scales every channel, so 0 silences effects and music alike. One backend at a time owns the device.
///
/// Headroom: the mix never clips. A source's own voices (music) play at full gain; the one-shots sounding share
/// what is left below full scale, each turned down by the same factor so that the peaks of everything sounding add
/// up to less than full scale (a whole army's shots start on the same sample and add up in phase). One shot over
/// quiet music keeps nearly all of its loudness; as voices end, the rest come back up. A one-shot's pan keeps the
/// near channel at full gain and fades the far one, so panning never raises a peak.
class SdlMixerBackend final : public AudioBackend {
public:
    /// Opens the default audio device (44100 Hz, 16-bit stereo, or what the device prefers). Returns null and sets
    /// `error` to a one-line reason when there is no device or another backend holds it.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    /// Stops every voice and closes the device.
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    using AudioBackend::PlayOneShot;
    void PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan) override;
    void Play(AudioSourceId source, const AudioClip& clip, bool loop) override;
    void Stop(AudioSourceId source) override;
    void StopClip(AudioSourceId source) override;
    void SetMasterVolume(float volume) override;
    bool IsPlaying(AudioSourceId source) const override;
    bool IsClipPlaying(AudioSourceId source) const override;
    /// Forgets channels whose sound has ended, so they are free for the next voice.
    void Update(float dt) override;

    /// Frames per second the device mixes at.
    int deviceRate() const { return rate_; }
    /// Channels of the device's output (2 for stereo).
    int deviceChannels() const { return deviceChannels_; }
    /// Name of the SDL audio driver in use ("pulseaudio", "alsa", "disk", ...).
    std::string driverName() const;
    /// Voices of the source sounding now, its own and one-shots.
    int VoiceCount(AudioSourceId source) const;
    /// Conversions of clips to the device's format so far; each clip is converted once however often it plays.
    std::size_t conversionCount() const { return conversions_; }
    /// The gain every one-shot plays at now, in [0, 1]: 1 unless the voices sounding would clip at full gain.
    float oneShotGain() const { return oneShotGain_; }
    /// Mixer channels allocated now.
    int channelCount() const { return static_cast<int>(mixerChannels_.size()); }

    /// The most mixer channels the backend allocates; past that a new one-shot replaces the oldest one.
    static constexpr int kMaxChannels = 256;

private:
    struct Channel {
        AudioSourceId source = 0;  // 0: nobody's
        bool ownVoice = false;     // the source's clip (Play), not a one-shot
        std::uint64_t started = 0; // start order, to pick the oldest one-shot when every channel is busy
        float peak = 0;            // the clip's largest sample magnitude, in [0, 1]
    };
    struct ConvertedClip {
        std::vector<std::uint8_t> pcm;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
        float peak = 0;
    };

    SdlMixerBackend(int rate, std::uint16_t format, int deviceChannels);
    /// The clip in the device's format, converted on first use; null for an empty clip or a failed conversion.
    const ConvertedClip* Converted(const AudioClip& clip);
    /// Starts `clip` (converted) for `source` on a free channel at `pan`; `loops` -1 loops forever.
    void Start(AudioSourceId source, const ConvertedClip* clip, bool ownVoice, int loops, float pan);
    /// Sets every one-shot channel's gain so the peaks of all sounding voices, plus `extraOwn` and `extraShot`
    /// of a voice about to start, stay below full scale. Returns the one-shots' gain in [0, 1].
    float Rebalance(float extraOwn, float extraShot);
    /// A channel with nothing sounding, growing the pool when needed; -1 when every channel holds a voice of a
    /// source's own clip (nothing may be cut).
    int FreeChannel();
    /// True while channel `index` belongs to `source` and sounds.
    bool Sounding(std::size_t index, AudioSourceId source) const;
    void Halt(AudioSourceId source, bool ownVoiceOnly);

    int rate_;
    std::uint16_t format_;
    int deviceChannels_;
    std::vector<Channel> mixerChannels_;
    std::unordered_map<std::uint64_t, ConvertedClip> chunks_;
    std::uint64_t startCount_ = 0;
    std::size_t conversions_ = 0;
    float oneShotGain_ = 1;
};

}  // namespace engine
