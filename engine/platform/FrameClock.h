#pragma once
#include <cstdint>

namespace engine {

/// Measures the wall time between frames for the window loop, clamped so a stall never becomes a huge step.
class FrameClock {
public:
    /// The longest frame handed to the game, in seconds (a debugger stop or a hitch counts as this).
    static constexpr float kMaxFrameSeconds = 0.1f;

    /// Seconds since the previous call (the first call returns 1/60), clamped to (0, kMaxFrameSeconds].
    float Tick();
    /// Makes the next Tick a normal 1/60 s frame (after a pause, whose wall time is no game time).
    void Restart() { started_ = false; }
    /// Clamps a measured frame duration in seconds to what the game may step.
    static float Clamp(double seconds);

private:
    std::uint64_t last_ = 0;
    bool started_ = false;
};

}  // namespace engine
