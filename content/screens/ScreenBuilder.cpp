#include "content/screens/ScreenBuilder.h"

#include <algorithm>
#include <string>

#include "content/SharedData.h"
#include "content/Sounds.h"
#include "content/screens/CoinTemplate.h"
#include "content/screens/ScreenStyle.h"
#include "content/screens/SettingsPanel.h"
#include "content/screens/UiParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/presentation/FramingArea.h"
#include "game/presentation/HitFeedback.h"
#include "game/presentation/SettingsManager.h"
#include "game/presentation/UIManager.h"
#include "game/setup/Shop.h"

namespace {

using namespace screens;

/// Side inset of the level-end cards, and their reward row (coin icon and amount), in canvas units.
constexpr float kCardInset = 60.0f;
constexpr float kRewardY = 40.0f;
constexpr float kRewardWidth = 600.0f;

/// The coin counter's pill at rest, and what of it is not the number: the coin icon on the left with its gap, and
/// the inset on the right, canvas units.
constexpr glm::vec2 kCoinBarSize{270.0f, 110.0f};
constexpr float kCoinBarIconSide = 100.0f;
constexpr float kCoinBarRightInset = 26.0f;
/// Width of a digit as a share of the text's line height: every DejaVu Sans digit advances 0.636 em, and a line
/// is 1.164 em high. A little more, so that the last digit keeps clear of the icon.
constexpr float kDigitShareOfLine = 0.56f;

/// Widens the coin counter's pill to the left as the balance outgrows it, so a large balance never runs over the
/// coin icon; it never gets narrower than at rest.
class CoinBarFit : public engine::Component {
public:
    engine::RectTransform* bar = nullptr;
    engine::Text* count = nullptr;

