#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The named physics layers (at most 32) and which pairs of them collide. One table for the whole process.
///
/// Process-wide on purpose, not a scene service: layers are part of the game's data (its names are what templates and
/// LayerMask::GetMask use), set once at start-up from that data and the same in every scene; a body on layer 9 means
/// the same thing wherever it lives. Tests that configure their own table put the start-up one back with Reset
/// (tests/engine/physics/PhysicsTestSupport.h does it around every physics test).
///
/// Layer number = index in the configured name list; layer 0 is always "Default". Until `Configure` runs the table
/// holds only "Default" and every layer collides with every layer. The table decides contacts and trigger
/// overlaps; ray casts filter with their own layer mask instead.
class PhysicsLayers {
public:
    static constexpr int kMaxLayers = 32;
    using NamePair = std::pair<std::string, std::string>;

    /// Replaces the table: `names[i]` becomes layer i; the pairs listed in `collidingPairs` collide, no other pair
    /// does (list a name twice to let a layer collide with itself). Throws std::invalid_argument naming the fault
    /// (no names, more than 32, layer 0 not "Default", an empty or repeated name, a pair with an unknown name) and
    /// then leaves the previous table untouched.
    static void Configure(const std::vector<std::string>& names, const std::vector<NamePair>& collidingPairs);
    /// The same from bit masks: bit b of `collisionMasks[a]` set when layers a and b collide (made symmetric: a bit
    /// on either side is enough). Throws std::invalid_argument as above, or when there is not one mask per name or
    /// a bit names a layer past the last name; the previous table stays then.
    static void ConfigureMasks(const std::vector<std::string>& names, const std::vector<std::uint32_t>& collisionMasks);
    /// Back to the start-up table: only "Default", everything collides.
    static void Reset();

    /// The layer number of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" for an unnamed or out-of-range number.
    static std::string_view LayerToName(int layer);
    /// Number of named layers.
    static int count();

    /// Whether bodies on these two layers touch; false for any number outside 0 … 31.
    static bool Collide(int a, int b);
    /// Lets two layers collide or not, both ways (run-time tweak on top of the configured table).
    static void SetCollision(int a, int b, bool collide);
    /// Bit i set when `layer` collides with layer i.
    static std::uint32_t CollisionMask(int layer);

private:
    struct Table {
        std::vector<std::string> names;
        std::array<std::uint32_t, kMaxLayers> masks{};
    };
    static Table& table();
    static Table StartupTable();
    static Table CheckedNames(const std::vector<std::string>& names);
};

}  // namespace engine
