#pragma once
#include <memory>

namespace engine {

/// Shared by an object and every weak handle to it; `alive` turns false when the object is destroyed.
struct LifeToken {
    bool alive = true;
};
using LifeTokenPtr = std::shared_ptr<LifeToken>;

/// Base of everything that weak handles and event listener lists must see die (game objects, components).
class Tracked {
public:
    Tracked() : token_(std::make_shared<LifeToken>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { token_->alive = false; }

    /// The token weak handles hold; never null.
    const LifeTokenPtr& lifeToken() const { return token_; }
    /// False once the object has been destroyed (it may still be in memory while its destruction runs).
    bool alive() const { return token_->alive; }

protected:
    /// Called by the scene at the start of a destruction, before any memory is freed.
    void MarkDestroyed() { token_->alive = false; }

private:
    LifeTokenPtr token_;
};

}  // namespace engine