    /// Fits the pill to the number shown this frame.
    void LateUpdate() override {
        if (!bar || !count) return;
        const float digits = static_cast<float>(count->text().size());
        const float number = digits * kDigitShareOfLine * count->fontSize();
        const float width = std::max(kCoinBarSize.x, kCoinBarIconSide + number + kCoinBarRightInset);
        if (bar->sizeDelta().x != width) bar->SetSizeDelta({width, bar->sizeDelta().y});
    }
};

/// A tap handler that calls a UIManager operation while the manager lives.
std::function<void()> Call(UIManager& manager, void (UIManager::*handler)()) {
    return [target = engine::Ref<UIManager>(manager), handler] {
        if (UIManager* m = target.get()) (m->*handler)();
    };
}

/// Tells the setup camera's framing that the field must not show under `object` while it is shown.
void MarkCover(engine::GameObject& object) { object.AddComponent<FramingArea>().role = FramingArea::Role::Cover; }

/// A plain group spanning its parent: shown and hidden as one.
engine::GameObject& AddGroup(engine::Scene& scene, engine::Transform& parent, const char* name) {
    return AddRect(scene, parent, name, Stretched());
}

/// A big rounded button with a centred caption.
engine::Button& AddCaptionButton(engine::Scene& scene, engine::Transform& parent, const char* name, const Box& box,
                                 glm::vec4 color, const char* caption, std::function<void()> onClick) {
    engine::Button& button = AddButton(scene, parent, name, box, color, style::kPillRadius, std::move(onClick));
    AddText(scene, button.transform(), "Label", Stretched(), caption, style::kButtonFont, style::kWhite);
    return button;
}

/// The top of the screen, always shown: the level number and the coin counter.
void AddHud(engine::Scene& scene, engine::Transform& safe, ScreenObjects& out) {
    engine::GameObject& hud = AddGroup(scene, safe, "Hud");
    hud.AddComponent<engine::Canvas>().SetSortOrder(style::kTopBarSortOrder);
    // The level at the top left and the coins at the top right leave room between them on the narrowest phones.
    engine::Image& levelBadge = AddPanel(scene, hud.transform(), "LevelBadge",
                                         Pinned({0.0f, 1.0f}, {0.0f, -10.0f}, {340.0f, 110.0f}),
                                         style::kHudBackground, 55.0f, false);
    out.LevelNumber = &AddText(scene, levelBadge.transform(), "LevelNumber", Stretched(), "Level 1",
                               style::kCounterFont, style::kWhite);
    out.LevelBadge = &levelBadge;
    MarkCover(levelBadge.gameObject());

    engine::Image& coinBar = AddPanel(scene, hud.transform(), "CoinBar",
                                      Pinned({1.0f, 1.0f}, {0.0f, -10.0f}, kCoinBarSize), style::kHudBackground,
                                      55.0f, false);
    out.CoinBar = &coinBar;
    MarkCover(coinBar.gameObject());
    AddIcon(scene, coinBar.transform(), "CoinIcon", Pinned({0.0f, 0.5f}, {14.0f, 0.0f}, {76.0f, 76.0f}), "coin",
            style::kGold);
    out.CoinTextMesh = &AddText(scene, coinBar.transform(), "CoinTextMesh",
                                Stretched({kCoinBarIconSide, 0.0f}, {kCoinBarRightInset, 0.0f}), "0", style::kPriceFont,
                                style::kWhite, engine::TextAlignment::MiddleRight);
    auto& fit = coinBar.gameObject().AddComponent<CoinBarFit>();
    fit.bar = coinBar.gameObject().GetComponent<engine::RectTransform>();
    fit.count = out.CoinTextMesh;
}

/// The main menu: the start button at the bottom, the settings gear under the coin counter.
void AddMainMenu(engine::Scene& scene, engine::Transform& safe, UIManager& manager, ScreenObjects& out) {
    engine::GameObject& menu = AddGroup(scene, safe, "MainMenuPanel");
    out.MainMenuPanel = &menu;
    out.StartButton = &AddCaptionButton(scene, menu.transform(), "StartButton",
                                        Pinned({0.5f, 0.0f}, {0.0f, 20.0f}, style::kPrimaryButton), style::kGo, "Start",
                                        Call(manager, &UIManager::StartLevel));
    MarkCover(out.StartButton->gameObject());
    out.StartCaption = out.StartButton->gameObject().GetComponentInChildren<engine::Text>();
    out.SettingsButton = &AddButton(scene, menu.transform(), "SettingsButton",
                                    Pinned({1.0f, 1.0f}, {0.0f, -140.0f}, style::kRoundButton), style::kHudBackground,
                                    style::kButtonRadius, nullptr);
    MarkCover(out.SettingsButton->gameObject());
    AddIcon(scene, out.SettingsButton->transform(), "Icon", Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f}),
            "gear", style::kWhite);
}

/// A tap handler that calls a Shop operation while the shop lives.
std::function<void()> Call(Shop& shop, void (Shop::*handler)()) {
    return [target = engine::Ref<Shop>(shop), handler] {
        if (Shop* s = target.get()) (s->*handler)();
    };
}

/// One card of the shop, `low` … `high` of the shop bar: an opaque backing, and over it the white buy button
/// (its alpha shows whether the balance pays, so a dimmed card shows the backing through) with its icon, caption
/// and price label, and the veil that dims a card the field refuses. The card presses and shakes as one.
struct ShopCard {
    engine::GameObject* card = nullptr;
    engine::Button* button = nullptr;
    engine::Text* price = nullptr;
    engine::GameObject* veil = nullptr;
};

