/*
 * Turns layer names and numbers into ray cast bit masks. Names are looked up in the process-wide
 * PhysicsLayers table on each call, so a mask built before that table is reconfigured keeps the
 * old numbering.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Log.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::NameToLayer(name); }

std::string_view LayerMask::LayerToName(int layer) { return PhysicsLayers::LayerToName(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = PhysicsLayers::NameToLayer(name);
        if (layer < 0)
            Log::Warn("LayerMask::GetMask: no physics layer is named \"{}\"", name);
        else
            mask |= FromLayer(layer);
    }
    return mask;
}

int LayerMask::FromLayer(int layer) {
    if (layer < 0 || layer >= PhysicsLayers::kMaxLayers) return 0;
    // The shift is unsigned because layer 31 lands on the sign bit; its mask is a negative int.
    return static_cast<int>(1u << layer);
}

bool LayerMask::Contains(int mask, int layer) { return (mask & FromLayer(layer)) != 0; }

}  // namespace engine
