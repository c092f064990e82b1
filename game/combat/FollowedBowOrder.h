#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}
class PlayerBow;

/// Orders the player's bows on the bus so that the arrow camera films the arrow most likely to hit. The camera
/// follows the arrow of the bow whose shot handler runs last; at every aim (OnPlayersTakeAim, before the release)
/// this moves the bows' shot handlers to the back of the list from the least to the most promising, so the last
/// one is, in this order of importance: the bow with a standing enemy in its own lane, the bow in the lane the
/// dotted arc is drawn in, the bow nearest the front row. Ties keep the trampolines' order.
class FollowedBowOrder : public engine::Component {
public:
    /// Parent of the trampolines; an archer stands on each as its last child.
    engine::Transform* playersParent = nullptr;
    /// Parent of the enemy archers on the field.
    engine::Transform* enemysParent = nullptr;
    /// World z of the lane the dotted arc is drawn in, metres.
    float aimLaneZ = 0.0f;
    /// Half a lane's width, metres: an enemy this close to a bow's z stands in its lane.
    float laneHalfWidth = 1.75f;

    /// Listens to the player's aim.
    void OnEnable() override;

    /// Handler of OnPlayersTakeAim: puts the most promising bow's shot handler last.
    void OrderBows();

    /// How promising the bow at world position `bow` is (higher hits more likely), given the standing enemies' world
    /// positions. `frontX` is the front row's world x.
    float Promise(glm::vec3 bow, float frontX) const;

private:
    /// The live bows of the archers standing on the trampolines, in trampoline order.
    void CollectBows();
    /// The world positions of the enemies still standing.
    void CollectEnemies();

    std::vector<PlayerBow*> bows;
    std::vector<glm::vec3> enemies;
};