ShopCard AddShopCard(engine::Scene& scene, engine::Transform& bar, const char* name, glm::vec2 low, glm::vec2 high,
                     const char* icon, const char* caption, const char* priceName) {
    engine::GameObject& card = AddRect(scene, bar, std::string(name) + "Card", Region(low, high));
    AddPanel(scene, card.transform(), "Backing", Stretched(), style::kShopCardBacking, style::kButtonRadius, false);
    ShopCard out;
    out.card = &card;
    out.button = &AddButton(scene, card.transform(), name, Stretched(), style::kWhite, style::kButtonRadius, nullptr);
    out.button->SetPressTarget(&card);
    engine::Transform& t = out.button->transform();
    // The veil dims like the half-transparent card over its backing, under the icon and labels.
    engine::Image& veil = AddPanel(scene, t, "FullVeil", Stretched(),
                                   glm::vec4(glm::vec3(style::kShopCardBacking), 1.0f - style::kDimmedCardAlpha),
                                   style::kButtonRadius, false);
    out.veil = &veil.gameObject();
    out.veil->SetActive(false);
    AddIcon(scene, t, "Icon", Pinned({0.0f, 0.5f}, {20.0f, 0.0f}, {110.0f, 110.0f}), icon, style::kPlayerBlue);
    // Caption over price, in the part of the card right of the icon.
    engine::GameObject& labels = AddRect(scene, t, "Labels", Stretched({140.0f, 20.0f}, {16.0f, 20.0f}));
    AddText(scene, labels.transform(), "Caption", Region({0.0f, 0.55f}, {1.0f, 1.0f}), caption, style::kCaptionFont,
            style::kInk);
    out.price = &AddText(scene, labels.transform(), priceName, Region({0.0f, 0.0f}, {1.0f, 0.55f}), "",
                         style::kPriceFont, style::kPriceGreen);
    return out;
}

/// The setup screen: the two buy cards above the start button, and the shop that sells through them.
void AddShop(engine::Scene& scene, engine::Transform& safe, engine::Transform& managers, SharedData& shared,
             ScreenObjects& out) {
    engine::GameObject& group = AddGroup(scene, safe, "PreGame");
    out.PreGame = &group;
    // Above the start button; the two cards share the width, so narrow phones keep both whole.
    engine::GameObject& bar = AddRect(scene, group.transform(), "ShopBar", Across(0.0f, 230.0f, style::kShopHeight));
    MarkCover(bar);
    const ShopCard archer = AddShopCard(scene, bar.transform(), "BuyArcherButton", {0.0f, 0.0f}, {0.48f, 1.0f},
                                        "archer", "Archer", "ArcherCostText");
    const ShopCard trampoline = AddShopCard(scene, bar.transform(), "BuyTrampolineButton", {0.52f, 0.0f},
                                            {1.0f, 1.0f}, "trampoline", "Trampoline", "TrampolineCostText");
    out.BuyArcherButton = archer.button;
    out.ArcherCostText = archer.price;
    out.BuyTrampolineButton = trampoline.button;
    out.TrampolineCostText = trampoline.price;

    // On an always-active object: its purchase answers must run on while the screen changes.
    Shop& shop = scene.CreateGameObject("Shop", &managers).AddComponent<Shop>();
    out.shop = &shop;
    shop.BuyArcherButton = archer.button->gameObject().GetComponent<engine::Image>();
    shop.BuyTrampolineButton = trampoline.button->gameObject().GetComponent<engine::Image>();
    shop.ArcherCostText = archer.price;
    shop.TrampolineCostText = trampoline.price;
    shop.ArcherCard = archer.card;
    shop.TrampolineCard = trampoline.card;
    shop.ArcherFullVeil = archer.veil;
    shop.TrampolineFullVeil = trampoline.veil;
    shop.PriceColor = style::kPriceGreen;
    shop.DimmedPriceColor = style::kDimmedPrice;
    shop.Coin = &shared.Coin;
    shop.ArcherLevel = &shared.ArcherLevel;
    shop.TrampolineLevel = &shared.TrampolineLevel;
    shop.TrampolineAmount = &shared.TrampolineAmount;
    shop.Prices = &shared.Prices;
    archer.button->onClick = Call(shop, &Shop::BuyArcher);
    trampoline.button->onClick = Call(shop, &Shop::BuyTrampoline);
}

