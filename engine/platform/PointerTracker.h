#pragma once
#include <array>
#include <cstddef>

#include <glm/vec2.hpp>

namespace engine {

/// Turns the press, move and release events that arrive between two frames into one pointer sample per frame.
///
/// A frame's sample carries at most one change of the pressed state, so a press and a release that land between
/// the same two frames (a quick tap on a slow frame) still give the game a frame with the pointer down and then
/// a frame with it up; the later change waits for the next frame. Positions are pixels, origin bottom-left.
class PointerTracker {
public:
    /// The primary pointer went down at a pixel.
    void Press(glm::vec2 pixel);
    /// The primary pointer moved to a pixel (pressed or not).
    void Move(glm::vec2 pixel);
    /// The primary pointer was released at a pixel.
    void Release(glm::vec2 pixel);
    /// Releases a held pointer where it is (the window lost focus, so the real release may never arrive).
    void Cancel();

    /// One frame's sample: whether the pointer counts as pressed this frame and where it is.
    struct Sample {
        bool pressed = false;
        glm::vec2 position{0.0f};
    };
    /// Takes this frame's sample: the oldest change still waiting, else the current state.
    Sample NextFrame();

    /// True while the physical pointer is down (ignores changes still waiting for their frame).
    bool physicallyPressed() const { return pressed_; }

private:
    void QueueChange(bool pressed, glm::vec2 pixel);

    // A short backlog is plenty: each frame drains one change, and a longer burst collapses press-release pairs.
    static constexpr std::size_t kMaxWaiting = 8;
    std::array<Sample, kMaxWaiting> waiting_{};
    std::size_t waitingCount_ = 0;
    bool pressed_ = false;
    bool reportedPressed_ = false;  // the state the last sample handed out
    glm::vec2 position_{0.0f};
};

}  // namespace engine
