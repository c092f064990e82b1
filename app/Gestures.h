#pragma once
#include <functional>
#include <string>

#include <glm/vec2.hpp>

class GameSession;

/// The pointer gestures a person makes, frame by frame, on a running session: what scenario scripts and the
/// built-in player use to play. Every frame is 1/60 s of game time.
class Gestures {
public:
    /// `frame` runs one frame of the session (and, in a window, draws it).
    Gestures(GameSession& session, std::function<void()> frame);

    /// Runs `count` frames with the pointer as it is.
    void Frames(int count);
    /// One frame with the pointer pressed (or released) at a pixel, origin bottom-left.
    void PointerFrame(bool pressed, glm::vec2 pixel);
    /// Press and release on the named button. False with the reason when it is missing or hidden.
    bool Tap(const std::string& button, std::string& why);
    /// Press on trampoline slot `from`, move over 10 frames to slot `to`, release. False with the reason.
    bool Drag(int from, int to, std::string& why);
    /// A pull-back: press at (0.6 W, 0.4 H), move over 10 frames to that point minus (dx, dy), release.
    void Swipe(float dx, float dy);

private:
    GameSession& session_;
    std::function<void()> frame_;
};
