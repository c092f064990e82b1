#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

/// The game's sound effects and music, made in code.
namespace Sounds {

/// The seven effect clips in slot order: Shoot, TakeDamage, Merge, Buy, ArrowStab, Win, Lose. They come back at
/// once, their samples still being synthesized on background threads; a clip's first use waits for its own.
std::vector<std::unique_ptr<engine::AudioClip>> MakeEffects();
/// The two music clips: slot 0 the setup theme, slot 1 the battle theme (made like the effects).
std::vector<std::unique_ptr<engine::AudioClip>> MakeMusic();
/// The soft click every button tap answers with. Made on first use (or by StartEarly), kept for the whole run.
const engine::AudioClip& Tap();
/// The low two-note buzz of a refused action (a purchase the coins or the field do not allow); made like Tap.
const engine::AudioClip& Refusal();
/// Starts synthesizing the clips the next MakeEffects and MakeMusic calls hand out, so that work overlaps what
/// the caller does meanwhile (opening the window). Main thread only.
void StartEarly();

}  // namespace Sounds
