#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/Log.h"

namespace engine {
namespace {

constexpr int kRequestedRate = AudioClip::kSampleRate;
constexpr int kRequestedChannels = 2;
// 1024 frames is about 23 ms at 44100 Hz: low enough that a shot sounds with its release, large enough not to
// starve on a busy phone.
constexpr int kBufferFrames = 1024;
constexpr int kInitialMixerChannels = 32;
// What the peaks of all voices may add up to: a little under full scale, for the rounding of channel volumes and
// the overshoot of a rate conversion.
constexpr float kMixCeiling = 0.97f;

// SDL_mixer has one device per process; a second backend must not close it under the first.
bool deviceHeld = false;

std::string SdlError(const char* what) {
    std::string message = std::string(what) + ": " + SDL_GetError();
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    if (deviceHeld) {
        error = "the audio device is already open in this process";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SdlError("no audio device");
        return nullptr;
    }
    if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_S16SYS, kRequestedChannels, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = SdlError("cannot open the audio device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = SdlError("the audio device did not report its format");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    deviceHeld = true;
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(rate, format, channels));
}

SdlMixerBackend::SdlMixerBackend(int rate, std::uint16_t format, int deviceChannels)
    : rate_(rate), format_(format), deviceChannels_(deviceChannels) {
    mixerChannels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialMixerChannels)));
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

SdlMixerBackend::~SdlMixerBackend() {
    // Halt first: the audio thread must not be reading a chunk while it is freed.
    Mix_HaltChannel(-1);
    for (auto& [id, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceHeld = false;
}

std::string SdlMixerBackend::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

const SdlMixerBackend::ConvertedClip* SdlMixerBackend::Converted(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk ? &it->second : nullptr;
    if (clip.frames() == 0) return nullptr;

    ++conversions_;
    // Through 16-bit first: ToInt16 clamps and turns NaN into silence, which SDL's float path would not.
    const std::vector<std::int16_t> source = clip.ToInt16();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(), format_,
                          static_cast<Uint8>(deviceChannels_), rate_) < 0) {
        Log::Error("audio: cannot convert clip \"{}\" for the device: {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    const int bytes = static_cast<int>(source.size() * sizeof(std::int16_t));
    ConvertedClip converted;
    for (const std::int16_t v : source) converted.peak = std::max(converted.peak, std::abs(v / 32767.0f));
    converted.peak = std::min(converted.peak, 1.0f);
    converted.pcm.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted.pcm.data(), source.data(), static_cast<std::size_t>(bytes));
    cvt.buf = converted.pcm.data();
    cvt.len = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("audio: cannot convert clip \"{}\" for the device: {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    converted.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : bytes));
    converted.pcm.shrink_to_fit();
    converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
    if (!converted.chunk) {
        Log::Error("audio: cannot load clip \"{}\": {}", clip.name(), Mix_GetError());
        return nullptr;
    }
    // The vector's buffer does not move when the entry does, so the chunk's pointer stays valid.
    return &chunks_.emplace(clip.id(), std::move(converted)).first->second;
}

bool SdlMixerBackend::Sounding(std::size_t index, AudioSourceId source) const {
    return mixerChannels_[index].source == source && Mix_Playing(static_cast<int>(index)) != 0;
}

int SdlMixerBackend::FreeChannel() {
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i)
        if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);

    const int count = static_cast<int>(mixerChannels_.size());
    if (count < kMaxChannels) {
        const int grown = Mix_AllocateChannels(std::min(kMaxChannels, count * 2));
        mixerChannels_.resize(static_cast<std::size_t>(grown));
        if (grown > count) return count;
    }
    // Every channel sounds: cut the oldest one-shot rather than drop the new sound, which the player just caused.
    int oldest = -1;
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i) {
        const Channel& c = mixerChannels_[i];
        if (!c.ownVoice && (oldest < 0 || c.started < mixerChannels_[static_cast<std::size_t>(oldest)].started))
            oldest = static_cast<int>(i);
    }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

