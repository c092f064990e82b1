/*
 * Renders sound into one float buffer. Tones, chords, noise bursts and plucks are each walked
 * frame by frame, shaped by a level curve and added to what the buffer already holds; melodies and
 * drum patterns are parsed into those same voices. Filters, echo, normalizing and edge fades then
 * rework the whole buffer in place, so they affect only what was added before them. In a loop, a
 * voice running past the end continues at the start, while a one-shot cuts it off. Taking the
 * samples empties the synth, so that comes last.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// A table sine with linear interpolation: synthesis runs inside the start-up budget, and std::sin per sample per
// voice would eat most of it. The error (below 1e-6) is far under what a 16-bit device can play.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (std::size_t i = 0; i < table_.size(); ++i)
            table_[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSize));
    }
    /// sin(2 pi phase) for phase in [0, 1).
    float operator()(double phase) const {
        // The phase must stay below 1: at 0.25, x is 1024 and the result is exactly that entry,
        // but at 1.0 the read of i + 1 would pass the end of the table.
        const double x = phase * kSize;
        const auto i = static_cast<std::size_t>(x);
        const float f = static_cast<float>(x - static_cast<double>(i));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    // The extra entry holds the sine of the full period, so interpolating in the last cell needs
    // no wrap.
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    // Built on the first call and shared by all later ones; renderers fetch the reference once,
    // outside their sample loops.
    static const SineTable table;
    return table;
}

// The PolyBLEP correction that rounds off the jump of a saw or square over one sample, removing most aliasing.
double Blep(double t, double dt) {
    // `t` is the phase and `dt` its step per frame. Just after the jump the result climbs from -1
    // to 0, and just before it from 0 to 1. A saw at phase 0 is thus -1 - (-1) = 0, the middle of
    // its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The coefficient of a one-pole lowpass y += a (x - y) with cutoff `hz`.
float LowpassCoefficient(float hz) {
    // The clamp keeps the coefficient strictly between 0 and 1, so the filter moves towards its
    // input without overshooting, whatever cutoff is asked for.
    const double w = kTwoPi * std::clamp(static_cast<double>(hz), 1.0, kRate * 0.49) / kRate;
    return static_cast<float>(1.0 - std::exp(-w));
}

// A negative length counts as 0, and so does NaN, because the comparison inside max is false for
// it.
std::int64_t Frames(float seconds) { return std::llround(std::max(0.0f, seconds) * kRate); }

// Where a voice writes: sample after sample from its first frame, wrapping round a loop, stopping at a one-shot's end.
class Writer {
public:
    // Keeps a raw pointer into `samples`, so the vector must not be resized while a writer is in
    // use. A loop takes a start beyond its end modulo its length; a one-shot starting there is
    // closed at once, as is an empty buffer.
    Writer(std::vector<float>& samples, bool loop, std::int64_t first)
        : data_(samples.data()), size_(static_cast<std::int64_t>(samples.size())), loop_(loop) {
        if (size_ == 0 || (!loop && first >= size_)) {
            open_ = false;
        } else {
            index_ = loop ? first % size_ : first;
        }
    }
    /// False once a one-shot's buffer has ended.
    bool open() const { return open_; }
    /// Mixes `value` into the current frame and moves to the next.
    void Add(float value) {
        // Does no bounds check of its own: callers test open() before each call. Adding rather
        // than assigning lets voices overlap, even a long voice with its own earlier lap.
        data_[index_] += value;
        if (++index_ == size_) {
            index_ = 0;
            open_ = loop_;
        }
    }

private:
    float* data_;
    std::int64_t size_;
    bool loop_;
    std::int64_t index_ = 0;
    bool open_ = true;
};

// Walks an envelope one sample at a time; the exponential decay is a running product, not an exp per sample.
class EnvelopeCursor {
public:
    // `held` covers attack and decay together; the release follows it. `decay` is a time constant:
    // after that many seconds the part above the sustain level has fallen to 1/e. With a decay of
    // 0 the step is 0, so the level drops to sustain after a single frame at full level.
    EnvelopeCursor(const Envelope& e, float held)
        : attackFrames_(Frames(e.attack)), heldFrames_(Frames(held)), releaseFrames_(Frames(e.release)),
          sustain_(std::clamp(e.sustain, 0.0f, 1.0f)),
          decayStep_(e.decay > 0 ? std::exp(-1.0 / (e.decay * kRate)) : 0.0) {}

    /// Frames until the level is back at 0.
    std::int64_t frames() const { return heldFrames_ + releaseFrames_; }

    /// The level at the next frame.
    float Next() {
        const std::int64_t n = n_++;
        if (n < heldFrames_) {
            if (n < attackFrames_) {
                // Counting from n + 1 makes the ramp end exactly at 1: four attack frames give
                // 0.25, 0.5, 0.75 and 1. If the hold is shorter than the attack, the ramp stops
                // early and the release starts from the level reached.
                level_ = static_cast<float>(n + 1) / static_cast<float>(attackFrames_);
            } else {
                level_ = sustain_ + (1.0f - sustain_) * static_cast<float>(decay_);
                decay_ *= decayStep_;
            }
            return level_;
        }
        // Guards the division by the release length below.
        if (releaseFrames_ == 0) return 0.0f;
        // Smoothstep down to 0: no corner where the release begins, none where it lands.
        const float k = 1.0f - static_cast<float>(n - heldFrames_) / static_cast<float>(releaseFrames_);
        // `level_` still holds the last held level, so the release joins on without a step. Over
        // four release frames the factors are 1, 0.84, 0.5 and 0.16. With no held frames `level_`
        // is still 0 and the release is silent.
        return level_ * k * k * (3.0f - 2.0f * k);
    }

private:
    std::int64_t attackFrames_;
    std::int64_t heldFrames_;
    std::int64_t releaseFrames_;
    float sustain_;
    double decayStep_;
    double decay_ = 1.0;
    float level_ = 0.0f;
    std::int64_t n_ = 0;
};

// xorshift32: tiny, fast and the same on every platform.
class Noise {
public:
    // A state of 0 would stay 0 for good under the shifts and xors. Multiplying by an odd number
    // modulo 2^32 never turns a nonzero seed into 0, so only seed 0 needs the substitute.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed * 2654435761u : 0x9E3779B9u) {}
    /// Uniform in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t state_;
};

// Two one-poles in series: a soft 12 dB per octave lowpass whose cutoff can glide.
struct TwoPoleLowpass {
    // Both stages start from silence and carry over between samples, so each voice needs its own
    // instance.
    float y1 = 0, y2 = 0;
    float Process(float x, float a) {
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        return y2;
    }
};

// The tokens are views into `text` and are valid only as long as its characters are.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // Trailing whitespace leaves an empty range here, which must not become a token.
        if (j > i) tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

}  // namespace

Synth::Synth(std::size_t frames, bool loop, float bpm) : samples_(frames, 0.0f), loop_(loop), bpm_(bpm) {}

Synth Synth::OneShot(float seconds) {
    // The negated comparison also rejects NaN, which `seconds <= 0` would let through.
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw std::invalid_argument("Synth: a clip needs a positive length, got " + std::to_string(seconds) + " s");
    // 120 bpm is the tempo a one-shot has until SetTempo changes it. Even a tiny length gets one
    // frame.
    return Synth(static_cast<std::size_t>(std::max<std::int64_t>(1, Frames(seconds))), false, 120.0f);
}

Synth Synth::Loop(float bpm, float beats) {
    if (!(bpm > 0) || !(beats > 0) || !std::isfinite(bpm) || !std::isfinite(beats))
        throw std::invalid_argument("Synth: a loop needs a positive tempo and length, got " + std::to_string(bpm) +
                                    " bpm and " + std::to_string(beats) + " beats");
    // 8 beats at 120 bpm last 4 seconds. The length is rounded to a whole frame, computed in
    // double so long loops don't drift from their tempo.
    const auto frames = std::llround(static_cast<double>(beats) * 60.0 / bpm * kRate);
    return Synth(static_cast<std::size_t>(std::max<long long>(1, frames)), true, bpm);
}

void Synth::SetTempo(float bpm) {
    if (!(bpm > 0) || !std::isfinite(bpm))
        throw std::invalid_argument("Synth: a tempo must be positive, got " + std::to_string(bpm) + " bpm");
    // The buffer keeps its length, and voices already mixed in stay where they are.
    bpm_ = bpm;
}

void Synth::Add(const Tone& tone) { AddChord(tone, std::span<const float>(&tone.frequency, 1)); }

void Synth::AddChord(const Tone& voice, std::span<const float> pitches) {
    // RenderTone keeps its phases in arrays of fixed size, so a larger chord is rendered in
    // groups. Since voices are added together, the sum is the same chord.
    if (pitches.size() > kMaxChordNotes) {
        AddChord(voice, pitches.first(kMaxChordNotes));
        AddChord(voice, pitches.subspan(kMaxChordNotes));
        return;
    }
    // The waveform is chosen once per chord; each case instantiates its own render loop, so no
    // branch on it runs per sample.
    switch (voice.wave) {
        case Waveform::Sine: {
            const SineTable& sine = Sine();
            RenderTone(voice, pitches, [&sine](double phase, double) { return sine(phase); });
            break;
        }
        case Waveform::Triangle:
            RenderTone(voice, pitches, [](double phase, double) {
                // Shifted a quarter period so it starts at 0 like the sine.
                double p = phase + 0.25;
                if (p >= 1.0) p -= 1.0;
                // Phase 0 gives 0, 0.25 gives -1 and 0.75 gives +1. The wave has corners but no
                // jumps, so it needs no Blep.
                return static_cast<float>(4.0 * std::abs(p - 0.5) - 1.0);
            });
            break;
        case Waveform::Saw:
            RenderTone(voice, pitches, [](double phase, double dt) {
                return static_cast<float>(2.0 * phase - 1.0 - Blep(phase, dt));
            });
            break;
        case Waveform::Square:
            RenderTone(voice, pitches, [](double phase, double dt) {
                double q = phase + 0.5;
                if (q >= 1.0) q -= 1.0;
                // A square jumps up at phase 0 and down at 0.5. `q` is the phase measured from the
                // second jump, whose correction has the opposite sign. At phase 0 this gives 1 - 1
                // - 0 = 0, halfway up the edge.
                return static_cast<float>((phase < 0.5 ? 1.0 : -1.0) + Blep(phase, dt) - Blep(q, dt));
            });
            break;
    }
}

// The notes of a chord share one envelope, glide, vibrato and filter: the filter is linear, so filtering the sum is
// filtering each note, at a fraction of the cost.
template <class Oscillator>
void Synth::RenderTone(const Tone& voice, std::span<const float> pitches, Oscillator oscillator) {
    // The total includes the release, so a voice sounds longer than its `held` time.
    EnvelopeCursor envelope(voice.envelope, voice.held);
    const std::int64_t total = envelope.frames();
    Writer out(samples_, loop_, Frames(voice.start));

    const std::size_t notes = pitches.size();
    std::array<double, kMaxChordNotes> step{};  // phase step per frame of each note before glide and vibrato
    std::array<double, kMaxChordNotes> phase{};
    for (std::size_t k = 0; k < notes; ++k) step[k] = std::max(1.0f, pitches[k]) / kRate;

    // The glide is a ratio taken from the voice's own frequency and applied to every note, so a
    // chord keeps its intervals. Going from 200 to 100 Hz gives 0.5, and a chord note at 300 Hz
    // ends at 150. An end frequency of 0 means no glide.
    const double from = std::max(1.0f, voice.frequency);
    const double ratio = voice.endFrequency > 0 ? voice.endFrequency / from : 1.0;
    // Without a sweep time the glide spans the held part. At least one frame keeps the exponent
    // below finite.
    const std::int64_t sweepFrames = std::max<std::int64_t>(1, Frames(voice.sweep > 0 ? voice.sweep : voice.held));
    // Multiplying by this once per frame reaches `ratio` after `sweepFrames` frames, covering
    // equal musical intervals in equal times.
    const double sweepStep = std::pow(ratio, 1.0 / static_cast<double>(sweepFrames));
    const bool glides = sweepStep != 1.0;
    double glide = 1.0;

    const bool filtered = voice.lowpass > 0;
    float a = filtered ? LowpassCoefficient(voice.lowpass) : 1.0f;
    const float aEnd = filtered && voice.endLowpass > 0 ? LowpassCoefficient(voice.endLowpass) : a;
    // The filter coefficient, not the cutoff in hertz, moves linearly, and it takes the whole
    // voice including its release to arrive.
    const float aStep = total > 0 ? (aEnd - a) / static_cast<float>(total) : 0.0f;
    TwoPoleLowpass filter;

    // Cents to a relative frequency change, small enough for 1 + x to stand in for 2^x.
    const double vibratoDepth = voice.vibratoCents * 0.000577622650466621;
    const double vibratoStep = voice.vibratoRate / kRate;
    const std::int64_t vibratoStart = Frames(voice.vibratoDelay);
    // The vibrato fades in over as long as it waited, so a held note starts plain and then starts to sing.
    const double vibratoFadeStep = vibratoStart > 0 ? 1.0 / static_cast<double>(vibratoStart) : 1.0;
    double vibratoFade = 0;
    const SineTable& sine = Sine();
    double vibratoPhase = 0;

    for (std::int64_t i = 0; i < total && out.open(); ++i) {
        double bend = glide;
        // The vibrato phase only starts moving after the delay, so the bend enters from 0 rather
        // than partway through a swing.
        if (vibratoDepth != 0 && i >= vibratoStart) {
            vibratoFade = std::min(1.0, vibratoFade + vibratoFadeStep);
            bend *= 1.0 + vibratoDepth * vibratoFade * sine(vibratoPhase);
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1.0) vibratoPhase -= 1.0;
        }
        float value = 0;
        for (std::size_t k = 0; k < notes; ++k) {
            // Half a period per frame is the highest pitch the sample rate can carry. The cap also
            // means one subtraction is enough to bring the phase back below 1, as the sine table
            // requires.
            const double dt = std::min(step[k] * bend, 0.5);
            value += oscillator(phase[k], dt);
            phase[k] += dt;
            if (phase[k] >= 1.0) phase[k] -= 1.0;
        }
        if (filtered) {
            value = filter.Process(value, a);
            a += aStep;
        }
        out.Add(value * envelope.Next() * voice.gain);
        // After the sweep the factor is left alone, so the pitch holds at its end value.
        if (glides && i < sweepFrames) glide *= sweepStep;
    }
}

void Synth::Add(const NoiseBurst& burst) {
    EnvelopeCursor envelope(burst.envelope, burst.held);
    const std::int64_t total = envelope.frames();
    Writer out(samples_, loop_, Frames(burst.start));

    Noise noise(burst.seed);
    // Close to 1 for a low cutoff and smaller as the cutoff rises; 0 is only a placeholder when
    // the highpass is off.
    const float hp = burst.highpass > 0 ? 1.0f / (1.0f + static_cast<float>(kTwoPi * burst.highpass / kRate)) : 0;
    const bool lowpassed = burst.lowpass > 0;
    float a = lowpassed ? LowpassCoefficient(burst.lowpass) : 1.0f;
    const float aEnd = lowpassed && burst.endLowpass > 0 ? LowpassCoefficient(burst.endLowpass) : a;
    const float aStep = total > 0 ? (aEnd - a) / static_cast<float>(total) : 0.0f;
    TwoPoleLowpass filter;
    float hpOut = 0, hpIn = 0;

    for (std::int64_t i = 0; i < total && out.open(); ++i) {
        float value = noise.Next();
        if (burst.highpass > 0) {
            // Feeds on the change from one input to the next, so a constant input fades to 0 and
            // only movement gets through.
            hpOut = hp * (hpOut + value - hpIn);
            hpIn = value;
            value = hpOut;
        }
        // Running after the highpass, this leaves a band between the two cutoffs when both are
        // set.
        if (lowpassed) {
            value = filter.Process(value, a);
            a += aStep;
        }
        out.Add(value * envelope.Next() * burst.gain);
    }
}

void Synth::Add(const Pluck& pluck) {
    const std::int64_t total = Frames(pluck.length);
    if (total <= 0) return;
    // The delay line holds one period in whole samples, so high notes, with short periods, land on
    // coarser pitch steps. The 20 Hz floor bounds its size, and the minimum of 2 gives each sample
    // a distinct neighbour to average with.
    const auto period = static_cast<std::size_t>(
        std::max<long long>(2, std::llround(kRate / std::max(20.0f, pluck.frequency))));
    Writer out(samples_, loop_, Frames(pluck.start));

    // The string starts as filtered noise without DC, so it rings instead of thumping.
    std::vector<float> line(period);
    Noise noise(pluck.seed);
    // Full brightness keeps the raw noise; 0 moves only a tenth of the way to each new value,
    // which dulls the attack.
    const float keep = 0.1f + 0.9f * std::clamp(pluck.brightness, 0.0f, 1.0f);
    float smoothed = 0;
    for (float& s : line) {
        smoothed += keep * (noise.Next() - smoothed);
        s = smoothed;
    }
    // The averaging below leaves a constant offset untouched at full damping, so any mean left in
    // the line would outlast the tone itself.
    float mean = 0;
    for (float s : line) mean += s;
    mean /= static_cast<float>(period);
    for (float& s : line) s -= mean;

    // Halved because it multiplies a sum of two samples: at 1 that is their plain average, so the
    // string can never grow louder. Lower values die away sooner, and 0 leaves a single period.
    const float damping = std::clamp(pluck.damping, 0.0f, 1.0f) * 0.5f;
    const std::int64_t fadeFrames = std::min<std::int64_t>(total, Frames(0.01f));
    std::size_t j = 0;
    for (std::int64_t i = 0; i < total && out.open(); ++i) {
        const std::size_t next = j + 1 == period ? 0 : j + 1;
        const float sample = line[j];
        // Each pass round the line replaces a sample with the average of itself and its neighbour,
        // so high frequencies fade first, as on a real string.
        line[j] = damping * (sample + line[next]);
        j = next;
        float fade = 1.0f;
        if (i < 32) fade = static_cast<float>(i) / 32.0f;  // a pick, not a click
        const std::int64_t left = total - i;
        // The last 10 ms, or the whole pluck if it is shorter, ramp down so that cutting the
        // string off makes no click.
        if (left < fadeFrames) fade *= static_cast<float>(left) / static_cast<float>(fadeFrames);
        out.Add(sample * fade * pluck.gain);
    }
}

void Synth::AddDrum(Drum drum, float start, float gain, std::uint32_t seed) {
    switch (drum) {
        case Drum::Kick:
            // The 0.08 s sweep outlasts the 0.02 s hold, so the pitch keeps falling into the
            // release. The short noise burst on top supplies the tick of the beater.
            Add(Tone{.wave = Waveform::Sine, .start = start, .held = 0.02f, .frequency = 150, .endFrequency = 45,
                     .sweep = 0.08f, .gain = 0.9f * gain, .envelope = {0.001f, 0.16f, 0.0f, 0.12f}});
            Add(NoiseBurst{.start = start, .held = 0.002f, .gain = 0.2f * gain, .envelope = {0.0005f, 0.004f, 0, 0.004f},
                           .lowpass = 3000, .seed = seed});
            break;
        case Drum::Snare:
            // A short pitched body under a louder band of noise between 1200 and 7000 Hz.
            Add(Tone{.wave = Waveform::Triangle, .start = start, .held = 0.01f, .frequency = 210, .endFrequency = 170,
                     .sweep = 0.05f, .gain = 0.35f * gain, .envelope = {0.001f, 0.05f, 0.0f, 0.05f}});
            Add(NoiseBurst{.start = start, .held = 0.005f, .gain = 0.45f * gain, .envelope = {0.001f, 0.07f, 0, 0.08f},
                           .highpass = 1200, .lowpass = 7000, .seed = seed});
            break;
        case Drum::ClosedHat:
            // Hats are highpassed noise with no tone; the open one differs by a longer hold and
            // envelope and a lower cutoff.
            Add(NoiseBurst{.start = start, .held = 0.002f, .gain = 0.22f * gain, .envelope = {0.0005f, 0.018f, 0, 0.02f},
                           .highpass = 7000, .seed = seed});
            break;
        case Drum::OpenHat:
            Add(NoiseBurst{.start = start, .held = 0.01f, .gain = 0.18f * gain, .envelope = {0.001f, 0.12f, 0, 0.1f},
                           .highpass = 6000, .seed = seed});
            break;
        case Drum::Tom:
            Add(Tone{.wave = Waveform::Sine, .start = start, .held = 0.02f, .frequency = 180, .endFrequency = 110,
                     .sweep = 0.15f, .gain = 0.7f * gain, .envelope = {0.001f, 0.18f, 0.0f, 0.15f}});
            Add(NoiseBurst{.start = start, .held = 0.003f, .gain = 0.1f * gain, .envelope = {0.001f, 0.02f, 0, 0.02f},
                           .lowpass = 2000, .seed = seed});
            break;
        case Drum::Shaker:
            Add(NoiseBurst{.start = start, .held = 0.015f, .gain = 0.12f * gain, .envelope = {0.012f, 0.03f, 0, 0.03f},
                           .highpass = 5000, .lowpass = 11000, .seed = seed});
            break;
    }
}

float Synth::NoteFrequency(std::string_view name) {
    // Semitones above C, because octave numbers change at C: A and B sit at the top of their
    // octave.
    static constexpr std::array<int, 7> kSemitone = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    auto bad = [&] { return std::invalid_argument("Synth: \"" + std::string(name) + "\" is not a note like C#5"); };
    if (name.size() < 2) throw bad();
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') throw bad();
    int semitone = kSemitone[static_cast<std::size_t>(letter - 'A')];
    std::size_t i = 1;
    // Only a second character `b` means flat, so "b4" is the note B and "Bb4" is B flat.
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must remain. The length is compared first, so "C#" throws before name[i]
    // could read past its end.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) throw bad();
    const int octave = name[i] - '0';
    // A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C#5 gives 73, about 554.4 Hz. A flat on C simply
    // reaches down: Cb4 is 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

void Synth::AddMelody(const Tone& voice, std::string_view steps, float stepBeats, float startBeat) {
    std::vector<float> chord;
    int chordStart = 0;
    int chordSteps = 0;
    // A note's length is known only once something ends it, so the chord waits here until a rest,
    // a new note or the end of the pattern. The voice's start and hold are overwritten, but its
    // frequency remains the base for any glide.
    auto flush = [&] {
        if (chord.empty()) return;
        Tone note = voice;
        note.start = BeatTime(startBeat + static_cast<float>(chordStart) * stepBeats);
        note.held = BeatTime(static_cast<float>(chordSteps) * stepBeats);
        AddChord(note, chord);
        chord.clear();
    };

    int step = 0;
    for (std::string_view token : Tokens(steps)) {
        // Bar lines are skipped before the step counter, so they take no time. In "C4 - | . E4+G4"
        // C4 lasts two steps and the chord starts on step 3.
        if (token == "|") continue;
        if (token == "-") {
            // A rest clears the chord, so a hold after a rest throws as well. Notes flushed before
            // the error stay in the buffer.
            if (chord.empty()) throw std::invalid_argument("Synth: a melody holds \"-\" with no note to hold");
            ++chordSteps;
        } else if (token == ".") {
            flush();
        } else {
            flush();
            std::size_t from = 0;
            // The <= lets a trailing plus, as in "C4+", yield one more, empty name, which
            // NoteFrequency rejects.
            while (from <= token.size()) {
                const std::size_t plus = std::min(token.find('+', from), token.size());
                chord.push_back(NoteFrequency(token.substr(from, plus - from)));
                from = plus + 1;
            }
            chordStart = step;
            chordSteps = 1;
        }
        ++step;
    }
    flush();
}

void Synth::AddDrums(Drum drum, std::string_view steps, float stepBeats, float startBeat, float gain) {
    int step = 0;
    for (char c : steps) {
        // Separators take no step, while '.' does: "X.|xo" hits steps 0, 2 and 3.
        if (c == ' ' || c == '|') continue;
        float level = 0;
        switch (c) {
            case 'X': level = 1.0f; break;
            case 'x': level = 0.75f; break;
            case 'o': level = 0.45f; break;
            case '.': break;
            default:
                throw std::invalid_argument(std::string("Synth: a drum pattern has '") + c +
                                            "'; use X, x, o, '.', spaces and '|'");
        }
        // The step number seeds the noise, so hits in a pattern differ from each other yet render
        // the same on each run.
        if (level > 0)
            AddDrum(drum, BeatTime(startBeat + static_cast<float>(step) * stepBeats), level * gain, static_cast<std::uint32_t>(step + 1));
        ++step;
    }
}

void Synth::LowPass(float hz) {
    const float a = LowpassCoefficient(hz);
    float y = 0;
    for (int lap = 1; lap <= Laps(); ++lap) {
        // Only the last lap writes. Earlier ones just run the filter so that `y` enters the
        // written lap as if the buffer's end had come before its start, which hides the seam of a
        // loop.
        const bool write = lap == Laps();
        for (float& s : samples_) {
            y += a * (s - y);
            if (write) s = y;
        }
    }
}

void Synth::HighPass(float hz) {
    const float a = 1.0f / (1.0f + static_cast<float>(kTwoPi * std::max(1.0f, hz) / kRate));
    float y = 0, previous = 0;
    for (int lap = 1; lap <= Laps(); ++lap) {
        const bool write = lap == Laps();
        for (float& s : samples_) {
            y = a * (y + s - previous);
            // The unfiltered sample must be saved before it is overwritten, since the next step
            // needs the input, not the output.
            previous = s;
            if (write) s = y;
        }
    }
}

void Synth::Echo(float delaySeconds, float feedback) {
    const auto delay = static_cast<std::size_t>(std::max<std::int64_t>(1, Frames(delaySeconds)));
    const std::size_t n = samples_.size();
    // At 1 or more every repeat would be as loud as the sound itself, or louder.
    const float fb = std::clamp(feedback, -0.99f, 0.99f);
    if (!loop_) {
        // Running forwards in place means the earlier sample already carries its own echoes, so a
        // feedback of 0.5 gives repeats at 0.5, 0.25, 0.125 and so on.
        for (std::size_t i = delay; i < n; ++i) samples_[i] += fb * samples_[i - delay];
        return;
    }
    // A loop's first repeats come from its own end, which the first lap has not echoed yet; each further lap fixes
    // what the one before could not know, the error shrinking by `feedback` per repeat, so stop once it is inaudible.
    const float gain = std::abs(fb);
    const double repeatsPerLap = static_cast<double>(n) / static_cast<double>(delay);
    // At a gain of 0.5 it takes about 16.6 repeats to fall to 1e-5; with 4 repeats per lap that is
    // 5 laps, plus one. A gain of 0 skips the logarithm and needs one lap.
    const int laps = gain > 0 ? std::clamp(1 + static_cast<int>(std::ceil(std::log(1e-5) / std::log(gain) /
                                                                          repeatsPerLap)), 2, 64)
                              : 1;
    // Each lap recomputes from this copy; adding onto the previous lap's result would stack the
    // echoes again.
    const std::vector<float> dry = samples_;
    for (int lap = 0; lap < laps; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            // Reducing the delay first keeps the unsigned subtraction from wrapping: with n = 10,
            // i = 2 and a delay of 13 the source is 9.
            const std::size_t from = (i + n - delay % n) % n;
            samples_[i] = dry[i] + fb * samples_[from];
        }
    }
}

void Synth::Normalize(float peakDb) {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    // Silence has no peak to scale to, and dividing by it would fill the buffer with NaN.
    if (peak <= 0 || !std::isfinite(peak)) return;
    // Decibels relative to full scale: -6 gives about 0.5, so a peak of 2 is scaled by about 0.25.
    const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : samples_) s *= scale;
}

void Synth::FadeEdges(float fadeIn, float fadeOut) {
    const auto n = static_cast<std::int64_t>(samples_.size());
    // A fade longer than the buffer is cut to its length; where the two fades overlap, both
    // factors apply.
    const std::int64_t in = std::min(n, Frames(fadeIn));
    const std::int64_t out = std::min(n, Frames(fadeOut));
    // A raised-cosine ramp over the first `in` and the last `out` samples; the counts are far below 2^53, so the
    // conversions to double are exact.
    auto ramp = [](std::int64_t i, std::int64_t length) {
        return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) /
                                                        static_cast<double>(length)));
    };
    // The ramp starts at exactly 0, so the first and last samples become silent. A fade of 0
    // frames skips its loop and with it the division by its length.
    for (std::int64_t i = 0; i < in; ++i) samples_[static_cast<std::size_t>(i)] *= ramp(i, in);
    for (std::int64_t i = 0; i < out; ++i) samples_[static_cast<std::size_t>(n - 1 - i)] *= ramp(i, out);
}

AudioClip Synth::ToClip(std::string name) { return AudioClip(std::move(name), TakeSamples(), 1, AudioClip::kSampleRate); }

std::vector<float> Synth::TakeSamples() {
    std::vector<float> taken = std::move(samples_);
    // A moved-from vector has unspecified contents, so it is cleared to be surely empty. Voices
    // added afterwards find a closed writer and write nothing.
    samples_.clear();
    return taken;
}

}  // namespace engine
