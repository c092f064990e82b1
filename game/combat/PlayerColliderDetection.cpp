/*
 * Sets up the shared archer hit zone with the player's three tags.
 */
#include "game/combat/PlayerColliderDetection.h"

namespace {
constexpr HitZoneTags PLAYER_ZONES{"EnemyArrow", "PlayerHead", "PlayerBody"};
}  // namespace

PlayerColliderDetection::PlayerColliderDetection() : ArcherHitZone(PLAYER_ZONES) {}
