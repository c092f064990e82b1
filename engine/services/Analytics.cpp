/*
 * Records level starts and finishes in a bounded, process-wide queue and passes each report to the
 * current sink. Both level calls fill a report and go through Send, which queues it before calling
 * the sink, so TakeRecent returns it even when there is no sink or the write fails. The file sink
 * turns each report into a line with ToJson and flushes it.
 */
#include "engine/services/Analytics.h"

#include "engine/scene/Log.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {
namespace {

struct AnalyticsState {
    std::shared_ptr<AnalyticsSink> sink;
    std::deque<AnalyticsReport> recent;
};

// Built on first use, so it is ready even for a call made during static initialization.
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

}  // namespace

std::string ToJson(const AnalyticsReport& report) {
    // The ordered type keeps keys as inserted; the plain one would sort them by name.
    nlohmann::ordered_json j;
    if (report.kind == AnalyticsReport::Kind::LevelStarted) {
        j["event"] = "level_started";
    } else {
        j["event"] = "level_finished";
        j["completed"] = report.completed;
        // The score is a coin balance: keep it an integer in the file when it is one.
        const double score = report.score;
        // The bound lies just under 2^53, so the cast cannot overflow: 120.0 is written as 120,
        // while 12.5 stays a fraction.
        if (std::isfinite(score) && score == std::trunc(score) && std::fabs(score) < 9.0e15)
            j["score"] = static_cast<long long>(score);
        else
            j["score"] = score;
    }
    j["level"] = report.level;
    // An invalid UTF-8 byte in a level name is replaced; the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {
    // A folder error is not reported here, because the fopen below then fails and warns.
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_ = std::fopen(file_.c_str(), "a");
    if (!out_) Warn(std::string("cannot open it (") + std::strerror(errno) + ")");
}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
    if (out_) std::fclose(out_);
}

void JsonLinesAnalyticsSink::Send(const AnalyticsReport& report) {
    if (!out_) return;
    const std::string line = ToJson(report) + "\n";
    if (std::fputs(line.c_str(), out_) < 0 || std::fflush(out_) != 0)
        Warn(std::string("cannot write to it (") + std::strerror(errno) + ")");
}

void JsonLinesAnalyticsSink::Warn(const std::string& what) {
    // Open and write failures share this flag, so a full disk does not log once per report.
    if (warned_) return;
    warned_ = true;
    Log::Warn("analytics: {}: {}; reports are not written", file_.string(), what);
}

void Analytics::LevelStarted(std::string_view levelName) {
    AnalyticsReport report;
    report.kind = AnalyticsReport::Kind::LevelStarted;
    report.level = levelName;
    Send(report);
}

void Analytics::LevelFinished(bool completed, float score, std::string_view levelName) {
    AnalyticsReport report;
    report.kind = AnalyticsReport::Kind::LevelFinished;
    report.completed = completed;
    report.score = score;
    report.level = levelName;
    Send(report);
}

void Analytics::Send(const AnalyticsReport& report) {
    AnalyticsState& state = State();
    // Each call adds one report, so testing for equality is enough: the 1025th pushes out the
    // first.
    if (state.recent.size() == kRecentLimit) state.recent.pop_front();
    state.recent.push_back(report);
    // Hold the sink for the call, so a sink that replaces itself while sending is not destroyed under its feet.
    if (std::shared_ptr<AnalyticsSink> sink = state.sink) sink->Send(report);
}

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) { State().sink = std::move(sink); }

std::vector<AnalyticsReport> Analytics::TakeRecent() {
    AnalyticsState& state = State();
    std::vector<AnalyticsReport> taken(state.recent.begin(), state.recent.end());
    state.recent.clear();
    return taken;
}

void Analytics::ResetForTests() {
    State().sink.reset();
    State().recent.clear();
}

}  // namespace engine