float SdlMixerBackend::Rebalance(float extraOwn, float extraShot) {
    float own = extraOwn, shots = extraShot;
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i) {
        const Channel& c = mixerChannels_[i];
        if (c.source == 0 || Mix_Playing(static_cast<int>(i)) == 0) continue;
        (c.ownVoice ? own : shots) += c.peak;
    }
    const float room = std::max(0.0f, kMixCeiling - own);
    const float gain = shots > room ? room / shots : 1.0f;
    // Channel volumes are steps of 1/128: round down, so the sum stays below the ceiling.
    const int volume = static_cast<int>(std::floor(gain * MIX_MAX_VOLUME));
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i)
        if (mixerChannels_[i].source != 0 && !mixerChannels_[i].ownVoice) Mix_Volume(static_cast<int>(i), volume);
    oneShotGain_ = gain;
    return static_cast<float>(volume) / MIX_MAX_VOLUME;
}

void SdlMixerBackend::Start(AudioSourceId source, const ConvertedClip* clip, bool ownVoice, int loops, float pan) {
    if (!clip) return;
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warn("audio: every mixer channel holds a playing clip; a sound was dropped");
        return;
    }
    // Turn the others down before the new voice sounds, never after.
    const float gain = Rebalance(ownVoice ? clip->peak : 0.0f, ownVoice ? 0.0f : clip->peak);
    Mix_Volume(channel, ownVoice ? MIX_MAX_VOLUME : static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    // Balance panning: the near side stays at full gain, the far side fades; 255 on both removes the effect.
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    const auto side = [](float g) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(g, 0.0f, 1.0f))); };
    if (deviceChannels_ >= 2) Mix_SetPanning(channel, side(1.0f - p), side(1.0f + p));
    mixerChannels_[static_cast<std::size_t>(channel)] = Channel{source, ownVoice, ++startCount_, clip->peak};
    if (Mix_PlayChannel(channel, clip->chunk, loops) < 0) {
        mixerChannels_[static_cast<std::size_t>(channel)] = Channel{};
        Log::Warn("audio: cannot play a clip: {}", Mix_GetError());
    }
}

void SdlMixerBackend::PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan) {
    Start(source, Converted(clip), false, 0, pan);
}

void SdlMixerBackend::Play(AudioSourceId source, const AudioClip& clip, bool loop) {
    Halt(source, true);
    Start(source, Converted(clip), true, loop ? -1 : 0, 0.0f);
}

void SdlMixerBackend::Halt(AudioSourceId source, bool ownVoiceOnly) {
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i) {
        Channel& c = mixerChannels_[i];
        if (c.source != source || (ownVoiceOnly && !c.ownVoice)) continue;
        Mix_HaltChannel(static_cast<int>(i));
        c = Channel{};
    }
}

void SdlMixerBackend::Stop(AudioSourceId source) { Halt(source, false); }

void SdlMixerBackend::StopClip(AudioSourceId source) { Halt(source, true); }

void SdlMixerBackend::SetMasterVolume(float volume) {
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Mix_MasterVolume(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

bool SdlMixerBackend::IsPlaying(AudioSourceId source) const { return VoiceCount(source) > 0; }

bool SdlMixerBackend::IsClipPlaying(AudioSourceId source) const {
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i)
        if (mixerChannels_[i].ownVoice && Sounding(i, source)) return true;
    return false;
}

int SdlMixerBackend::VoiceCount(AudioSourceId source) const {
    int count = 0;
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i)
        if (Sounding(i, source)) ++count;
    return count;
}

void SdlMixerBackend::Update(float dt) {
    (void)dt;
    for (std::size_t i = 0; i < mixerChannels_.size(); ++i)
        if (mixerChannels_[i].source != 0 && Mix_Playing(static_cast<int>(i)) == 0) mixerChannels_[i] = Channel{};
    Rebalance(0.0f, 0.0f);  // voices that ended give their room back
}

}  // namespace engine
