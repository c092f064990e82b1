/*
 * Keeps the process-wide table of layer names and collision bits, one 32-bit row per layer. Both
 * configure calls fill a fresh table and move it over the running one only after every check has
 * passed. SetCollision edits the running table in place. Every write sets or clears both rows of a
 * pair, so a lookup needs to read only one.
 */
#include "engine/physics/PhysicsLayers.h"

#include <stdexcept>

namespace engine {

namespace {

bool InRange(int layer) { return layer >= 0 && layer < PhysicsLayers::kMaxLayers; }

int IndexOf(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument("physics layers: " + what); }

}  // namespace

PhysicsLayers::Table PhysicsLayers::StartupTable() {
    Table t;
    t.names = {"Default"};
    // Fills all 32 rows, so unnamed layers collide too until a table is configured.
    t.masks.fill(0xFFFFFFFFu);
    return t;
}

// Built on first use, so a call during another file's static initialisation still finds a filled
// table.
PhysicsLayers::Table& PhysicsLayers::table() {
    static Table t = StartupTable();
    return t;
}

// Returns the names with every mask zero, so after configuring, unnamed layers collide with
// nothing.
PhysicsLayers::Table PhysicsLayers::CheckedNames(const std::vector<std::string>& names) {
    if (names.empty()) Fail("expected at least the layer \"Default\", got no names");
    if (names.size() > static_cast<std::size_t>(kMaxLayers))
        Fail("expected at most 32 layers, got " + std::to_string(names.size()));
    if (names[0] != "Default") Fail("layer 0 must be \"Default\", got \"" + names[0] + "\"");
    Table next;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) Fail("layer " + std::to_string(i) + " has an empty name");
        // Searches only the names accepted so far, so a name never matches itself.
        if (IndexOf(next.names, names[i]) >= 0) Fail("layer name \"" + names[i] + "\" is used twice");
        next.names.push_back(names[i]);
    }
    return next;
}

// Both forms check everything on a copy first, so a bad table leaves the running one as it was.
void PhysicsLayers::Configure(const std::vector<std::string>& names, const std::vector<NamePair>& collidingPairs) {
    Table next = CheckedNames(names);
    for (const NamePair& pair : collidingPairs) {
        const int a = IndexOf(next.names, pair.first);
        const int b = IndexOf(next.names, pair.second);
        if (a < 0) Fail("collision pair names unknown layer \"" + pair.first + "\"");
        if (b < 0) Fail("collision pair names unknown layer \"" + pair.second + "\"");
        // For layers 1 and 3, row 1 gains bit 3 (value 8) and row 3 gains bit 1 (value 2).
        next.masks[static_cast<std::size_t>(a)] |= 1u << b;
        next.masks[static_cast<std::size_t>(b)] |= 1u << a;
    }
    table() = std::move(next);
}

void PhysicsLayers::ConfigureMasks(const std::vector<std::string>& names,
                                   const std::vector<std::uint32_t>& collisionMasks) {
    Table next = CheckedNames(names);
    if (collisionMasks.size() != names.size())
        Fail("expected one collision mask per layer (" + std::to_string(names.size()) + "), got " +
             std::to_string(collisionMasks.size()));
    for (std::size_t a = 0; a < names.size(); ++a)
        for (std::size_t b = 0; b < next.masks.size(); ++b) {
            if (!((collisionMasks[a] >> b) & 1u)) continue;
            // The loop covers all 32 bits to catch stray ones: with three names, a mask of 8 fails
            // at b = 3.
            if (b >= names.size())
                Fail("collision mask of \"" + names[a] + "\" names layer " + std::to_string(b) +
                     ", past the last layer");
            next.masks[a] |= 1u << b;
            next.masks[b] |= 1u << a;
        }
    table() = std::move(next);
}

void PhysicsLayers::Reset() { table() = StartupTable(); }

int PhysicsLayers::NameToLayer(std::string_view name) { return IndexOf(table().names, name); }

// The view points into the table's own string, so it must not be kept across a Configure,
// ConfigureMasks or Reset.
std::string_view PhysicsLayers::LayerToName(int layer) {
    const Table& t = table();
    if (layer < 0 || layer >= static_cast<int>(t.names.size())) return {};
    return t.names[static_cast<std::size_t>(layer)];
}

int PhysicsLayers::count() { return static_cast<int>(table().names.size()); }

bool PhysicsLayers::Collide(int a, int b) {
    if (!InRange(a) || !InRange(b)) return false;
    return (table().masks[static_cast<std::size_t>(a)] >> b) & 1u;
}

// Accepts unnamed layers within 0 … 31 and ignores other numbers; the change lasts until the table
// is next replaced.
void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) return;
    std::uint32_t& maskA = table().masks[static_cast<std::size_t>(a)];
    std::uint32_t& maskB = table().masks[static_cast<std::size_t>(b)];
    if (collide) {
        maskA |= 1u << b;
        maskB |= 1u << a;
    } else {
        maskA &= ~(1u << b);
        maskB &= ~(1u << a);
    }
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) {
    return InRange(layer) ? table().masks[static_cast<std::size_t>(layer)] : 0u;
}

}  // namespace engine
