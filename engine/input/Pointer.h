#pragma once
#include <glm/vec2.hpp>

namespace engine {

/// The primary pointer: the mouse's left button or the first touch. Positions are pixels, origin bottom-left.
///
/// The window loop or the scenario runner feeds one sample per frame with `Feed`; game code reads the
/// edges (`down`, `up`) and the level (`held`) of that frame.
///
/// Process-wide on purpose, not a scene service: it stands for the one mouse or finger of the one window, which
/// the window loop samples before it knows which scene will read it. Reset starts a clean sample (a new session,
/// or a test that feeds its own presses).
class Pointer {
public:
    /// True during the frame in which the pointer went down.
    static bool down() { return pressed_ && !wasPressed_; }
    /// True during every frame in which the pointer is pressed, the first one included.
    static bool held() { return pressed_; }
    /// True during the frame in which the pointer was released.
    static bool up() { return !pressed_ && wasPressed_; }
    /// Pixel position of the latest sample (kept after release).
    static glm::vec2 position() { return position_; }

    /// Starts a new frame's sample: whether the pointer is pressed now and where it is.
    static void Feed(bool pressed, glm::vec2 position) {
        wasPressed_ = pressed_;
        pressed_ = pressed;
        position_ = position;
    }
    /// Keeps the previous state for one more frame (no new input): edges end, the level stays.
    static void Hold() { wasPressed_ = pressed_; }
    /// Forgets every sample (a new game session).
    static void Reset() {
        pressed_ = wasPressed_ = false;
        position_ = {0.0f, 0.0f};
    }

private:
    static inline bool pressed_ = false;
    static inline bool wasPressed_ = false;
    static inline glm::vec2 position_{0.0f, 0.0f};
};

}  // namespace engine
