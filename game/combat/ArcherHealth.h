#pragma once

namespace engine {
class GameObject;
class Image;
class Scene;
class TextMesh;
}  // namespace engine

/// What Player and Enemy do alike with their health and its display; each keeps its own fields and names.
namespace ArcherHealth {

/// Seconds between a death and the archer's return to its pool.
inline constexpr float RETURN_TO_POOL_SECONDS = 2.2f;

/// One and a half times the damage, in single precision, rounded to the nearest integer with halves to even
/// (15 → 22, 25 → 38) under the default rounding mode.
int HeadDamage(int damage);

/// At activation: a full bar at once, the bar's canvas shown, the headshot label red and fully transparent.
void ResetDisplay(engine::Image* healthBar, engine::GameObject* healthBarCanvas, engine::TextMesh* headshotText);

/// A head hit: the label turns opaque red and fades out over 2.25 s after 0.75 s; earlier fades go on.
void FlashHeadshot(engine::Scene& scene, engine::TextMesh* headshotText);

/// Tweens the bar's fill to health ÷ maximum (clamped to 0 … 1) over 0.5 s; with no maximum the bar reads empty.
void ShowHealth(engine::Scene& scene, engine::Image* healthBar, int health, int maxHealth);

}  // namespace ArcherHealth
