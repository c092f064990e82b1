/*
 * Settings flow two ways here: Start carries them from the store to the engine and the switches,
 * and later bus announcements carry each change to the engine and the store.
 */
#include "game/presentation/SettingsManager.h"

#include "engine/audio/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/store/Prefs.h"
#include "game/core/BusSystem.h"
#include "game/presentation/SettingSwitch.h"

void SettingsManager::OnEnable() {
    subscriptions.Add(BusSystem::OnSoundChange, this, &SettingsManager::ChangeSoundOptions);
    subscriptions.Add(BusSystem::OnVibrationChange, this, &SettingsManager::ChangeVibrateOptions);
}

void SettingsManager::Start() {
    isVibrationOn = engine::Prefs::GetInt(VIBRATION_OPTIONS, 1) == 1;
    engine::Haptics::SetEnabled(isVibrationOn);
    isSoundOn = engine::Prefs::GetInt(SOUND_OPTIONS, 1) == 1;
    engine::Audio::SetVolume(isSoundOn ? 1.0f : 0.0f);
    // ChangeValue raises no bus event, so restoring does not run the handlers below and write the
    // store again.
    if (SoundSwitch) SoundSwitch->ChangeValue(isSoundOn);
    if (VibrationSwitch) VibrationSwitch->ChangeValue(isVibrationOn);
}

// Leaves SoundSwitch alone, since a tapped switch has already flipped its own Value before
// announcing it.
void SettingsManager::ChangeSoundOptions(bool value) {
    isSoundOn = value;
    engine::Prefs::SetInt(SOUND_OPTIONS, value ? 1 : 0);
    engine::Audio::SetVolume(value ? 1.0f : 0.0f);
    // Flushed at once: a setting must survive the app being killed right after the tap.
    engine::Prefs::Save();
}

void SettingsManager::ChangeVibrateOptions(bool value) {
    isVibrationOn = value;
    engine::Haptics::SetEnabled(value);
    engine::Prefs::SetInt(VIBRATION_OPTIONS, value ? 1 : 0);
    // Flushed at once, as for sound.
    engine::Prefs::Save();
}
