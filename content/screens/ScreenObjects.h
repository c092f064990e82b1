#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
class UISystem;
}  // namespace engine
class SettingsManager;
class SettingSwitch;
class Shop;
class UIManager;

/// Everything the screen canvas is made of that someone outside it reads or taps: the state dump, the scenario
/// runner and tests. Object names match the field names, except `TurnText`, the object of the TurnTextMesh label,
/// and `LoseContinueButton`, the lose panel's own continue button.
struct ScreenObjects {
    engine::GameObject* root = nullptr;  ///< "ScreenCanvas"
    engine::Canvas* canvas = nullptr;
    engine::UISystem* ui = nullptr;      ///< turns pointer presses into taps; the scene needs exactly one
    UIManager* uiManager = nullptr;
    Shop* shop = nullptr;                ///< sells through the two buy cards
    SettingsManager* settingsManager = nullptr;

    // groups and panels
    engine::GameObject* MainMenuPanel = nullptr;
    engine::GameObject* PreGame = nullptr;
    engine::GameObject* InGame = nullptr;
    engine::GameObject* EndGame = nullptr;
    engine::GameObject* WinPanel = nullptr;
    engine::GameObject* LosePanel = nullptr;
    engine::GameObject* SettingsPanel = nullptr;
    engine::GameObject* TurnText = nullptr;

    // buttons
    engine::Button* StartButton = nullptr;
    engine::Button* ContinueButton = nullptr;
    engine::Button* LoseContinueButton = nullptr;
    engine::Button* BuyArcherButton = nullptr;
    engine::Button* BuyTrampolineButton = nullptr;
    engine::Button* SettingsButton = nullptr;
    engine::Button* SettingsCloseButton = nullptr;
    /// The dimmed screen around the settings card: a tap there closes the panel.
    engine::Button* SettingsBackdrop = nullptr;
    SettingSwitch* SoundSwitch = nullptr;
    SettingSwitch* VibrationSwitch = nullptr;

    // labels
    engine::Text* LevelNumber = nullptr;
    engine::Text* CoinTextMesh = nullptr;
    engine::Text* TurnTextMesh = nullptr;
    engine::Text* PlayerAmountText = nullptr;
    engine::Text* EnemyAmountText = nullptr;
    engine::Text* ArcherCostText = nullptr;
    engine::Text* TrampolineCostText = nullptr;
    engine::Text* WinEarnedCoin = nullptr;
    engine::Text* LoseEarnedCoin = nullptr;
    engine::Text* WinTitle = nullptr;   ///< "Victory!"
    engine::Text* LoseTitle = nullptr;  ///< "Defeat"
    engine::Text* StartCaption = nullptr;
    engine::Text* ContinueCaption = nullptr;
    engine::Text* LoseContinueCaption = nullptr;
    engine::Text* Versus = nullptr;  ///< "VS" between the army counters
    /// The battle's hit labels ("HEADSHOT!", "-15"), shown while one plays.
    std::vector<engine::Text*> HitLabels;

    // the two pills of the top bar, always shown, and the battle's army counters under them
    engine::Image* LevelBadge = nullptr;
    engine::Image* CoinBar = nullptr;
    engine::GameObject* ArmyCounters = nullptr;

    /// Parent of the flying coins.
    engine::RectTransform* CoinContainer = nullptr;

    /// The label the state dump lists under this name ("LevelNumber", "TurnTextMesh", …), or nullptr.
    engine::Text* TextNamed(std::string_view name) const;
    /// Every label a player reads, by the name the state dump gives its rectangle ("TurnTextMesh", "WinTitle",
    /// "HitLabel0", …), so a test can measure from a screenshot how well each one reads.
    std::vector<std::pair<std::string, engine::Text*>> Labels() const;
    /// The object whose own active flag the state dump lists under this name ("MainMenuPanel", "TurnText",
    /// "StartButton", …), or nullptr.
    engine::GameObject* ObjectNamed(std::string_view name) const;
    /// The image whose alpha the state dump lists under this name ("BuyArcherButton", "BuyTrampolineButton").
    engine::Image* ImageNamed(std::string_view name) const;
    /// The button a script taps by this name; "ContinueButton" is the continue button of the end panel that is
    /// shown (the lose panel's while it is up). nullptr for an unknown name. Whether it is shown is the caller's
    /// check (activeInHierarchy).
    engine::Button* ButtonNamed(std::string_view name) const;
};
