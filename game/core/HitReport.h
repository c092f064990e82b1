#pragma once
#include <glm/vec3.hpp>

/// One hit an archer took, told to whatever shows hits on the screen.
struct HitReport {
    /// World point over the archer's head, metres.
    glm::vec3 where{0.0f};
    /// Health points taken.
    int damage = 0;
    /// A head hit.
    bool head = false;
};

/// Where the archers tell their hits for the feedback drawn over them. A single listener, kept apart from the bus:
/// it is decoration, nothing of the game's rules may hang on it, and with no listener a hit tells no one.
class HitListener {
public:
    /// Shows or sounds one hit.
    virtual void OnHit(const HitReport& hit) = 0;

    /// The listener now installed, or nullptr.
    static HitListener* Current() { return current_; }
    /// Installs `listener` in place of any other.
    static void Install(HitListener* listener) { current_ = listener; }
    /// Removes `listener` if it is the one installed.
    static void Uninstall(const HitListener* listener) {
        if (current_ == listener) current_ = nullptr;
    }
    /// Tells the installed listener, if any.
    static void Tell(const HitReport& hit) {
        if (current_) current_->OnHit(hit);
    }

protected:
    ~HitListener() = default;

private:
    static inline HitListener* current_ = nullptr;
};
