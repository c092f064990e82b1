#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

/// The animator's id of a parameter or trigger name: 32-bit FNV-1a of its bytes, stable across runs and builds.
/// Returned as a signed int (the bits of the unsigned hash) so ids compare and store like any other int.
constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace engine
