#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// Plays the sound effects requested on the bus as overlapping one-shots, and cuts them off when a level starts.
class AudioManager : public engine::Component {
public:
    /// The effect clips by slot: Shoot, TakeDamage, Merge, Buy, ArrowStab, Win, Lose, Refusal.
    std::array<const engine::AudioClip*, 8> effects{};
    /// The source the effects play on.
    engine::AudioSource* source = nullptr;

    void OnEnable() override;

    /// Plays the effect's clip once on top of whatever plays, panned to where it happens on the screen when it
    /// was raised with a place (SoundPlace); a value outside SoundEffects plays nothing.
    void PlaySound(SoundEffects obj);
    /// Stops every effect still playing on the source.
    void StopSound();

    /// The clip slot of an effect (Win and Lose swap places), or -1 for a value outside SoundEffects.
    static int SlotOf(SoundEffects obj);

private:
};
