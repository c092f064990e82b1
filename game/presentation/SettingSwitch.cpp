#include "game/presentation/SettingSwitch.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"

void SettingSwitch::OnEnable() { Animate(); }

void SettingSwitch::Switch() {
    Value = !Value;
    if (Type == SettingsType::Vibration) BusSystem::CallVibrationChange(Value);
    if (Type == SettingsType::Sound) BusSystem::CallSoundChange(Value);
    Animate();
}

void SettingSwitch::Animate() {
    if (!Icon) return;
    // A fade still running from a quick earlier tap would fight this one over the same colour.
    engine::TweenManager::Of(scene()).KillAll(*Icon);
    engine::DOColor(*Icon, Value ? Constants::Yellow : Constants::MidGray, animationDuration);
}

void SettingSwitch::ChangeValue(bool value) { Value = value; }
