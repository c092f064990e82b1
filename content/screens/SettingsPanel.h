#pragma once

namespace engine {
class Button;
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class SettingSwitch;

/// What the settings panel is made of.
struct SettingsPanelParts {
    engine::GameObject* panel = nullptr;    ///< "SettingsPanel", built hidden
    engine::Button* backdrop = nullptr;     ///< the dimmed screen around the card; a tap there closes the panel
    engine::Button* close = nullptr;        ///< the card's close button
    SettingSwitch* sound = nullptr;         ///< "SoundSwitch"
    SettingSwitch* vibration = nullptr;     ///< "VibrationSwitch"
};

/// Builds the hidden settings panel over the whole screen: a card with the sound and vibration switches (each an
/// icon tinted by its value) and a close button. The panel draws and takes taps above every other screen.
SettingsPanelParts BuildSettingsPanel(engine::Scene& scene, engine::Transform& parent);
