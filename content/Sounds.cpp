#include "content/Sounds.h"

#include <future>
#include <span>
#include <string>
#include <utility>

#include "engine/platform/BackgroundLaunch.h"
#include "engine/audio/Synth.h"

namespace Sounds {

namespace {

using engine::Drum;
using engine::Envelope;
using engine::NoiseBurst;
using engine::Pluck;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

// Effects peak at -3 dBFS; the music sits lower so a shot or a chime always cuts through it.
constexpr float kEffectPeakDb = -3.0f;
constexpr float kMusicPeakDb = -8.0f;
// Below anything a phone speaker plays: removes the DC that pitch sweeps and kicks leave behind.
constexpr float kRumbleHz = 25.0f;

float Note(const char* name) { return Synth::NoteFrequency(name); }

using Samples = std::vector<float>;

Samples FinishEffect(Synth& synth) {
    synth.HighPass(kRumbleHz);
    synth.FadeEdges(0.002f, 0.03f);
    synth.Normalize(kEffectPeakDb);
    return synth.TakeSamples();
}

Samples FinishMusic(Synth& synth) {
    synth.HighPass(kRumbleHz);
    synth.Normalize(kMusicPeakDb);
    return synth.TakeSamples();
}

// The string snaps forward (a low pluck over a tone whose pitch sags), the limbs thump and the arrow hisses away.
Samples MakeShoot() {
    Synth s = Synth::OneShot(0.42f);
    s.Add(Pluck{.frequency = 131, .length = 0.4f, .gain = 0.55f, .damping = 0.95f, .brightness = 0.8f, .seed = 11});
    s.Add(Tone{.wave = Waveform::Triangle, .held = 0.01f, .frequency = 270, .endFrequency = 140, .sweep = 0.09f,
               .gain = 0.5f, .envelope = {0.001f, 0.07f, 0.0f, 0.08f}, .lowpass = 2200, .endLowpass = 500});
    s.Add(Tone{.wave = Waveform::Sine, .held = 0.01f, .frequency = 95, .endFrequency = 70, .gain = 0.35f,
               .envelope = {0.002f, 0.05f, 0.0f, 0.05f}});
    s.Add(NoiseBurst{.start = 0.01f, .held = 0.04f, .gain = 0.22f, .envelope = {0.012f, 0.07f, 0.0f, 0.08f},
                     .highpass = 900, .lowpass = 5500, .endLowpass = 1400, .seed = 12});
    return FinishEffect(s);
}

// A body blow: a punchy thud, then a short voiced "hmpf" with a little roughness in it. Kept above 100 Hz where it
// matters, since a phone speaker plays almost nothing lower.
Samples MakeTakeDamage() {
    Synth s = Synth::OneShot(0.36f);
    s.Add(Tone{.wave = Waveform::Sine, .held = 0.01f, .frequency = 170, .endFrequency = 70, .sweep = 0.06f,
               .gain = 0.6f, .envelope = {0.001f, 0.07f, 0.0f, 0.07f}});
    s.Add(NoiseBurst{.held = 0.01f, .gain = 0.45f, .envelope = {0.001f, 0.03f, 0.0f, 0.04f}, .lowpass = 1800,
                     .seed = 21});
    const Tone grunt{.wave = Waveform::Saw, .start = 0.015f, .held = 0.15f, .frequency = 150, .endFrequency = 105,
                     .gain = 0.5f, .envelope = {0.015f, 0.1f, 0.6f, 0.09f}, .lowpass = 1500, .endLowpass = 650,
                     .vibratoRate = 27, .vibratoCents = 35};
    s.Add(grunt);
    Tone throat = grunt;  // a weaker voice an octave up opens the vowel a little
    throat.wave = Waveform::Triangle;
    throat.frequency *= 2;
    throat.endFrequency *= 2;
    throat.gain = 0.15f;
    s.Add(throat);
    return FinishEffect(s);
}

// A bell with the inharmonic overtone of a struck bar; used for the sparkle of the merge chime.
void AddBell(Synth& s, float start, float frequency, float gain, float ring) {
    s.Add(Tone{.wave = Waveform::Sine, .start = start, .held = 0.005f, .frequency = frequency, .gain = gain,
               .envelope = {0.002f, ring, 0.0f, ring}});
    s.Add(Tone{.wave = Waveform::Sine, .start = start, .held = 0.005f, .frequency = frequency * 2.76f,
               .gain = gain * 0.18f, .envelope = {0.001f, ring * 0.3f, 0.0f, ring * 0.3f}});
}

// Four bells running up a major arpeggio, a glint on top, and a breath of high shimmer.
Samples MakeMerge() {
    Synth s = Synth::OneShot(0.85f);
    const char* arpeggio[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i) {
        const float step = static_cast<float>(i);
        AddBell(s, 0.065f * step, Note(arpeggio[i]), 0.35f + 0.05f * step, 0.22f);
    }
    AddBell(s, 0.27f, Note("E7"), 0.16f, 0.12f);
    AddBell(s, 0.31f, Note("G7"), 0.12f, 0.12f);
    s.Add(NoiseBurst{.start = 0.15f, .held = 0.05f, .gain = 0.05f, .envelope = {0.04f, 0.15f, 0.0f, 0.2f},
                     .highpass = 6500, .seed = 31});
    s.Echo(0.09f, 0.28f);
    return FinishEffect(s);
}

// "Cha": a bright metal rattle. "Ching": the two rising tones of a coin and its metallic ring.
Samples MakeBuy() {
    Synth s = Synth::OneShot(0.55f);
    s.Add(NoiseBurst{.held = 0.015f, .gain = 0.3f, .envelope = {0.001f, 0.025f, 0.0f, 0.03f}, .highpass = 3000,
                     .lowpass = 9500, .seed = 41});
    s.Add(NoiseBurst{.start = 0.035f, .held = 0.01f, .gain = 0.18f, .envelope = {0.001f, 0.02f, 0.0f, 0.03f},
                     .highpass = 3500, .lowpass = 9500, .seed = 42});
    const Envelope coin{0.002f, 0.3f, 0.0f, 0.12f};
    s.Add(Tone{.wave = Waveform::Square, .start = 0.06f, .held = 0.07f, .frequency = Note("B5"), .gain = 0.22f,
               .envelope = {0.002f, 0.5f, 0.8f, 0.01f}, .lowpass = 5000});
    s.Add(Tone{.wave = Waveform::Square, .start = 0.13f, .held = 0.25f, .frequency = Note("E6"), .gain = 0.22f,
               .envelope = coin, .lowpass = 5000, .endLowpass = 2500});
    for (const float ratio : {2.0f, 2.43f, 3.9f})
        s.Add(Tone{.wave = Waveform::Sine, .start = 0.13f, .held = 0.005f, .frequency = Note("E6") * ratio,
                   .gain = 0.1f / ratio * 2, .envelope = {0.001f, 0.12f, 0.0f, 0.15f}});
    return FinishEffect(s);
}

// A dry knock of wood, the dull impact into earth, a crunch of soil and the shaft buzzing briefly.
Samples MakeArrowStab() {
    Synth s = Synth::OneShot(0.3f);
    s.Add(Tone{.wave = Waveform::Sine, .held = 0.004f, .frequency = 330, .endFrequency = 175, .sweep = 0.03f,
               .gain = 0.65f, .envelope = {0.0008f, 0.04f, 0.0f, 0.04f}});
    s.Add(Tone{.wave = Waveform::Triangle, .held = 0.01f, .frequency = 170, .endFrequency = 105, .sweep = 0.06f,
               .gain = 0.4f, .envelope = {0.001f, 0.06f, 0.0f, 0.06f}, .lowpass = 1200});
    s.Add(NoiseBurst{.held = 0.004f, .gain = 0.5f, .envelope = {0.0005f, 0.025f, 0.0f, 0.03f}, .lowpass = 2600,
                     .endLowpass = 600, .seed = 51});
    s.Add(NoiseBurst{.start = 0.008f, .held = 0.01f, .gain = 0.16f, .envelope = {0.003f, 0.05f, 0.0f, 0.06f},
                     .highpass = 400, .lowpass = 3200, .seed = 52});
    s.Add(Pluck{.start = 0.004f, .frequency = 185, .length = 0.26f, .gain = 0.16f, .damping = 0.985f,
                .brightness = 0.4f, .seed = 53});
    return FinishEffect(s);
}

// A brass "ta-ta-ta-taa, ta-TAAA" up the major triad, landing on a full chord with a drum and a bell.
Samples MakeWin() {
    Synth s = Synth::OneShot(1.95f);
    s.SetTempo(60.0f / 0.11f);  // one beat per 110 ms step of the fanfare
    const Tone brass{.wave = Waveform::Saw, .gain = 0.22f, .envelope = {0.02f, 0.12f, 0.75f, 0.14f},
                     .lowpass = 1400, .endLowpass = 2600, .vibratoRate = 5.5f, .vibratoCents = 14,
                     .vibratoDelay = 0.15f};
    s.AddMelody(brass, "G4 C5 E5 G5 - - E5 G5+C6 - - - - - - - -", 1);
    s.AddMelody(brass, ".  .  .  E5 - - C5 E5   - - - - - - - -", 1);
    s.AddMelody(brass, ".  .  .  .  . . .  C4+G4 - - - - - - - -", 1);
    s.AddDrum(Drum::Tom, 0, 0.5f);
    s.AddDrum(Drum::Tom, s.BeatTime(3), 0.6f);
    s.AddDrum(Drum::Kick, s.BeatTime(7), 0.9f);
    s.AddDrum(Drum::OpenHat, s.BeatTime(7), 0.7f);
    AddBell(s, s.BeatTime(7), Note("C7"), 0.14f, 0.5f);
    return FinishEffect(s);
}

// A soft "wah, wah, wah, waaah" stepping down by semitones, the last note sagging with a slow wobble.
Samples MakeLose() {
    Synth s = Synth::OneShot(1.95f);
    const Tone voice{.wave = Waveform::Triangle, .held = 0.26f, .gain = 0.4f,
                     .envelope = {0.03f, 0.25f, 0.6f, 0.12f}, .lowpass = 1600, .endLowpass = 900};
    const char* steps[] = {"G4", "F#4", "F4"};
    for (int i = 0; i < 3; ++i) {
        Tone note = voice;
        note.start = 0.33f * static_cast<float>(i);
        note.frequency = Note(steps[i]);
        s.Add(note);
    }
    Tone last = voice;
    last.start = 0.99f;
    last.held = 0.65f;
    last.frequency = Note("E4");
    last.endFrequency = Note("E4") * 0.97f;
    last.vibratoRate = 4.5f;
    last.vibratoCents = 30;
    last.vibratoDelay = 0.12f;
    last.envelope.release = 0.28f;
    s.Add(last);
    s.Add(Tone{.wave = Waveform::Sine, .start = 0.99f, .held = 0.6f, .frequency = Note("C3"), .gain = 0.22f,
               .envelope = {0.05f, 0.4f, 0.5f, 0.3f}});
    return FinishEffect(s);
}

// Interface sounds sit under the effects: a tap is heard often and must never be louder than what it causes.
constexpr float kTapPeakDb = -12.0f;
constexpr float kRefusalPeakDb = -6.0f;

// A soft wooden tick: a short high blip falling a fifth, and a breath of filtered noise for the finger's contact.
Samples MakeTap() {
    Synth s = Synth::OneShot(0.06f);
    s.Add(Tone{.wave = Waveform::Sine, .held = 0.002f, .frequency = 1900, .endFrequency = 1250, .sweep = 0.02f,
               .gain = 0.6f, .envelope = {0.0008f, 0.018f, 0.0f, 0.02f}});
    s.Add(NoiseBurst{.held = 0.002f, .gain = 0.2f, .envelope = {0.0005f, 0.008f, 0.0f, 0.01f}, .highpass = 2500,
                     .lowpass = 7000, .seed = 61});
    s.HighPass(kRumbleHz);
    s.FadeEdges(0.001f, 0.01f);
    s.Normalize(kTapPeakDb);
    return s.TakeSamples();
}

// "Nuh-uh": two low, buzzy notes, the second a step below the first, dull enough never to sound like a reward.
Samples MakeRefusal() {
    Synth s = Synth::OneShot(0.34f);
    const Tone buzz{.wave = Waveform::Square, .held = 0.08f, .frequency = 196, .gain = 0.4f,
                    .envelope = {0.004f, 0.05f, 0.6f, 0.04f}, .lowpass = 900, .endLowpass = 500,
                    .vibratoRate = 30, .vibratoCents = 25};
    s.Add(buzz);
    Tone lower = buzz;
    lower.start = 0.14f;
    lower.held = 0.1f;
    lower.frequency = 147;
    lower.endFrequency = 139;
    s.Add(lower);
    s.HighPass(kRumbleHz);
    s.FadeEdges(0.002f, 0.03f);
    s.Normalize(kRefusalPeakDb);
    return s.TakeSamples();
}

// The setup theme: 4 bars at 90 bpm, every note (chords too) from C major pentatonic so nothing ever clashes: a mallet
// tune over soft pads, a round bass and a shaker.
Samples MakeMergeMusic() {
    Synth s = Synth::Loop(90, 16);
    const Tone pad{.wave = Waveform::Triangle, .gain = 0.09f, .envelope = {0.45f, 1.2f, 0.75f, 0.7f},
                   .lowpass = 900};
    s.AddMelody(pad, "C4+E4+G4 | A3+C4+E4 | D3+A3+C4 | G3+D4+E4", 4);
    const Tone bass{.wave = Waveform::Triangle, .gain = 0.22f, .envelope = {0.01f, 0.5f, 0.35f, 0.25f},
                    .lowpass = 700};
    s.AddMelody(bass, "C3 - G2 - | A2 - E2 - | D3 - A2 - | G2 - D3 -", 1);
    const Tone mallet{.wave = Waveform::Sine, .gain = 0.28f, .envelope = {0.003f, 0.3f, 0.0f, 0.35f}};
    s.AddMelody(mallet,
                "E5 . G5 . A5 G5 E5 . | C5 . D5 E5 . . A4 . | A4 . C5 . D5 C5 A4 . | G4 . A4 . D5 - - . ", 0.5f);
    // The mallet's octave glint, quieter, every other bar.
    Tone glint = mallet;
    glint.gain = 0.07f;
    s.AddMelody(glint, "E6 . . . . . . . | . . . . . . . . | A5 . . . . . . . | . . . . . . . .", 0.5f);
    s.AddDrums(Drum::Shaker, ". o . x . o . x | . o . x . o . x | . o . x . o . x | . o . x . o . x", 0.5f);
    s.Echo(s.BeatTime(0.75f), 0.25f);
    return FinishMusic(s);
}

// The battle theme: 8 bars at 140 bpm in A minor, four-on-the-floor drums, an eighth-note saw bass, a brass pad and
// a square lead; the last bar rolls into the loop's start.
Samples MakeWarMusic() {
    Synth s = Synth::Loop(140, 32);
    const std::string kick = "X...x...X...x.x.";
    const std::string snare = "....X.......X...";
    const std::string hats = "x.X.x.X.x.X.x.X.";
    std::string kicks, snares, hatLine;
    for (int bar = 0; bar < 7; ++bar) {
        kicks += kick + "|";
        snares += snare + "|";
        hatLine += hats + "|";
    }
    kicks += "X...x...X.......";
    snares += "....X........xXX";
    hatLine += "x.X.x.X.........";
    s.AddDrums(Drum::Kick, kicks, 0.25f, 0, 0.6f);
    s.AddDrums(Drum::Snare, snares, 0.25f, 0, 0.9f);
    s.AddDrums(Drum::ClosedHat, hatLine, 0.25f, 0, 1.2f);
    s.AddDrums(Drum::Tom, std::string(16 * 7, '.') + "........X.x.x...", 0.25f, 0, 0.8f);

    const Tone bass{.wave = Waveform::Saw, .gain = 0.4f, .envelope = {0.003f, 0.1f, 0.45f, 0.04f}, .lowpass = 1400,
                    .endLowpass = 500};
    s.AddMelody(bass,
                "A2 A2 A3 A2 A2 A2 A3 A2 | F2 F2 F3 F2 F2 F2 F3 F2 | G2 G2 G3 G2 G2 G2 G3 G2 | "
                "E2 E2 E3 E2 E2 E2 E3 E2 | A2 A2 A3 A2 A2 A2 A3 A2 | F2 F2 F3 F2 F2 F2 F3 F2 | "
                "G2 G2 G3 G2 G2 G2 G3 G2 | E2 E2 E3 E2 E2 G#2 B2 E3",
                0.5f);
    const Tone pad{.wave = Waveform::Saw, .gain = 0.07f, .envelope = {0.06f, 0.5f, 0.6f, 0.2f}, .lowpass = 1300};
    s.AddMelody(pad,
                "A3+C4+E4 | F3+A3+C4 | G3+B3+D4 | E3+G3+B3 | A3+C4+E4 | F3+A3+C4 | G3+B3+D4 | E3+G#3+B3", 4);
    const Tone lead{.wave = Waveform::Square, .gain = 0.22f, .envelope = {0.01f, 0.2f, 0.7f, 0.06f},
                    .lowpass = 2600, .vibratoRate = 6, .vibratoCents = 10, .vibratoDelay = 0.12f};
    s.AddMelody(lead,
                "A4 - C5 - E5 - D5 C5 | F5 - E5 - C5 - A4 - | G4 - B4 - D5 - G5 - | E5 - - - D5 - B4 - | "
                "A4 - C5 - E5 - A5 - | A5 - G5 - F5 - E5 - | D5 - E5 - G5 - B5 - | G#5 - - - E5 - B4 -",
                0.5f);
    return FinishMusic(s);
}

/// A clip whose samples `recipe` makes on a thread of its own; the clip is handed out at once (see AudioClip).
std::unique_ptr<engine::AudioClip> InBackground(std::string name, Samples (*recipe)()) {
    return std::make_unique<engine::AudioClip>(std::move(name), std::async(engine::kBackgroundLaunch, recipe));
}

struct Recipe {
    const char* name;
    Samples (*make)();
};

// Slot order. The clips share nothing, so each renders on its own thread; start-up waits only for the ones the
// first screen plays (the setup theme in its first frame), and the battle's by the time a battle needs them.
constexpr Recipe kEffects[] = {{"Shoot", MakeShoot},         {"TakeDamage", MakeTakeDamage}, {"Merge", MakeMerge},
                               {"Buy", MakeBuy},             {"ArrowStab", MakeArrowStab},   {"Win", MakeWin},
                               {"Lose", MakeLose}};
constexpr Recipe kMusic[] = {{"MergeMusic", MakeMergeMusic}, {"WarMusic", MakeWarMusic}};

std::vector<std::unique_ptr<engine::AudioClip>> StartAll(std::span<const Recipe> recipes) {
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    for (const Recipe& r : recipes) clips.push_back(InBackground(r.name, r.make));
    return clips;
}

/// The interface clips, started once and kept for the whole run (never destroyed: sources may outlive main).
const engine::AudioClip& Interface(bool tap) {
    static const engine::AudioClip* const clips[] = {InBackground("Tap", MakeTap).release(),
                                                     InBackground("Refusal", MakeRefusal).release()};
    return *clips[tap ? 0 : 1];
}

/// Clips started by StartEarly and not yet taken.
struct Early {
    std::vector<std::unique_ptr<engine::AudioClip>> effects, music;
};
Early& EarlyClips() {
    static Early early;
    return early;
}

}  // namespace

const engine::AudioClip& Tap() { return Interface(true); }

const engine::AudioClip& Refusal() { return Interface(false); }

void StartEarly() {
    Interface(true);
    Early& early = EarlyClips();
    if (early.music.empty()) early.music = StartAll(kMusic);
    if (early.effects.empty()) early.effects = StartAll(kEffects);
}

std::vector<std::unique_ptr<engine::AudioClip>> MakeEffects() {
    if (!EarlyClips().effects.empty()) return std::exchange(EarlyClips().effects, {});
    return StartAll(kEffects);
}

std::vector<std::unique_ptr<engine::AudioClip>> MakeMusic() {
    if (!EarlyClips().music.empty()) return std::exchange(EarlyClips().music, {});
    return StartAll(kMusic);
}

}  // namespace Sounds
