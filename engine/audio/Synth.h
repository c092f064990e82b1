#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The shape of an oscillator. Saw and square are band-limited (PolyBLEP), so high notes do not alias into hiss.
enum class Waveform { Sine, Triangle, Saw, Square };

/// Attack, decay, sustain, release. Times in seconds; sustain is a level in [0, 1].
///
/// The level rises linearly over `attack`, falls exponentially towards `sustain` with time constant `decay`, holds
/// while the note is held and then fades to exactly 0 over `release`. Sustain 0 makes a plucked, percussive note.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 1.0f;
    float release = 0.05f;
};

/// One pitched note: an oscillator through an envelope and an optional lowpass, mixed into the clip.
struct Tone {
    Waveform wave = Waveform::Sine;
    float start = 0;                ///< seconds from the clip's start
    float held = 0.2f;              ///< seconds the note is held; it then rings on for `envelope.release`
    float frequency = 440;          ///< Hz at the start
    float endFrequency = 0;         ///< Hz reached after `sweep` seconds (exponential glide); 0 keeps the pitch
    float sweep = 0;                ///< seconds of the glide; 0 glides over `held`
    float gain = 0.5f;              ///< peak amplitude
    Envelope envelope{};
    float lowpass = 0;              ///< Hz, 12 dB per octave; 0 leaves the oscillator unfiltered
    float endLowpass = 0;           ///< Hz the lowpass reaches at the end of the note; 0 keeps `lowpass`
    float vibratoRate = 0;          ///< Hz
    float vibratoCents = 0;         ///< depth, in cents either way
    float vibratoDelay = 0;         ///< seconds before the vibrato fades in (over the same time again)
};

/// A burst of white noise through an envelope and a band (highpass, then lowpass).
struct NoiseBurst {
    float start = 0;         ///< seconds from the clip's start
    float held = 0.05f;      ///< seconds held before the release
    float gain = 0.3f;
    Envelope envelope{0.001f, 0.05f, 0.0f, 0.02f};
    float highpass = 0;      ///< Hz; 0 for none
    float lowpass = 0;       ///< Hz at the start, 12 dB per octave; 0 for none
    float endLowpass = 0;    ///< Hz at the end of the burst; 0 keeps `lowpass`
    std::uint32_t seed = 1;  ///< the same seed gives the same noise
};

/// A plucked string (Karplus-Strong): a noise-filled delay line that rings at `frequency` and darkens as it decays.
struct Pluck {
    float start = 0;         ///< seconds from the clip's start
    float frequency = 220;   ///< Hz
    float length = 0.5f;     ///< seconds until the string is damped out (a short fade at the end)
    float gain = 0.5f;
    float damping = 0.996f;  ///< energy kept per round trip in (0, 1); lower dies faster
    float brightness = 0.7f; ///< in [0, 1]: how much of the initial noise is kept unfiltered
    std::uint32_t seed = 1;
};

/// The drums of the step sequencer, each a short recipe of tones and noise.
enum class Drum { Kick, Snare, ClosedHat, OpenHat, Tom, Shaker };

/// Renders sounds into a mono float buffer at 44100 Hz: the game's procedural clips are made with this.
///
/// Everything is deterministic: the same calls give the same samples. A one-shot buffer cuts whatever rings past its
/// end; a loop buffer wraps it around to the start, and its filters and echo run as if the loop had always been
/// playing, so the last sample flows into the first without a click.
class Synth {
public:
    /// A one-shot buffer of `seconds` (at least one frame).
    static Synth OneShot(float seconds);
    /// A looping buffer of exactly `beats` beats at `bpm` beats per minute (rounded to the nearest frame); the tempo
    /// is also the one of the sequencer calls.
    static Synth Loop(float bpm, float beats);

    /// Mixes one note in, added to whatever already sounds at its start time (a chord of one pitch).
    void Add(const Tone& tone);
    /// Mixes a noise burst in.
    void Add(const NoiseBurst& noise);
    /// Mixes a plucked string in.
    void Add(const Pluck& pluck);
    /// Mixes one drum hit in at `start` seconds, `gain` its loudness (about 1 for a full hit); `seed` varies its noise.
    void AddDrum(Drum drum, float start, float gain, std::uint32_t seed = 1);