/// One side's army counter: a coloured badge with an archer icon and the number.
engine::Text& AddArmyCounter(engine::Scene& scene, engine::Transform& parent, const char* badgeName,
                             const char* textName, float anchorX, glm::vec4 color) {
    engine::Image& badge = AddPanel(scene, parent, badgeName, Pinned({anchorX, 0.5f}, {0.0f, 0.0f}, {220.0f, 110.0f}),
                                    color, 30.0f, false);
    AddIcon(scene, badge.transform(), "Icon", Pinned({0.0f, 0.5f}, {14.0f, 0.0f}, {76.0f, 76.0f}), "archer",
            style::kWhite);
    return AddText(scene, badge.transform(), textName, Stretched({90.0f, 0.0f}, {10.0f, 0.0f}), "",
                   style::kCounterFont, style::kWhite);
}

/// The battle screen: both army counters under the level number, and the turn label below them.
void AddBattleHud(engine::Scene& scene, engine::Transform& safe, ScreenObjects& out) {
    engine::GameObject& battle = AddGroup(scene, safe, "InGame");
    out.InGame = &battle;
    // First, so the counters and the turn label draw over a label that reaches them.
    engine::GameObject& hits = AddGroup(scene, battle.transform(), "HitLabels");
    HitFeedback& feedback = hits.AddComponent<HitFeedback>();
    feedback.headBacking = style::kHeadshotBacking;
    feedback.hitBacking = style::kLabelBacking;
    for (std::size_t i = 0; i < feedback.labels.size(); ++i) {
        // Placed by the feedback every frame: a centred pivot at the screen point over the hit.
        const Box box{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 110.0f}};
        engine::Image& backing = AddPanel(scene, hits.transform(), "HitLabel" + std::to_string(i), box,
                                          style::kLabelBacking, 55.0f, false);
        engine::Text& label = backing.gameObject().AddComponent<engine::Text>();
        label.SetColor(style::kWhite);
        feedback.labels[i] = &label;
        out.HitLabels.push_back(&label);
        backing.gameObject().SetActive(false);
    }
    engine::GameObject& counters = AddRect(scene, battle.transform(), "ArmyCounters",
                                           Pinned({0.5f, 1.0f}, {0.0f, -150.0f}, {620.0f, 110.0f}));
    out.ArmyCounters = &counters;
    feedback.keepBelow = counters.GetComponent<engine::RectTransform>();
    out.PlayerAmountText = &AddArmyCounter(scene, counters.transform(), "PlayerBadge", "PlayerAmountText", 0.0f,
                                           style::kPlayerBadge);
    engine::Image& versus = AddPanel(scene, counters.transform(), "VersusBacking",
                                     Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 90.0f}), style::kLabelBacking, 45.0f,
                                     false);
    out.Versus = &AddText(scene, versus.transform(), "Versus", Stretched(), "VS", style::kCaptionFont, style::kWhite);
    out.EnemyAmountText = &AddArmyCounter(scene, counters.transform(), "EnemyBadge", "EnemyAmountText", 1.0f,
                                          style::kEnemyBadge);

    // A dark pill behind the label, shown with it: yellow letters on the open sky read at 1 : 1.
    engine::Image& turnBacking = AddPanel(scene, battle.transform(), "TurnText",
                                          Pinned({0.5f, 1.0f}, {0.0f, -290.0f}, {560.0f, 130.0f}), style::kLabelBacking,
                                          65.0f, false);
    out.TurnTextMesh = &turnBacking.gameObject().AddComponent<engine::Text>();
    out.TurnTextMesh->SetFontSize(style::kTurnFont * 0.85f);
    out.TurnTextMesh->SetColor(style::kVictory);
    out.TurnText = &out.TurnTextMesh->gameObject();
    out.TurnText->SetActive(false);
    battle.SetActive(false);
}

