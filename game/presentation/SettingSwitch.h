#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

/// A switch button of the settings panel: a tap flips its value, announces it on the bus and fades its icon to
/// the value's colour (yellow on, grey off).
class SettingSwitch : public engine::Component {
public:
    /// Which setting a switch controls.
    enum class SettingsType { Sound = 0, Vibration = 1 };

    /// The setting this switch controls.
    SettingsType Type = SettingsType::Sound;
    /// The icon whose colour shows the value.
    engine::Image* Icon = nullptr;
    /// The switch's value; set at run time by the settings manager and by taps.
    bool Value = false;

    /// Seconds the icon takes to reach its new colour, the same for every switch.
    static constexpr float animationDuration = 0.45f;

    /// Shows the current value, so a switch that becomes visible never shows a stale colour for long.
    void OnEnable() override;

    /// Tap handler: flips Value, raises OnSoundChange or OnVibrationChange with it, and fades the icon.
    void Switch();
    /// Fades the icon to Constants::Yellow when Value is true, else to Constants::MidGray, over
    /// animationDuration seconds.
    void Animate();
    /// Sets Value without announcing or animating it.
    void ChangeValue(bool value);
};
