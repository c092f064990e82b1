#include "game/combat/FollowedBowOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerBow.h"
#include "game/core/BusSystem.h"

namespace {

// Weights of the three reasons, each outweighing every lower one put together.
constexpr float kEnemyInLane = 1000.0f;
constexpr float kInAimLane = 100.0f;
// Per metre behind the front row: a row is 3.5 m, five rows stay well below the lane weights.
constexpr float kPerMetreBehind = 1.0f;

}  // namespace

void FollowedBowOrder::OnEnable() {
    subscriptions.Add(BusSystem::OnPlayersTakeAim, this, &FollowedBowOrder::OrderBows);
}

void FollowedBowOrder::CollectBows() {
    bows.clear();
    if (!playersParent) return;
    for (engine::Transform* trampoline : playersParent->children()) {
        const int n = trampoline->childCount();
        engine::Transform* archer = n > 0 ? trampoline->GetChild(n - 1) : nullptr;
        if (!archer || !archer->gameObject().CompareTag("Player") || !archer->gameObject().activeInHierarchy()) continue;
        PlayerBow* bow = archer->gameObject().GetComponentInChildren<PlayerBow>();
        if (bow && bow->isLive()) bows.push_back(bow);
    }
}

void FollowedBowOrder::CollectEnemies() {
    enemies.clear();
    if (!enemysParent) return;
    for (engine::Transform* enemy : enemysParent->children()) {
        if (!enemy->gameObject().activeInHierarchy()) continue;
        const Enemy* archer = enemy->gameObject().GetComponent<Enemy>();
        if (archer && archer->Health() <= 0) continue;  // falling: the arrow would pass through the ragdoll
        enemies.push_back(enemy->position());
    }
}

float FollowedBowOrder::Promise(glm::vec3 bow, float frontX) const {
    float promise = 0.0f;
    const bool enemyInLane = std::any_of(enemies.begin(), enemies.end(),
                                         [&](glm::vec3 enemy) { return std::fabs(enemy.z - bow.z) < laneHalfWidth; });
    if (enemyInLane) promise += kEnemyInLane;
    if (std::fabs(bow.z - aimLaneZ) < laneHalfWidth) promise += kInAimLane;
    promise -= kPerMetreBehind * std::max(0.0f, frontX - bow.x);
    return promise;
}

void FollowedBowOrder::OrderBows() {
    CollectBows();
    if (bows.size() < 2) return;
    CollectEnemies();
    float frontX = -std::numeric_limits<float>::infinity();
    for (const PlayerBow* bow : bows) frontX = std::max(frontX, bow->transform().position().x);
    // Least promising first: each goes to the back in turn, so the most promising ends up last. A stable sort keeps
    // equals in trampoline order.
    std::stable_sort(bows.begin(), bows.end(), [&](const PlayerBow* a, const PlayerBow* b) {
        return Promise(a->transform().position(), frontX) < Promise(b->transform().position(), frontX);
    });
    for (PlayerBow* bow : bows) bow->HearShotLast();
}
