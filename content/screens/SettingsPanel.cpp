/*
 * Builds the settings screen as a tree of UI objects: a canvas root, a full-screen backdrop
 * button, and a card holding a title, a close button and two switch rows. The backdrop and the
 * close button share one callback that deactivates the root, while a row's button calls Switch on
 * the SettingSwitch beside it. The tree is left inactive, and the returned pointers let a caller
 * show it and reach its controls.
 */
#include "content/screens/SettingsPanel.h"

#include <string>

#include "content/screens/ScreenStyle.h"
#include "content/screens/UiParts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"
#include "game/presentation/SettingSwitch.h"

namespace {

using namespace screens;

constexpr float kCardInset = 90.0f;
// Rows are placed from the card's centre, which has 390 units above and below it: the sound row at
// 10 covers -85 to 105 and the vibration row at -220 covers -315 to -125, leaving 40 between them
// and 75 under the last.
constexpr float kCardHeight = 780.0f;
constexpr float kRowHeight = 190.0f;
constexpr glm::vec2 kSwitchSize{190.0f, 190.0f};

/// One row of the card: the setting's name on the left, its switch on the right.
SettingSwitch& AddSwitchRow(engine::Scene& scene, engine::Transform& card, const std::string& setting,
                            float y, const char* icon, SettingSwitch::SettingsType type) {
    engine::GameObject& row = AddRect(scene, card, setting + "Row", Across(0.5f, y, kRowHeight, 70.0f));
    AddText(scene, row.transform(), "Label", Region({0.0f, 0.0f}, {0.65f, 1.0f}), setting, style::kHeadingFont,
            style::kWhite, engine::TextAlignment::MiddleLeft);

    // The callback stays empty here because it needs the SettingSwitch, which can only be added
    // once the button's object exists.
    engine::Button& button = AddButton(scene, row.transform(), setting + "Switch",
                                       Pinned({1.0f, 0.5f}, {0.0f, 0.0f}, kSwitchSize), style::kSwitchBackground,
                                       style::kButtonRadius, nullptr);
    engine::Image& iconImage = AddIcon(scene, button.transform(), "Icon",
                                       Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f}), icon, Constants::Yellow);
    auto& settingSwitch = button.gameObject().AddComponent<SettingSwitch>();
    settingSwitch.Type = type;
    settingSwitch.Icon = &iconImage;
    button.onClick = [target = engine::Ref<SettingSwitch>(settingSwitch)] {
        if (target) target->Switch();
    };
    return settingSwitch;
}

}  // namespace

SettingsPanelParts BuildSettingsPanel(engine::Scene& scene, engine::Transform& parent) {
    SettingsPanelParts parts;
    engine::GameObject& panel = AddRect(scene, parent, "SettingsPanel", Stretched());
    panel.AddComponent<engine::Canvas>().SetSortOrder(style::kSettingsSortOrder);
    parts.panel = &panel;

    // Copied into both closing buttons; the Ref is tested at tap time, so a tap does nothing once
    // it is empty.
    auto hide = [target = engine::Ref<engine::GameObject>(panel)] {
        if (target) target->SetActive(false);
    };
    // The backdrop comes first and the card is its sibling, not its child: a tap on the card must not close it.
    parts.backdrop = &AddButton(scene, panel.transform(), "Backdrop", Stretched(), style::kBackdrop, 0.0f, hide);
    // Without this, touching the backdrop would darken the whole screen.
    parts.backdrop->SetShowsPress(false);

    engine::Image& card = AddPanel(scene, panel.transform(), "Card", Across(0.5f, 0.0f, kCardHeight, kCardInset),
                                   style::kCard, style::kCardRadius);
    engine::Transform& cardT = card.transform();
    AddText(scene, cardT, "Title", Pinned({0.5f, 1.0f}, {0.0f, -60.0f}, {560.0f, 120.0f}), "Settings",
            style::kHeadingFont, style::kWhite);
    // A radius of half the 110-unit side makes the button a circle.
    parts.close = &AddButton(scene, cardT, "CloseButton", Pinned({1.0f, 1.0f}, {-30.0f, -30.0f}, style::kRoundButton),
                             style::kEnemyRed, style::kRoundButton.x * 0.5f, hide);
    AddIcon(scene, parts.close->transform(), "Icon", Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}), "close",
            style::kWhite);

    parts.sound = &AddSwitchRow(scene, cardT, "Sound", 10.0f, "sound", SettingSwitch::SettingsType::Sound);
    parts.vibration =
        &AddSwitchRow(scene, cardT, "Vibration", -220.0f, "vibration", SettingSwitch::SettingsType::Vibration);

    panel.SetActive(false);
    return parts;
}
