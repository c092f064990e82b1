/*
 * Checks the path of a level report from the static Analytics calls to an optional sink and to a
 * bounded list of recent reports, and its form as a JSON line. The sink and the recent list are
 * process-wide state, so the fixture resets them around each test and gives each test its own
 * folder. Some tests read the file a JsonLinesAnalyticsSink writes, others use a RecordingSink or
 * drain the recent list. The JSON tests at the end call ToJson directly and need no fixture.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/CapturedLog.h"

namespace fs = std::filesystem;
using engine::Analytics;
using engine::AnalyticsReport;
using engine::JsonLinesAnalyticsSink;

namespace {

// Returns lines without their newline. A file that can't be opened gives an empty list, so a
// missing log shows up as a failed comparison.
std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::ResetForTests();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("bowbounce-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an earlier run may have left. The folder is not created here: a test that
        // needs it makes it, and the others rely on the sink to do so.
        fs::remove_all(dir_);
    }
    void TearDown() override {
        Analytics::ResetForTests();
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a failed cleanup doesn't
        // fail the test.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

struct RecordingSink : engine::AnalyticsSink {
    std::vector<AnalyticsReport> received;
    void Send(const AnalyticsReport& report) override { received.push_back(report); }
};

TEST_F(AnalyticsTest, TheTwoLevelReportsAreWrittenAsJsonLines) {
    const fs::path file = dir_ / JsonLinesAnalyticsSink::kFileName;
    Analytics::SetSink(std::make_shared<JsonLinesAnalyticsSink>(file));
    Analytics::LevelStarted("Level0");
    Analytics::LevelFinished(true, 120, "Level1");
    Analytics::LevelFinished(false, 12.5f, "Level2");
    const std::vector<std::string> expected{
        R"({"event":"level_started","level":"Level0"})",
        R"({"event":"level_finished","completed":true,"score":120,"level":"Level1"})",
        R"({"event":"level_finished","completed":false,"score":12.5,"level":"Level2"})",
    };
    // Read while the sink is still installed, so a line waiting in a buffer for the file to close
    // would be missing.
    EXPECT_EQ(ReadLines(file), expected) << "each line must be on disk as soon as it is sent";
}

TEST_F(AnalyticsTest, AnExistingLogIsAppendedToNotTruncated) {
    const fs::path file = dir_ / "analytics.jsonl";
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // the sink is made.
    std::ofstream(file) << R"({"event":"level_started","level":"Level7"})" << "\n";
    Analytics::SetSink(std::make_shared<JsonLinesAnalyticsSink>(file));
    Analytics::LevelStarted("Level8");
    const std::vector<std::string> expected{R"({"event":"level_started","level":"Level7"})",
                                            R"({"event":"level_started","level":"Level8"})"};
    EXPECT_EQ(ReadLines(file), expected);
}

TEST_F(AnalyticsTest, TakeRecentReturnsTheReportsSinceThePreviousCallThenNothing) {
    Analytics::LevelStarted("Level0");
    Analytics::LevelFinished(false, 30, "Level0");
    const std::vector<AnalyticsReport> first = Analytics::TakeRecent();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, AnalyticsReport::Kind::LevelStarted);
    EXPECT_EQ(first[0].level, "Level0");
    EXPECT_EQ(first[1].kind, AnalyticsReport::Kind::LevelFinished);
    EXPECT_FALSE(first[1].completed);
    EXPECT_EQ(first[1].score, 30);
    EXPECT_TRUE(Analytics::TakeRecent().empty()) << "the recent list was not drained";
    Analytics::LevelStarted("Level1");
    const std::vector<AnalyticsReport> second = Analytics::TakeRecent();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].level, "Level1");
}

TEST_F(AnalyticsTest, RecentListKeepsOnlyTheNewestWhenNobodyTakesIt) {
    // Sends five more than the limit, named Level0 to Level(limit + 4). The five oldest, Level0 to
    // Level4, must drop out, so Level5 comes first.
    for (std::size_t i = 0; i < Analytics::kRecentLimit + 5; ++i) Analytics::LevelStarted("Level" + std::to_string(i));
    const std::vector<AnalyticsReport> recent = Analytics::TakeRecent();
    ASSERT_EQ(recent.size(), Analytics::kRecentLimit);
    EXPECT_EQ(recent.front().level, "Level5");
    EXPECT_EQ(recent.back().level, "Level" + std::to_string(Analytics::kRecentLimit + 4));
}

TEST_F(AnalyticsTest, ASinkReceivesEveryReportInOrder) {
    auto sink = std::make_shared<RecordingSink>();
    Analytics::SetSink(sink);
    Analytics::LevelStarted("Level3");
    Analytics::LevelFinished(true, 55, "Level3");
    ASSERT_EQ(sink->received.size(), 2u);
    // The struct's fields run kind, level, completed, score, while LevelFinished takes completed,
    // score, level. A started report carries false and 0 in the fields it doesn't use.
    EXPECT_EQ(sink->received[0], (AnalyticsReport{AnalyticsReport::Kind::LevelStarted, "Level3", false, 0}));
    EXPECT_EQ(sink->received[1], (AnalyticsReport{AnalyticsReport::Kind::LevelFinished, "Level3", true, 55}));
    Analytics::SetSink(nullptr);
    Analytics::LevelStarted("Level4");
    EXPECT_EQ(sink->received.size(), 2u) << "a replaced sink still received reports";
    // Two reports from before the sink was removed and one after it. Having a sink doesn't keep
    // reports out of the recent list.
    EXPECT_EQ(Analytics::TakeRecent().size(), 3u) << "reports without a sink must still reach the recent list";
}

TEST_F(AnalyticsTest, AnUnopenableFileWarnsOnceAndTheGameGoesOn) {
    const fs::path file = dir_ / "analytics.jsonl";
    // Opening a directory for writing fails even for root, which a permission change would not
    // ensure.
    fs::create_directories(file);  // a folder where the file should be
    // Set up before the sink exists, so a warning is caught whether it comes from the constructor
    // or from a send.
    CapturedLog log;
    Analytics::SetSink(std::make_shared<JsonLinesAnalyticsSink>(file));
    Analytics::LevelStarted("Level0");
    Analytics::LevelFinished(true, 10, "Level0");
    // Two reports were sent but one warning is expected, so a broken file can't flood the log. The
    // recent list must still receive both.
    EXPECT_EQ(log.Count("warning"), 1) << log.text();
    EXPECT_NE(log.text().find(file.string()), std::string::npos) << log.text();
    EXPECT_EQ(Analytics::TakeRecent().size(), 2u);
}

TEST_F(AnalyticsTest, TheSinkCreatesAMissingSaveFolder) {
    const fs::path file = dir_ / "nested" / "analytics.jsonl";
    // Used without Analytics, so the folder has to come from the sink itself. Neither dir_ nor
    // nested exists yet.
    JsonLinesAnalyticsSink sink(file);
    sink.Send(AnalyticsReport{AnalyticsReport::Kind::LevelStarted, "Level2", false, 0});
    EXPECT_EQ(ReadLines(file), std::vector<std::string>{R"({"event":"level_started","level":"Level2"})"});
}

struct ScoreCase {
    float score;
    const char* json;
};

class ScoreJsonTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreJsonTest, AWholeScorePrintsAsAnInteger) {
    const AnalyticsReport report{AnalyticsReport::Kind::LevelFinished, "Level1", true, GetParam().score};
    EXPECT_EQ(engine::ToJson(report),
              std::string(R"({"event":"level_finished","completed":true,"score":)") + GetParam().json +
                  R"(,"level":"Level1"})");
}

// 1048576 guards against six-digit float formatting, which would print 1.04858e+06. 0.25 is exact
// in binary, so its text has no rounding noise.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreJsonTest,
                         ::testing::Values(ScoreCase{0, "0"}, ScoreCase{120, "120"}, ScoreCase{-5, "-5"},
                                           ScoreCase{1048576, "1048576"}, ScoreCase{0.25f, "0.25"}));

TEST(AnalyticsJsonTest, LevelNamesAreEscaped) {
    // The name holds a real quote and a real newline. The expected raw string holds backslash
    // pairs instead, which keeps the report on one line.
    const AnalyticsReport report{AnalyticsReport::Kind::LevelStarted, "Le\"vel\n", false, 0};
    EXPECT_EQ(engine::ToJson(report), R"({"event":"level_started","level":"Le\"vel\n"})");
}

}  // namespace
