#include "game/presentation/DefaultMusicManager.h"

#include "engine/audio/AudioSource.h"
#include "game/core/BusSystem.h"

void DefaultMusicManager::OnEnable() {
    BusSystem::OnDefaultMusicChange.Add(this, &DefaultMusicManager::ChangeDefaultMusic);
    BusSystem::OnNewLevelLoad.Add(this, &DefaultMusicManager::LevelLoad);
    BusSystem::OnLevelDone.Add(this, &DefaultMusicManager::OnLevelDone);
}

void DefaultMusicManager::OnDisable() {
    BusSystem::OnDefaultMusicChange.Remove(this, &DefaultMusicManager::ChangeDefaultMusic);
    BusSystem::OnNewLevelLoad.Remove(this, &DefaultMusicManager::LevelLoad);
    BusSystem::OnLevelDone.Remove(this, &DefaultMusicManager::OnLevelDone);
}

void DefaultMusicManager::ChangeDefaultMusic(DefaultMusic effect) {
    int slot = -1;
    if (effect == DefaultMusic::War) slot = 1;
    if (effect == DefaultMusic::Merge) slot = 0;
    if (slot < 0 || !source) return;
    source->Stop();
    source->SetClip(effects[static_cast<std::size_t>(slot)]);
    source->Play();
}

void DefaultMusicManager::LevelLoad() {
    if (source) source->Play();
}

void DefaultMusicManager::OnLevelDone(bool /*isWin*/) {
    if (source) source->Stop();
}
