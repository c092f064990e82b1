/*
 * Stateless helpers for an archer's health display: the caller owns the numbers and passes them in
 * with the widgets. ResetDisplay sets the starting look directly, while ShowHealth and
 * FlashHeadshot start tweens on the scene's TweenManager. A null widget is skipped.
 */
#include "game/combat/ArcherHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"

namespace ArcherHealth {

namespace {
constexpr float HEALTH_BAR_SECONDS = 0.5f;
constexpr float HEADSHOT_FADE_DELAY = 0.75f;
constexpr float HEADSHOT_FADE_SECONDS = 2.25f;
}  // namespace

int HeadDamage(int damage) { return static_cast<int>(std::nearbyint(static_cast<float>(damage) * 1.5f)); }

void ResetDisplay(engine::Image* healthBar, engine::GameObject* healthBarCanvas, engine::TextMesh* headshotText) {
    if (healthBar) healthBar->SetFillAmount(1.0f);
    if (healthBarCanvas) healthBarCanvas->SetActive(true);
    if (headshotText) headshotText->SetColor({1.0f, 0.0f, 0.0f, 0.0f});
}

void FlashHeadshot(engine::Scene& scene, engine::TextMesh* headshotText) {
    if (!headshotText) return;
    headshotText->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    // The delay holds the label opaque first, so it is fully transparent 0.75 + 2.25 = 3 seconds
    // after the hit.
    engine::TweenFade(engine::TweenManager::Of(scene), *headshotText, 0.0f, HEADSHOT_FADE_SECONDS)
        .SetDelay(HEADSHOT_FADE_DELAY);
}

void ShowHealth(engine::Scene& scene, engine::Image* healthBar, int health, int maxHealth) {
    if (!healthBar) return;
    // An archer without a health entry has no maximum: its bar reads empty rather than dividing by zero.
    const float share = maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
    // Health may arrive below zero after a fatal hit: 30 of 40 gives 0.75, while -10 of 40 gives
    // -0.25, clamped to 0.
    engine::TweenFillAmount(engine::TweenManager::Of(scene), *healthBar, std::clamp(share, 0.0f, 1.0f),
                            HEALTH_BAR_SECONDS);
}

}  // namespace ArcherHealth
