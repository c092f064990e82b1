#pragma once
#include <stdexcept>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

/// A part a template must wire is missing. Thrown when the component starts (and where it would use the part), so
/// the scene logs and counts it by name as the level is built instead of the game playing on silently wrong.
class MissingPart : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// `*part`; throws MissingPart naming the component, its object and the part when the template left it unset.
template <class T>
T& RequirePart(T* part, const engine::Component& owner, const char* component, const char* name) {
    if (!part)
        throw MissingPart(std::string(component) + " on \"" + owner.gameObject().name() + "\" has no " + name +
                          ": its template must wire it");
    return *part;
}
