#include "engine/platform/PointerTracker.h"

namespace engine {

void PointerTracker::Press(glm::vec2 pixel) {
    position_ = pixel;
    if (pressed_) return;
    pressed_ = true;
    QueueChange(true, pixel);
}

void PointerTracker::Move(glm::vec2 pixel) { position_ = pixel; }

void PointerTracker::Release(glm::vec2 pixel) {
    position_ = pixel;
    if (!pressed_) return;
    pressed_ = false;
    QueueChange(false, pixel);
}

void PointerTracker::Cancel() { Release(position_); }

void PointerTracker::QueueChange(bool pressed, glm::vec2 pixel) {
    if (waitingCount_ == kMaxWaiting) {
        // The oldest press-release pair goes: the state the queue ends in is what matters after a long stall.
        for (std::size_t i = 2; i < waitingCount_; ++i) waiting_[i - 2] = waiting_[i];
        waitingCount_ -= 2;
    }
    waiting_[waitingCount_++] = {pressed, pixel};
}

PointerTracker::Sample PointerTracker::NextFrame() {
    if (waitingCount_ == 0) return {reportedPressed_, position_};
    Sample sample = waiting_[0];
    for (std::size_t i = 1; i < waitingCount_; ++i) waiting_[i - 1] = waiting_[i];
    --waitingCount_;
    // The last change of the backlog may take the latest position: the pointer has moved on since.
    if (waitingCount_ == 0) sample.position = position_;
    reportedPressed_ = sample.pressed;
    return sample;
}

}  // namespace engine
