#include "engine/platform/FrameClock.h"

#include <algorithm>
#include <chrono>

namespace engine {

float FrameClock::Clamp(double seconds) {
    // A zero step would leave game time standing; a tiny positive one keeps every "this frame" check honest.
    return static_cast<float>(std::clamp(seconds, 1e-4, static_cast<double>(kMaxFrameSeconds)));
}

float FrameClock::Tick() {
    const auto now = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    const bool first = !started_;
    const std::uint64_t previous = last_;
    last_ = now;
    started_ = true;
    if (first) return 1.0f / 60.0f;
    return Clamp(static_cast<double>(now - previous) * 1e-9);
}

}  // namespace engine