/// A level-end panel over the whole screen: a dimmed backdrop and a card with the title, the coins earned and
/// a continue button. Returns the panel; `earned` and `continueButton` receive its label and button.
engine::GameObject& AddEndPanel(engine::Scene& scene, engine::Transform& root, const char* name, const char* title,
                                glm::vec4 titleColor, const char* earnedName, const char* continueName,
                                UIManager& manager, engine::Text*& titleText, engine::Text*& earned,
                                engine::Button*& continueButton) {
    engine::GameObject& panel = AddRect(scene, root, name, Stretched());
    panel.AddComponent<engine::Canvas>().SetSortOrder(style::kEndPanelSortOrder);
    AddPanel(scene, panel.transform(), "Backdrop", Stretched(), style::kBackdrop, 0.0f);
    engine::Image& card = AddPanel(scene, panel.transform(), "Card", Across(0.5f, 0.0f, 860.0f, kCardInset),
                                   style::kCard, style::kCardRadius);
    engine::Transform& c = card.transform();
    titleText = &AddText(scene, c, "Title", Across(1.0f, -70.0f, 150.0f, 40.0f), title, style::kTitleFont, titleColor);
    titleText->gameObject().AddComponent<engine::Canvas>().SetSortOrder(style::kEndTitleSortOrder);
    engine::GameObject& reward = AddRect(scene, c, "Reward", Pinned({0.5f, 0.5f}, {0.0f, kRewardY}, {kRewardWidth, 160.0f}));
    AddIcon(scene, reward.transform(), "CoinIcon", Pinned({0.0f, 0.5f}, {0.0f, 0.0f}, {130.0f, 130.0f}), "coin",
            style::kGold);
    earned = &AddText(scene, reward.transform(), earnedName, Stretched({160.0f, 0.0f}, {0.0f, 0.0f}), "",
                      style::kTitleFont * 0.9f, style::kWhite, engine::TextAlignment::MiddleLeft);
    continueButton = &AddCaptionButton(scene, c, continueName, Pinned({0.5f, 0.0f}, {0.0f, 70.0f}, style::kPrimaryButton),
                                       style::kGo, "Continue", Call(manager, &UIManager::LevelEndContinue));
    panel.SetActive(false);
    return panel;
}

/// Where the win coins start: on the win card's coin icon, drawn above the panels.
void AddCoinContainer(engine::Scene& scene, engine::Transform& root, ScreenObjects& out) {
    // On the reward row's coin icon: the row is centred on the card, which is centred on the screen.
    engine::GameObject& container = AddRect(scene, root, "CoinContainer",
                                            Pinned({0.5f, 0.5f}, {(130.0f - kRewardWidth) * 0.5f, kRewardY}, {130.0f, 130.0f}));
    container.AddComponent<engine::Canvas>().SetSortOrder(style::kFlyingCoinSortOrder);
    out.CoinContainer = container.GetComponent<engine::RectTransform>();
}

void WireUIManager(UIManager& manager, SharedData& shared, const ScreenObjects& out) {
    manager.MainMenuPanel = out.MainMenuPanel;
    manager.WinPanel = out.WinPanel;
    manager.LosePanel = out.LosePanel;
    manager.StartButton = &out.StartButton->gameObject();
    manager.ContinueButton = &out.ContinueButton->gameObject();
    manager.CoinPrefab = MakeCoinTemplate();
    manager.CoinContainer = out.CoinContainer;
    manager.WinTitle = out.WinTitle->gameObject().GetComponent<engine::RectTransform>();
    manager.WinEarnedCoin = out.WinEarnedCoin;
    manager.LoseEarnedCoin = out.LoseEarnedCoin;
    manager.LevelNumber = out.LevelNumber;
    manager.CoinTextMesh = out.CoinTextMesh;
    manager.TurnTextMesh = out.TurnTextMesh;
    manager.TurnBacking = out.TurnText->GetComponent<engine::Image>();
    manager.PlayerAmountText = out.PlayerAmountText;
    manager.EnemyAmountText = out.EnemyAmountText;
    manager.PreGame = out.PreGame;
    manager.InGame = out.InGame;
    manager.EndGame = out.EndGame;
    manager.Coin = &shared.Coin;
    manager.ArcherLevel = &shared.ArcherLevel;
    manager.Prices = &shared.Prices;
}

}  // namespace

