/*
 * Checks that ReachFromBehind lengthens a rising shot by the archer's distance behind the front
 * row without changing its angle, using the level-ground range formula as the yardstick.
 */
#include "game/combat/VolleyReach.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr float kGravity = -9.81f;

/// Where an arrow launched from height 0 comes back to height 0, metres ahead of its bow.
float LandingDistance(glm::vec3 v) { return 2.0f * std::hypot(v.x, v.z) * v.y / -kGravity; }

TEST(VolleyReachTest, AnArcherFurtherBackLandsWhereTheFrontRowLands) {
    // Lands 2 · 16 · 9 / 9.81 ≈ 29.36 m ahead, so from 3.5 m behind it has to reach about 32.86 m.
    const glm::vec3 shot(16.0f, 9.0f, 0.0f);
    for (float behind : {3.5f, 7.0f, 14.0f}) {
        const glm::vec3 v = ReachFromBehind(shot, behind, kGravity);
        EXPECT_NEAR(LandingDistance(v), LandingDistance(shot) + behind, 1e-3f) << behind;
        EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(shot.y, shot.x), 1e-6f) << "the angle stays the arc's";
    }
}

TEST(VolleyReachTest, LeavesTheFrontRowAndFlatOrFallingShotsAlone) {
    const struct {
        glm::vec3 shot;
        float behind;
    } cases[] = {{{16, 9, 0}, 0.0f}, {{16, 9, 0}, -3.5f}, {{16, 0, 0}, 3.5f}, {{16, -2, 0}, 3.5f}, {{0, 0, 0}, 3.5f}};
    // Exact equality: these shots must come back untouched, not rescaled by a factor near 1.
    for (const auto& c : cases) {
        const glm::vec3 v = ReachFromBehind(c.shot, c.behind, kGravity);
        EXPECT_EQ(v, c.shot) << c.shot.x << "," << c.shot.y << " behind " << c.behind;
    }
}

}  // namespace
