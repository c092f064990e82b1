#pragma once
// The look of the screens: colours, type sizes and the safe margins of a portrait phone, in canvas units of the
// 1080 × 1920 reference layout. One place, so every panel reads alike.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace screens::style {

// --- safe margins: clear of the status bar and notch at the top, the gesture bar at the bottom ---
inline constexpr float kSafeTop = 110.0f;
inline constexpr float kSafeBottom = 80.0f;
inline constexpr float kSafeSide = 48.0f;

// --- type sizes (line height) ---
inline constexpr float kTitleFont = 120.0f;
inline constexpr float kHeadingFont = 84.0f;
inline constexpr float kTurnFont = 96.0f;
inline constexpr float kButtonFont = 76.0f;
inline constexpr float kCounterFont = 64.0f;
inline constexpr float kPriceFont = 60.0f;
inline constexpr float kCaptionFont = 48.0f;

// --- sizes ---
/// Smallest side of anything tappable: a comfortable thumb target on a phone.
inline constexpr float kMinTouchTarget = 110.0f;
inline constexpr glm::vec2 kPrimaryButton{600.0f, 170.0f};
inline constexpr float kShopHeight = 230.0f;
inline constexpr glm::vec2 kRoundButton{kMinTouchTarget, kMinTouchTarget};
inline constexpr float kPillRadius = 85.0f;
inline constexpr float kCardRadius = 60.0f;
inline constexpr float kButtonRadius = 40.0f;
inline constexpr float kCoinSize = 96.0f;

// --- colours (r, g, b, a in 0 … 1) ---
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.12f, 0.14f, 0.22f, 1.0f};
// Dark enough under white captions for 5 : 1.
inline constexpr glm::vec4 kGo{0.09f, 0.48f, 0.20f, 1.0f};
inline constexpr glm::vec4 kPriceGreen{0.10f, 0.52f, 0.22f, 1.0f};
inline constexpr glm::vec4 kPlayerBlue{0.20f, 0.46f, 0.95f, 1.0f};
inline constexpr glm::vec4 kEnemyRed{0.90f, 0.26f, 0.26f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.16f, 1.0f};
inline constexpr glm::vec4 kHudBackground{0.08f, 0.10f, 0.18f, 0.60f};
/// Behind a label that stands on the open field (the turn label, "VS", the hit labels): opaque enough that light
/// letters keep 4.5 : 1 over the brightest sky.
inline constexpr glm::vec4 kLabelBacking{0.06f, 0.08f, 0.14f, 0.85f};
/// The army counters' badges: each side's colour, dark enough under white numbers for 4.5 : 1.
inline constexpr glm::vec4 kPlayerBadge{0.13f, 0.35f, 0.80f, 1.0f};
inline constexpr glm::vec4 kEnemyBadge{0.74f, 0.14f, 0.14f, 1.0f};
/// The headshot label's backing: blood red under white letters (6 : 1).
inline constexpr glm::vec4 kHeadshotBacking{0.70f, 0.06f, 0.08f, 0.95f};
inline constexpr glm::vec4 kCard{0.13f, 0.16f, 0.27f, 0.97f};
inline constexpr glm::vec4 kSwitchBackground{0.22f, 0.27f, 0.40f, 1.0f};
/// Behind a shop card: a dimmed card (white at kDimmedCardAlpha over it) reads as grey, whatever the field shows.
inline constexpr glm::vec4 kShopCardBacking{0.42f, 0.45f, 0.52f, 1.0f};
/// The alpha of a shop card the balance cannot pay.
inline constexpr float kDimmedCardAlpha = 0.5f;
/// A price on a dimmed card: slate, 5.5 : 1 on the grey of a dimmed card.
inline constexpr glm::vec4 kDimmedPrice{0.20f, 0.24f, 0.32f, 1.0f};
inline constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.60f};
inline constexpr glm::vec4 kVictory{1.0f, 0.84f, 0.30f, 1.0f};
inline constexpr glm::vec4 kDefeat{0.98f, 0.52f, 0.47f, 1.0f};

// --- draw order: above the level's own overlays (the tutorial hints draw at 10) ---
inline constexpr int kEndPanelSortOrder = 20;
/// The top bar stays above the end panels' backdrop: the coins of a win count up in it.
inline constexpr int kTopBarSortOrder = 22;
inline constexpr int kFlyingCoinSortOrder = 25;
/// The end panels' titles stay above the flying coins.
inline constexpr int kEndTitleSortOrder = 26;
inline constexpr int kSettingsSortOrder = 30;

}  // namespace screens::style
