#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Subscriptions.h"
#include "game/core/GameTypes.h"
#include "game/setup/PlayerRank.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine
struct IntVariable;

/// The rank of an enemy archer: keeps it and rebuilds bow, armour, helmet, helmet colour and arrow damage from it
/// on every rank change, like the player's, without a label and without the player's Rank11 bow.
class EnemyRank : public engine::Component {
public:
    /// Damage of this archer's arrows, set by every rank change from `rankArrowDamages`.
    int ArrowDamage = 0;
    /// The archer's rank; set before the archer is activated.
    ::EnemyRankType EnemyRankType = ::EnemyRankType::Rank1;
    /// Damage per rank, entry i for rank value i (14 entries).
    std::vector<IntVariable*> rankArrowDamages;
    /// Bow models, entries 0 to 6 used (5 never shows).
    std::vector<engine::GameObject*> bows;
    /// Armour pieces, entries 0 to 7 used.
    std::vector<engine::GameObject*> armors;
    /// Helmet models, entries 0 to 4 used; each carries its own mesh renderer.
    std::vector<engine::GameObject*> helmets;
    /// Helmet materials, entries 0 to 9 used, rising with rank.
    std::vector<engine::Material*> helmetColors;

    /// Subscribes and asks every active enemy archer (this one too) to rebuild.
    void OnEnable() override;
    /// Back to Rank1 with no armour, so the next activation starts bare; leaves the bus.
    void OnDisable() override;

    /// Rebuilds damage and gear from `EnemyRankType`.
    void EnemyRankChange();
    /// Shows gear `stuffValue` of a kind: a bow or a helmet replaces the others, an armour piece is added.
    void ChangeArcherStuff(ArcherStuffType stuffType, int stuffValue);
    /// Gives the mesh renderer on a helmet object helmet material `colorValue`.
    void ChangeHelmetColor(engine::GameObject* helmet, int colorValue);

private:
    void ApplyStep(const RankGearStep& step, int stepIndex);
    engine::Subscriptions subscriptions;
};
