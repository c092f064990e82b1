/*
 * Averages frame rate, work time per frame and processor load over windows of at least one second.
 * BeginFrame and EndFrame bracket a frame's work and add to the sums; TakeLine, polled by the
 * loop, turns them into a line and starts the next window. Waiting outside the bracket lowers fps
 * but not the frame time.
 */
#include "engine/platform/FrameStats.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::int64_t kLineNs = 1'000'000'000;

}  // namespace

std::string FrameStatsLine::Format() const {
    char text[96];
    std::snprintf(text, sizeof text, "fps %.1f frame %.1f ms cpu %.0f %%", fps, frameMs, cpuPercent);
    return text;
}

double FrameStats::ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

FrameStats::FrameStats() : windowStart_(NowNs()), cpuAtStart_(ProcessCpuSeconds()) {}

void FrameStats::BeginFrame() { frameStart_ = NowNs(); }

void FrameStats::EndFrame() {
    // Without a matching BeginFrame the whole clock value would be added as work.
    if (frameStart_ == 0) return;
    workNs_ += NowNs() - frameStart_;
    frameStart_ = 0;
    ++frames_;
}

bool FrameStats::TakeLine(FrameStatsLine& line) {
    const std::int64_t now = NowNs();
    const std::int64_t wall = now - windowStart_;
    if (wall < kLineNs) return false;
    const double cpu = ProcessCpuSeconds();
    const double seconds = static_cast<double>(wall) * 1e-9;
    line.fps = frames_ / seconds;
    line.frameMs = frames_ > 0 ? static_cast<double>(workNs_) * 1e-6 / frames_ : 0;
    // Processor time adds up over threads: 2 s used in a 1 s window reads 200 %.
    line.cpuPercent = 100.0 * (cpu - cpuAtStart_) / seconds;
    windowStart_ = now;
    cpuAtStart_ = cpu;
    workNs_ = 0;
    frames_ = 0;
    return true;
}

}  // namespace engine
