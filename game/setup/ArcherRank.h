#pragma once
#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine
struct IntVariable;
class ArcherStature;

/// The kinds of gear a rank change swaps: one bow, armour pieces that add up, one helmet.
enum class ArcherStuffType { Bow = 0, Armor = 1, Helmet = 2 };

/// What one rank step puts on an archer; -1 leaves that kind of gear as it is. Every rank applies the steps from
/// Rank1 up to its own, so an archer wears the sum of its steps: bows and helmets replace each other, armour adds up.
struct RankGearStep {
    /// Bow shown, for the player's archers.
    int bow = -1;
    /// Whether the enemy's archers take this step's bow too (the enemy never gets the player's Rank11 bow).
    bool enemyTakesBow = true;
    /// Armour pieces shown, in this order.
    std::array<int, 2> armors{-1, -1};
    /// Helmet shown.
    int helmet = -1;
    /// The helmet that gets a new material, and that material's index into the helmet materials.
    int coloredHelmet = -1;
    int helmetMaterial = -1;
};

/// The fourteen rank steps, Rank1 first, shared by the player's and the enemy's archers.
inline constexpr std::array<RankGearStep, RANK_COUNT> RANK_GEAR_STEPS = {{
    {0, true, {-1, -1}, 0, 0, 0},   // Rank1
    {-1, true, {0, -1}, 1, 1, 1},   // Rank2
    {1, true, {-1, -1}, 2, 2, 2},   // Rank3
    {-1, true, {1, -1}, 3, 3, 3},   // Rank4
    {2, true, {-1, -1}, 4, 4, 4},   // Rank5
    {-1, true, {2, -1}, -1, 4, 5},  // Rank6
    {3, true, {-1, -1}, -1, 4, 6},  // Rank7
    {-1, true, {3, 4}, -1, 4, 7},   // Rank8
    {4, true, {-1, -1}, -1, 4, 8},  // Rank9
    {-1, true, {-1, -1}, -1, 4, 9}, // Rank10
    {5, false, {-1, -1}, -1, -1, -1},  // Rank11
    {-1, true, {5, -1}, -1, -1, -1},   // Rank12
    {6, true, {-1, -1}, -1, -1, -1},   // Rank13
    {-1, true, {6, 7}, -1, -1, -1},    // Rank14
}};

/// The rank core both sides share: on every rank change it rebuilds the archer's bow, armour, helmet and helmet
/// colour and its arrow damage by applying the rank steps from Rank1 up to the archer's rank. Template lists shorter
/// than the table asks for leave that piece of gear out. PlayerRank and EnemyRank keep the rank itself and say
/// which bows the side takes and how it finds a helmet's renderer.
class ArcherRank : public engine::Component {
public:
    /// Damage of this archer's arrows, set by every rank change from `rankArrowDamages`.
    int ArrowDamage = 0;
    /// Damage per rank, entry i for rank value i (14 entries).
    std::vector<IntVariable*> rankArrowDamages;
    /// Bow models, entries 0 to 6 used.
    std::vector<engine::GameObject*> bows;
    /// Armour pieces, entries 0 to 7 used.
    std::vector<engine::GameObject*> armors;
    /// Helmet models, entries 0 to 4 used.
    std::vector<engine::GameObject*> helmets;
    /// Helmet materials, entries 0 to 9 used, rising with rank.
    std::vector<engine::Material*> helmetColors;
    /// The body's size and rank regalia, set with the gear on every rank change; none leaves the body as built.
    ArcherStature* stature = nullptr;

    /// Shows gear `stuffValue` of a kind: a bow or a helmet replaces the others, an armour piece is added.
    void ChangeArcherStuff(ArcherStuffType stuffType, int stuffValue);

    /// Entry `index` of a template list, or nullptr past its end.
    template <class T>
    static T* At(const std::vector<T*>& list, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                            : nullptr;
    }

protected:
    /// Applies the rank steps from Rank1 up to `rank` (0 = Rank1).
    void RebuildGear(int rank);
    /// Hides every armour piece, so the next activation starts bare.
    void TakeOffArmor();
    /// Whether this side's archers take a step's bow.
    virtual bool TakesBow(const RankGearStep& step) const = 0;
    /// The renderer of helmet `helmet`, or nullptr.
    virtual engine::MeshRenderer* HelmetRenderer(int helmet) const = 0;

    /// Handlers the side fills in OnEnable; released in OnDisable.

private:
    void ApplyStep(const RankGearStep& step, int stepIndex);
};
