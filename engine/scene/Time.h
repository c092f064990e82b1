#pragma once

namespace engine {

class Scene;

/// Game time, advanced by `Scene::Step` at the start of every frame. Reads are valid anywhere on the main thread.
///
/// The clock is kept in double precision (the sum of every frame's duration) so that long runs and timed routines
/// do not drift; `time()` hands it out as a float, the type of every timer, delay and duration in the game.
class Time {
public:
    /// Duration of the current frame in game seconds (1/60 headless). 0 before the first frame.
    static float deltaTime() { return deltaTime_; }
    /// Game seconds since the scene started, up to and including the current frame.
    static float time() { return static_cast<float>(time_); }
    /// The same clock in double precision; timed routines compare against this.
    static double timeAsDouble() { return time_; }
    /// Number of frames stepped since the scene started; 0 before the first Step, 1 during the first frame.
    static int frameCount() { return frameCount_; }

private:
    friend class Scene;
    static void Set(float dt, double time, int frame) {
        deltaTime_ = dt;
        time_ = time;
        frameCount_ = frame;
    }
    static inline float deltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline int frameCount_ = 0;
};

}  // namespace engine
