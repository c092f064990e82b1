// The window's shape and pace without a display: the portrait game's column in any window and the world around
// it, the placement kept between runs, the frame pacer and the --stats line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/platform/FramePacer.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/GameArea.h"
#include "engine/platform/WindowPlacement.h"

using namespace engine;

TEST(GameAreaTest, APortraitWindowIsAllGameAndAWiderOneGetsACentredColumn) {
    struct Case {
        int width, height;
        PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // a phone's shape: all of it
        {768, 1024, {0, 0, 768, 1024}},   // exactly the widest portrait shape
        {1280, 1024, {256, 0, 768, 1024}},  // a desktop in fullscreen: sides of 256 each
        {1000, 640, {260, 0, 480, 640}},  // a landscape window
        {1001, 640, {260, 0, 480, 640}},  // an odd pixel goes to the right side
        {0, 0, {0, 0, 1, 1}},             // a window being minimised reports nothing sensible
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitGameArea(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

// The world fills every window; the game keeps its column, and the cameras' projection made for that column
// lands each point it shows on the same window pixel once widened to the world.
TEST(GameAreaTest, TheWorldFillsTheWindowAndKeepsTheColumnsPixels) {
    struct Case {
        const char* shape;
        int width, height;
        PixelRect game;
    };
    const Case cases[] = {
        {"portrait phone", 1080, 2400, {0, 0, 1080, 2400}},
        {"3 : 4 tablet", 768, 1024, {0, 0, 768, 1024}},
        {"16 : 9 monitor", 1280, 720, {370, 0, 540, 720}},
        {"21 : 9 monitor", 2560, 1080, {875, 0, 810, 1080}},
        {"odd width", 1281, 720, {370, 0, 540, 720}},
        {"tiny", 3, 2, {0, 0, 2, 2}},
        {"minimised", 0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const GameViewports v = SplitGameArea(c.width, c.height);
        EXPECT_EQ(v.world, (PixelRect{0, 0, std::max(c.width, 1), std::max(c.height, 1)}));
        EXPECT_EQ(v.game, c.game);
        const glm::mat4 widen = GameClipToWorldClip(v.game, v.world);
        // Clip points of the column (w = 2.5, as after a perspective projection): its corners, centre and a
        // point beyond its left side, which the world now shows.
        const glm::vec2 columnNdc[] = {{-1, -1}, {1, 1}, {0, 0}, {0.5f, -0.25f}, {-1.8f, 0.0f}};
        for (const glm::vec2 ndc : columnNdc) {
            const glm::vec4 world = widen * glm::vec4(ndc * 2.5f, 0.3f, 2.5f);
            const auto pixel = [](float n, int start, int size) {
                return static_cast<float>(start) + (n + 1.0f) * 0.5f * static_cast<float>(size);
            };
            EXPECT_NEAR(pixel(world.x / world.w, v.world.x, v.world.width), pixel(ndc.x, v.game.x, v.game.width),
                        1e-3f);
            EXPECT_NEAR(pixel(world.y / world.w, v.world.y, v.world.height), pixel(ndc.y, v.game.y, v.game.height),
                        1e-3f);
            EXPECT_FLOAT_EQ(world.z, 0.3f) << "depth is left alone";
        }
        if (v.game == v.world) {
            EXPECT_EQ(widen, glm::mat4(1.0f)) << "a portrait window draws as before";
        }
    }
}

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("bowbounce-placement-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path file() const { return dir / WindowPlacement::kFileName; }
    std::filesystem::path dir;
};

TEST_F(PlacementTest, WhatARunSavesTheNextOneReadsBack) {
    EXPECT_FALSE(WindowPlacement::Load(file())) << "the first run has none";
    const WindowPlacement saved{-40, 25, 600, 900, true};  // a window partly off the left edge is kept as it was
    ASSERT_TRUE(saved.Save(file())) << "the save folder is made when missing";
    EXPECT_EQ(WindowPlacement::Load(file()), saved);
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
}

TEST_F(PlacementTest, ADamagedFileNamesItsFieldAndIsNotUsed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "expected \"x <integer>\""},
        {"x 1\ny 2\nwidth 600\n", "expected \"height <integer>\""},
        {"x 1\ny 2\nwidth 0\nheight 900\nfullscreen 0\n", "width and height must be at least 1"},
        {"x 1\ny 2\nwidth 600\nheight 900\nfullscreen 3\n", "fullscreen must be 0 or 1"},
        {"x 1\ny two\nwidth 600\nheight 900\nfullscreen 0\n", "expected \"y <integer>\""},
        {"x 99999999999\ny 2\nwidth 600\nheight 900\nfullscreen 0\n", "expected \"x <integer>\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WindowPlacement::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::filesystem::create_directories(dir);
    std::ofstream(file()) << "width 600\n";
    EXPECT_FALSE(WindowPlacement::Load(file()));
}

TEST(PacingTest, WithoutVsyncTheLoopSleepsToTheTargetRateAndUncappedNeverSleeps) {
    FramePacer paced(200, /*vsync=*/false);
    EXPECT_TRUE(paced.pacing());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 11; ++i) paced.EndFrame();  // the first frame starts the grid; ten periods follow
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(49));

    FramePacer uncapped(0, false);
    EXPECT_FALSE(uncapped.pacing());
}

TEST(PacingTest, AnAcceptedSwapIntervalThatDoesNotBlockIsFoundOutAndPaced) {
    FramePacer pacer(60, /*vsync=*/true);
    EXPECT_FALSE(pacer.pacing()) << "a swap that waits for the display paces the loop itself";
    // Frames that come back at once, as a swap on a hidden or virtual display does.
    for (int i = 0; i <= FramePacer::kProbeFrames; ++i) pacer.EndFrame();
    EXPECT_TRUE(pacer.pacing());
}

TEST(StatsTest, TheLineReadsFpsFrameTimeAndCpu) {
    EXPECT_EQ((FrameStatsLine{60.04, 4.12, 23.4}.Format()), "fps 60.0 frame 4.1 ms cpu 23 %");
    FrameStats stats;
    FrameStatsLine line;
    EXPECT_FALSE(stats.TakeLine(line)) << "a line closes once a second";
    EXPECT_GE(FrameStats::ProcessCpuSeconds(), 0.0);
}
