#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

/// Marks a rectangle of the screen layout for the setup camera's framing (SetupCameraFraming): the part of the
/// screen the field may show in (the safe area), or an element the field must never show under (the shop cards,
/// the start button, the top bar). Only shown elements count: a marker takes part while its object is active in
/// the hierarchy. Sits on an object with a RectTransform.
class FramingArea : public engine::Component {
public:
    enum class Role {
        Usable,  ///< the field shows inside it
        Cover,   ///< the field stays out of it
    };
    Role role = Role::Cover;

    /// The marked rectangle, or nullptr when the object has none.
    engine::RectTransform* rect() const;

    /// The shown markers of every scene, in the order they were shown.
    static const std::vector<FramingArea*>& allShown() { return shown_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<FramingArea*> shown_;
};
