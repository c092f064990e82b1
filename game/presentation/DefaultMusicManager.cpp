/*
 * Drives one music source from three bus signals: a theme change swaps the clip and restarts, a
 * level load plays whichever clip is set, and a decided level stops it.
 */
#include "game/presentation/DefaultMusicManager.h"

#include "engine/audio/AudioSource.h"
#include "game/core/BusSystem.h"

void DefaultMusicManager::OnEnable() {
    subscriptions.Add(BusSystem::OnDefaultMusicChange, this, &DefaultMusicManager::ChangeDefaultMusic);
    subscriptions.Add(BusSystem::OnNewLevelLoad, this, &DefaultMusicManager::LevelLoad);
    subscriptions.Add(BusSystem::OnLevelDone, this, &DefaultMusicManager::OnLevelDone);
}

void DefaultMusicManager::ChangeDefaultMusic(DefaultMusic effect) {
    // Stays -1 for a value that is neither theme, which leaves the current music untouched.
    int slot = -1;
    if (effect == DefaultMusic::War) slot = 1;
    if (effect == DefaultMusic::Merge) slot = 0;
    if (slot < 0 || !source) return;
    source->Stop();
    source->SetClip(effects[static_cast<std::size_t>(slot)]);
    source->Play();
}

void DefaultMusicManager::LevelLoad() {
    // No clip is chosen here, so the theme set last by ChangeDefaultMusic is the one heard.
    if (source) source->Play();
}

void DefaultMusicManager::OnLevelDone(bool /*isWin*/) {
    if (source) source->Stop();
}
