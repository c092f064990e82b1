#pragma once
#include <glm/vec4.hpp>

/// Named values several systems of the game share: the level's store key and the settings switch tints.
struct Constants {
    Constants() = delete;

    /// Store key of the current level index.
    static constexpr const char* CURRENT_LEVEL = "CurrentLevel";
    /// Icon tint of a settings switch that is off (r, g, b, a in 0..1).
    static inline const glm::vec4 MidGray{0.6415094f, 0.6415094f, 0.6415094f, 1.0f};
    /// Icon tint of a settings switch that is on: 255, 206, 75 out of 255.
    static inline const glm::vec4 Yellow{1.0f, 0.8078431f, 0.2941177f, 1.0f};
};
