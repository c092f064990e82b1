#pragma once
#include <initializer_list>
#include <string_view>

namespace engine {

/// Helpers that turn layer names into the bit masks ray casts take (bit i stands for layer i).
struct LayerMask {
    /// All 32 layer bits: a query with it sees a collider on any layer.
    static constexpr int kEverything = ~0;

    /// The layer number of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "".
    static std::string_view LayerToName(int layer);
    /// The mask of the named layers. A name no layer has adds nothing and is logged once per call, since a
    /// mistyped layer would otherwise make a ray cast silently miss everything.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// The mask of one layer number; 0 outside 0 … 31.
    static int FromLayer(int layer);
    /// Whether a mask holds a layer.
    static bool Contains(int mask, int layer);
};

}  // namespace engine
