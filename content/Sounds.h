#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

/// The game's sound effects and music, made in code.
namespace Sounds {

/// The seven effect clips in slot order: Shoot, TakeDamage, Merge, Buy, ArrowStab, Win, Lose.
std::vector<std::unique_ptr<engine::AudioClip>> MakeEffects();
/// The two music clips: slot 0 the setup theme, slot 1 the battle theme.
std::vector<std::unique_ptr<engine::AudioClip>> MakeMusic();

}  // namespace Sounds
