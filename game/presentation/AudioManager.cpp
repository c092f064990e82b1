#include "game/presentation/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/StereoPan.h"
#include "game/core/BusSystem.h"
#include "game/core/SoundPlace.h"

void AudioManager::OnEnable() {
    subscriptions.Add(BusSystem::OnSoundPlay, this, &AudioManager::PlaySound);
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &AudioManager::StopSound);
}

int AudioManager::SlotOf(SoundEffects obj) {
    switch (obj) {
        case SoundEffects::Shoot: return 0;
        case SoundEffects::TakeDamage: return 1;
        case SoundEffects::Merge: return 2;
        case SoundEffects::Buy: return 3;
        case SoundEffects::ArrowStab: return 4;
        // The clip table was filled win first, so the two outcomes sit the other way round.
        case SoundEffects::Lose: return 6;
        case SoundEffects::Win: return 5;
        case SoundEffects::Refusal: return 7;
    }
    return -1;
}

void AudioManager::PlaySound(SoundEffects obj) {
    const int slot = SlotOf(obj);
    if (slot < 0 || !source) return;
    const engine::AudioClip* clip = effects[static_cast<std::size_t>(slot)];
    if (!clip) return;
    // An effect with a place sounds from its side of the screen; the rest (outcomes, purchases) from the middle.
    const std::optional<glm::vec3> where = SoundPlace::Of(obj);
    source->PlayOneShot(*clip, where ? engine::PanAt(*where) : 0.0f);
}

void AudioManager::StopSound() {
    if (source) source->Stop();
}
