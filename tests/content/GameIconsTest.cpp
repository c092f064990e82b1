// The game's icons: registered by the game, each drawn as more than the stand-in circle an unknown name gets.
#include <gtest/gtest.h>

#include <vector>

#include <glm/mat4x4.hpp>

#include "content/art/GameIcons.h"
#include "engine/render/Icons.h"
#include "engine/render/ShapeBuilder.h"

namespace {

TEST(GameIconsTest, TheArcherTrampolineAndCoinAreDrawnOnceRegistered) {
    GameIcons::Register();
    GameIcons::Register();  // a second session registers them again
    for (const char* name : {"archer", "trampoline", "coin"}) {
        std::vector<engine::ShapeVertex> vertices;
        engine::ShapeBuilder shapes(vertices);
        EXPECT_TRUE(shapes.AddIcon(glm::mat4(1.0f), {0, 0, 100, 100}, name, glm::vec4(1.0f))) << name;
        EXPECT_GT(vertices.size(), 6u) << name << " is more than one shape";
    }
}

}  // namespace
