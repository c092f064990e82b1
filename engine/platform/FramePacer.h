#pragma once
#include <cstdint>

namespace engine {

/// Keeps the window loop at a steady frame rate when nothing else does.
///
/// With a swap interval that really waits for the display, the swap itself paces the loop and the pacer only
/// watches. Without one (no vsync on the driver, or a swap that returns at once, as under a virtual X display or
/// a hidden window) a loop that never sleeps draws hundreds of frames a second and keeps several cores busy, so
/// the pacer sleeps until each frame's due time. Due times follow a fixed grid, so the average rate is exact
/// even though each sleep overshoots a little; after a stall the grid restarts from now instead of rushing to
/// catch up.
class FramePacer {
public:
    /// Paces to `targetHz` frames a second; 0 never sleeps (measuring). `vsync` tells whether the swap is expected
    /// to wait for the display (an accepted swap interval at the display's own rate); the pacer still checks that
    /// it does, and paces from the first frame when it is not expected to.
    FramePacer(double targetHz, bool vsync);

    /// Called once a frame right after the swap: sleeps until the next frame is due when the loop must pace itself.
    void EndFrame();
    /// Forgets the timing (after an idle pause, whose wall time belongs to no frame).
    void Restart();

    /// True once the pacer sleeps for the loop (no vsync, or a swap found not to block).
    bool pacing() const { return pacing_; }
    double targetHz() const { return targetHz_; }

    /// Frames looked at before deciding that an accepted swap interval does not block.
    static constexpr int kProbeFrames = 30;

private:
    void Probe(std::int64_t now);

    double targetHz_ = 60;
    std::int64_t period_ = 0;     // nanoseconds
    std::int64_t due_ = 0;        // steady clock, nanoseconds; 0 before the first frame
    std::int64_t probeStart_ = 0;
    int probeFrames_ = 0;
    bool pacing_ = false;
};

}  // namespace engine