ScreenObjects BuildScreens(engine::Scene& scene, engine::Transform* parent, SharedData& shared) {
    ScreenObjects out;
    engine::GameObject& root = scene.CreateGameObject("ScreenCanvas", parent);
    out.root = &root;
    out.canvas = &root.AddComponent<engine::Canvas>();
    engine::Transform& r = root.transform();

    // The managers sit on their own always-active objects: the settings manager must hear every switch tap, and
    // the screen controller's timed routines must outlive any panel it hides.
    out.ui = &scene.CreateGameObject("EventSystem", &r).AddComponent<engine::UISystem>();
    // Every tap answers with a click, on a source of its own: a level's start stops the effects, never the click.
    // Never destroyed, like the clip: a tap may come from a scene that outlives this one.
    static engine::AudioSource* const taps = new engine::AudioSource("Interface");
    out.ui->onTap = [](engine::Button&) { taps->PlayOneShot(Sounds::Tap()); };
    UIManager& manager = scene.CreateGameObject("UIManager", &r).AddComponent<UIManager>();
    out.uiManager = &manager;
    SettingsManager& settings = scene.CreateGameObject("SettingsManager", &r).AddComponent<SettingsManager>();
    out.settingsManager = &settings;

    // Draw order is sibling order: the HUD first, the end panels, the flying coins and the settings on top.
    engine::GameObject& safe = AddRect(scene, r, "SafeArea",
                                       Stretched({style::kSafeSide, style::kSafeBottom}, {style::kSafeSide, style::kSafeTop}));
    engine::Transform& s = safe.transform();
    // The setup camera frames the army inside the safe area, clear of the covers marked below it.
    safe.AddComponent<FramingArea>().role = FramingArea::Role::Usable;
    AddShop(scene, s, r, shared, out);
    AddBattleHud(scene, s, out);
    AddHud(scene, s, out);
    AddMainMenu(scene, s, manager, out);
    out.EndGame = &AddGroup(scene, r, "EndGame");
    out.EndGame->SetActive(false);
    out.WinPanel = &AddEndPanel(scene, r, "WinPanel", "Victory!", style::kVictory, "WinEarnedCoin", "ContinueButton",
                                manager, out.WinTitle, out.WinEarnedCoin, out.ContinueButton);
    out.LosePanel = &AddEndPanel(scene, r, "LosePanel", "Defeat", style::kDefeat, "LoseEarnedCoin",
                                 "LoseContinueButton", manager, out.LoseTitle, out.LoseEarnedCoin, out.LoseContinueButton);
    out.ContinueCaption = out.ContinueButton->gameObject().GetComponentInChildren<engine::Text>(true);
    out.LoseContinueCaption = out.LoseContinueButton->gameObject().GetComponentInChildren<engine::Text>(true);
    AddCoinContainer(scene, r, out);

    const SettingsPanelParts settingsPanel = BuildSettingsPanel(scene, r);
    out.SettingsPanel = settingsPanel.panel;
    out.SettingsBackdrop = settingsPanel.backdrop;
    out.SettingsCloseButton = settingsPanel.close;
    out.SoundSwitch = settingsPanel.sound;
    out.VibrationSwitch = settingsPanel.vibration;
    out.SettingsButton->onClick = [panel = engine::Ref<engine::GameObject>(settingsPanel.panel)] {
        if (panel) panel->SetActive(true);
    };
    settings.SoundSwitch = settingsPanel.sound;
    settings.VibrationSwitch = settingsPanel.vibration;

    WireUIManager(manager, shared, out);
    return out;
}

engine::Template MakeScreensTemplate(SharedData& shared, ScreenObjects* out) {
    return [&shared, out](engine::Scene& scene) -> engine::GameObject& {
        ScreenObjects built = BuildScreens(scene, nullptr, shared);
        if (out) *out = built;
        return *built.root;
    };
}
