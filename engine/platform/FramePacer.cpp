#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

FramePacer::FramePacer(double targetHz, bool vsync)
    : targetHz_(targetHz > 0 ? targetHz : 0),
      period_(targetHz > 0 ? static_cast<std::int64_t>(1e9 / targetHz) : 0),
      pacing_(targetHz > 0 && !vsync) {}

void FramePacer::Restart() {
    due_ = 0;
    probeStart_ = 0;
    probeFrames_ = 0;
}

void FramePacer::Probe(std::int64_t now) {
    // A swap that waits for the display takes about one period per frame; one that returns at once runs far ahead.
    if (probeFrames_ == 0) probeStart_ = now;
    if (++probeFrames_ <= kProbeFrames) return;
    const double measuredPeriod = static_cast<double>(now - probeStart_) / kProbeFrames;
    if (measuredPeriod < 0.75 * static_cast<double>(period_)) pacing_ = true;
    probeFrames_ = 0;
}

void FramePacer::EndFrame() {
    if (period_ == 0) return;
    const std::int64_t now = NowNs();
    if (!pacing_) {
        Probe(now);
        if (!pacing_) return;
    }
    if (due_ == 0 || now - due_ > period_) due_ = now;  // first frame, or a stall: start the grid again
    due_ += period_;
    if (due_ > now) std::this_thread::sleep_for(std::chrono::nanoseconds(due_ - now));
}

}  // namespace engine
