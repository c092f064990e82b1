#pragma once

namespace engine {
class Transform;
}

/// Operations on engine types that the game's components share.
struct ExtensionMethods {
    ExtensionMethods() = delete;

    /// Destroys every direct child of `transform`, with everything below it, now: when this returns the children
    /// no longer exist and their disable and destroy handlers (bus unsubscriptions included) have run.
    static void RemoveAllChildren(engine::Transform& transform);
};
