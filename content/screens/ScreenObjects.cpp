/*
 * Turns string names into pointers to the built screen's parts by comparing the name with fixed
 * literals and returning the matching field. Names are case-sensitive, and an unknown one gives
 * nullptr. The lookups change nothing and create nothing, so they return null for fields that have
 * not been filled in yet. One name can mean different things in different lookups:
 * "BuyArcherButton" gives an object, an image or a button.
 */
#include "content/screens/ScreenObjects.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/SettingSwitch.h"

namespace {

// Lets a null field pass through as nullptr instead of being dereferenced. Buttons and switches
// both convert to the Component base, which needs their full class definitions included above.
engine::GameObject* ObjectOf(const engine::Component* component) {
    return component ? &component->gameObject() : nullptr;
}

}  // namespace

engine::Text* ScreenObjects::TextNamed(std::string_view name) const {
    if (name == "LevelNumber") return LevelNumber;
    if (name == "CoinTextMesh") return CoinTextMesh;
    if (name == "TurnTextMesh") return TurnTextMesh;
    if (name == "PlayerAmountText") return PlayerAmountText;
    if (name == "EnemyAmountText") return EnemyAmountText;
    if (name == "ArcherCostText") return ArcherCostText;
    if (name == "TrampolineCostText") return TrampolineCostText;
    if (name == "WinEarnedCoin") return WinEarnedCoin;
    if (name == "LoseEarnedCoin") return LoseEarnedCoin;
    return nullptr;
}

// Keeps a fixed order: the nine labels TextNamed knows, then titles, captions and Versus, then hit
// labels. Unset fields are still listed, with a null pointer, so callers must check each one.
std::vector<std::pair<std::string, engine::Text*>> ScreenObjects::Labels() const {
    std::vector<std::pair<std::string, engine::Text*>> labels;
    // Each name here must also have a branch in TextNamed, or its entry would carry nullptr.
    for (const char* name : {"LevelNumber", "CoinTextMesh", "TurnTextMesh", "PlayerAmountText", "EnemyAmountText",
                             "ArcherCostText", "TrampolineCostText", "WinEarnedCoin", "LoseEarnedCoin"})
        labels.emplace_back(name, TextNamed(name));
    labels.emplace_back("WinTitle", WinTitle);
    labels.emplace_back("LoseTitle", LoseTitle);
    labels.emplace_back("StartCaption", StartCaption);
    labels.emplace_back("ContinueCaption", ContinueCaption);
    labels.emplace_back("LoseContinueCaption", LoseContinueCaption);
    labels.emplace_back("Versus", Versus);
    // Names follow the vector index, so three hit labels become HitLabel0, HitLabel1 and
    // HitLabel2.
    for (std::size_t i = 0; i < HitLabels.size(); ++i) labels.emplace_back("HitLabel" + std::to_string(i), HitLabels[i]);
    return labels;
}

engine::GameObject* ScreenObjects::ObjectNamed(std::string_view name) const {
    if (name == "MainMenuPanel") return MainMenuPanel;
    if (name == "PreGame") return PreGame;
    if (name == "InGame") return InGame;
    if (name == "EndGame") return EndGame;
    if (name == "WinPanel") return WinPanel;
    if (name == "LosePanel") return LosePanel;
    if (name == "SettingsPanel") return SettingsPanel;
    if (name == "TurnText") return TurnText;
    if (name == "StartButton") return ObjectOf(StartButton);
    if (name == "ContinueButton") return ObjectOf(ContinueButton);
    if (name == "LoseContinueButton") return ObjectOf(LoseContinueButton);
    if (name == "BuyArcherButton") return ObjectOf(BuyArcherButton);
    if (name == "BuyTrampolineButton") return ObjectOf(BuyTrampolineButton);
    if (name == "SettingsButton") return ObjectOf(SettingsButton);
    if (name == "SoundSwitch") return ObjectOf(SoundSwitch);
    if (name == "VibrationSwitch") return ObjectOf(VibrationSwitch);
    return nullptr;
}

// The image is looked up on the button's own object at each call; an unset button falls through to
// nullptr.
engine::Image* ScreenObjects::ImageNamed(std::string_view name) const {
    if (name == "BuyArcherButton" && BuyArcherButton) return BuyArcherButton->gameObject().GetComponent<engine::Image>();
    if (name == "BuyTrampolineButton" && BuyTrampolineButton)
        return BuyTrampolineButton->gameObject().GetComponent<engine::Image>();
    return nullptr;
}

engine::Button* ScreenObjects::ButtonNamed(std::string_view name) const {
    if (name == "StartButton") return StartButton;
    // Reads the panel's own flag, not its parents'. With the lose panel inactive or unset, the
    // result is ContinueButton, even if no end panel is up.
    if (name == "ContinueButton") return LosePanel && LosePanel->activeSelf() ? LoseContinueButton : ContinueButton;
    if (name == "LoseContinueButton") return LoseContinueButton;
    if (name == "BuyArcherButton") return BuyArcherButton;
    if (name == "BuyTrampolineButton") return BuyTrampolineButton;
    if (name == "SettingsButton") return SettingsButton;
    if (name == "SettingsCloseButton") return SettingsCloseButton;
    // The field holds the SettingSwitch, so the tappable Button is fetched from the same object.
    if (name == "SoundSwitch" && SoundSwitch) return SoundSwitch->gameObject().GetComponent<engine::Button>();
    if (name == "VibrationSwitch" && VibrationSwitch) return VibrationSwitch->gameObject().GetComponent<engine::Button>();
    return nullptr;
}
