#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// One second's summary of the window loop, as `--stats` prints it.
struct FrameStatsLine {
    double fps = 0;        ///< frames shown per second of wall time
    double frameMs = 0;    ///< average time a frame took to make and show, in milliseconds, sleeps excluded
    double cpuPercent = 0; ///< process CPU time over wall time, in percent of one core (above 100 on many cores)
    /// "fps 60.0 frame 4.1 ms cpu 23 %".
    std::string Format() const;
};

/// Counts frames, their working time and the process's CPU time, and closes a line once a second.
class FrameStats {
public:
    FrameStats();
    /// Marks the start of a frame's work.
    void BeginFrame();
    /// Marks the end of a frame's work (after the swap, before any pacing sleep).
    void EndFrame();
    /// True when a second has passed since the last line; `line` then holds that second's figures.
    bool TakeLine(FrameStatsLine& line);

    /// CPU seconds the whole process has used so far (every thread, user and system).
    static double ProcessCpuSeconds();

private:
    std::int64_t windowStart_ = 0;  // steady clock, nanoseconds
    double cpuAtStart_ = 0;
    std::int64_t frameStart_ = 0;
    std::int64_t workNs_ = 0;
    int frames_ = 0;
};

}  // namespace engine