    /// The tempo of the sequencer calls, in beats per minute (a loop's own tempo by default, else 120); throws
    /// std::invalid_argument unless positive.
    void SetTempo(float bpm);
    float tempo() const { return bpm_; }
    /// Seconds from the start to `beat` at the current tempo.
    float BeatTime(float beat) const { return beat * 60.0f / bpm_; }

    /// Plays a melody written in steps of `stepBeats`, starting at `startBeat`. Tokens are separated by spaces: a note
    /// ("C5", "F#4", "Bb3"), a chord of notes joined by '+' ("C4+E4+G4"), "-" holding the previous note one more step,
    /// "." a rest; "|" marks bars and is skipped. `voice` gives the sound: its start, held time and pitch are set per
    /// note, and a glide keeps the voice's ratio of `endFrequency` to `frequency`. Throws std::invalid_argument
    /// naming the bad token.
    void AddMelody(const Tone& voice, std::string_view steps, float stepBeats, float startBeat = 0);
    /// Plays a drum pattern written in steps of `stepBeats` from `startBeat`: 'X' an accented hit, 'x' a hit, 'o' a
    /// soft hit, '.' a rest; spaces and '|' are skipped. Throws std::invalid_argument on any other character.
    void AddDrums(Drum drum, std::string_view steps, float stepBeats, float startBeat = 0, float gain = 1.0f);

    /// A one-pole lowpass over the whole buffer, `hz` its cutoff.
    void LowPass(float hz);
    /// A one-pole highpass over the whole buffer, `hz` its cutoff; 20-30 Hz removes the DC of kicks and sweeps.
    void HighPass(float hz);
    /// A feedback echo: each repeat `delaySeconds` later, `feedback` (below 1 either way) times the one before.
    void Echo(float delaySeconds, float feedback);
    /// Scales the buffer so that its loudest sample reaches `peakDb` dBFS (e.g. -3); silence stays silent.
    void Normalize(float peakDb);
    /// Raised-cosine fades at both ends, in seconds, so a one-shot neither starts nor stops with a click.
    void FadeEdges(float fadeIn, float fadeOut);

    /// The frequency in Hz of a note name such as "A4" (440), "C#5" or "Eb3"; throws std::invalid_argument.
    static float NoteFrequency(std::string_view name);

    /// Moves the samples out into a mono clip named `name`; the synth is left empty.
    AudioClip ToClip(std::string name);
    /// Moves the mono samples out (for a clip made on another thread); the synth is left empty.
    std::vector<float> TakeSamples();

    /// The mono buffer rendered so far, one float per frame.
    const std::vector<float>& samples() const { return samples_; }
    /// Number of frames in the buffer.
    std::size_t frames() const { return samples_.size(); }
    /// True for a loop buffer, whose end wraps around to its start.
    bool loops() const { return loop_; }

private:
    Synth(std::size_t frames, bool loop, float bpm);
    static constexpr std::size_t kMaxChordNotes = 8;
    /// Mixes `voice` in at each of `pitches` (Hz) at once; `voice.frequency` is only the reference of its glide.
    void AddChord(const Tone& voice, std::span<const float> pitches);
    /// Renders up to `kMaxChordNotes` pitches of `voice` with `oscillator(phase in [0, 1), phase step per frame)`
    /// giving the raw wave in [-1, 1].
    template <class Oscillator>
    void RenderTone(const Tone& voice, std::span<const float> pitches, Oscillator oscillator);
    /// How many laps a one-pole filter runs over the buffer: a loop's first lap only settles the filter's state, so
    /// the lap that writes starts as if the loop had been playing already.
    int Laps() const { return loop_ ? 2 : 1; }

    std::vector<float> samples_;
    bool loop_ = false;
    float bpm_ = 120;
};

}  // namespace engine
