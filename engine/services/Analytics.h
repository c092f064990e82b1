#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One report to the analytics service.
struct AnalyticsReport {
    enum class Kind { LevelStarted, LevelFinished };
    Kind kind = Kind::LevelStarted;
    std::string level;       ///< the level's name, "Level0", "Level1", …
    bool completed = false;  ///< LevelFinished only: true for a win
    float score = 0;         ///< LevelFinished only: the coin balance when the level ended

    bool operator==(const AnalyticsReport&) const = default;
};

/// The report as one line of JSON without the newline, the same in analytics.jsonl and in the state dump:
/// `{"event":"level_started","level":"Level0"}`,
/// `{"event":"level_finished","completed":true,"score":120,"level":"Level1"}` (a whole score prints without ".0").
std::string ToJson(const AnalyticsReport& report);

/// Where reports go. Called on the main thread, once per report, in the order they were sent.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsReport& report) = 0;
};

/// Appends one JSON line per report to a file (by convention `analytics.jsonl` in the save folder), flushed at once so
/// a killed process keeps every line it sent. A file that cannot be opened or written costs one warning; the reports
/// are then dropped and the game goes on.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    /// Opens `file` for appending, creating it and its folder when they do not exist.
    explicit JsonLinesAnalyticsSink(std::filesystem::path file);
    ~JsonLinesAnalyticsSink() override;
    JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
    JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

    void Send(const AnalyticsReport& report) override;
    const std::filesystem::path& file() const { return file_; }

private:
    void Warn(const std::string& what);

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool warned_ = false;
};

/// The analytics service: the game's two level reports, to one sink, plus a list of what was sent recently.
///
/// There is no sink until one is set (the app sets a `JsonLinesAnalyticsSink` in the save folder); reports are still
/// kept in the recent list. Main thread only.
///
/// Process-wide on purpose, not a scene service: the reports describe the player's run (levels started and
/// finished across every scene), go to one file in the save folder, and the state dump reads them outside any
/// scene's frame. Tests start clean with ResetForTests.
class Analytics {
public:
    /// Reports that a level started.
    static void LevelStarted(std::string_view levelName);
    /// Reports that a level ended, won (`completed`) or lost, with the score of the end.
    static void LevelFinished(bool completed, float score, std::string_view levelName);
    /// Sends any report: to the sink and to the recent list.
    static void Send(const AnalyticsReport& report);

    /// Replaces the sink; null sends nowhere.
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);
    /// The reports sent since the previous call, oldest first (the state dump's "analytics"). At most
    /// `kRecentLimit` are kept; older ones are dropped when nobody takes them.
    static std::vector<AnalyticsReport> TakeRecent();
    static constexpr std::size_t kRecentLimit = 1024;

    /// No sink, no recent reports.
    static void ResetForTests();
};

}  // namespace engine
