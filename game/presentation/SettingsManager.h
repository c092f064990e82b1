#pragma once
#include "engine/scene/Component.h"

class SettingSwitch;

/// Applies the sound and vibration settings to the whole game: the master volume and the haptics switch. It
/// stores every change at once ("soundOptions", "vibrationOptions": 1 on, anything else off) and restores both
/// before its first frame. It must stay enabled whenever a switch can be tapped.
class SettingsManager : public engine::Component {
public:
    /// The vibration switch.
    SettingSwitch* VibrationSwitch = nullptr;
    /// The sound switch.
    SettingSwitch* SoundSwitch = nullptr;

    /// Store key of the sound setting.
    static constexpr const char* SOUND_OPTIONS = "soundOptions";
    /// Store key of the vibration setting.
    static constexpr const char* VIBRATION_OPTIONS = "vibrationOptions";

    /// Listens to both switches' announcements.
    void OnEnable() override;
    /// Restores both settings from the store (default on) and hands them to the switches, without animating.
    void Start() override;

    /// Sound on or off: stores and saves it, and sets the master volume to 1 or 0.
    void ChangeSoundOptions(bool value);
    /// Vibration on or off: switches the haptics and stores and saves it.
    void ChangeVibrateOptions(bool value);

    /// The sound setting now.
    bool IsSoundOn() const { return isSoundOn; }
    /// The vibration setting now.
    bool IsVibrationOn() const { return isVibrationOn; }

private:
    bool isVibrationOn = true;
    bool isSoundOn = true;
};
