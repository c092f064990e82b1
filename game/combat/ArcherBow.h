#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class RigidBody;
class Transform;
class VirtualCamera;
}  // namespace engine
class Arrow;

/// What tells one side's bows from the other's in the bow core; each side states its own in its .cpp.
struct BowSideRules {
    /// The bow's name in the log.
    const char* name;
    /// Tag and physics layer a taken arrow gets, by which the other side's hit zones know it.
    const char* arrowTag;
    const char* arrowLayer;
    /// Seats a taken arrow (its body kinematic) on the bow's transform, in the side's pose.
    void (*seat)(engine::Transform& arrow, engine::RigidBody* body, engine::Transform& bow);
};

/// The bow core both sides share: it takes an arrow from the arrow pool at the side's aim, tags it for its side,
/// gives it the archer's damage and holds it; on the side's shot it launches the arrow still held with the given
/// velocity, points the arrow camera at it and asks for the shot sound. It hides its bow model in spear levels.
class ArcherBow : public engine::Component {
public:
    /// The visible bow, hidden for spears.
    engine::GameObject* bowModel = nullptr;

    /// Keeps its own transform and the side's arrow layer number.
    void Awake() override;

    /// Handler of OnShootedModelChange: the bow model shows for arrows and hides for spears.
    void ShootedModelChange(ShootedModelType type);
    /// Handler of OnCameraReference: keeps the arrow camera.
    void CameraReference(engine::VirtualCamera* camera);
    /// Makes the arrow camera follow the arrow taken last and switches to it.
    void CameraFollowArrow();

    /// The arrow object taken last, or nullptr.
    engine::GameObject* ArrowClone() const { return arrowClone.get(); }
    /// The arrow camera heard last, or nullptr.
    engine::VirtualCamera* ArrowCamera() const { return arrowCamera; }

protected:
    explicit ArcherBow(const BowSideRules& sideRules) : rules(sideRules) {}

    /// Takes an arrow from the pool, tags it for the side, gives it `damage` (if any) and seats it on the bow.
    void TakeArrow(std::optional<int> damage);
    /// Launches the arrow still held here with `velocity` (m/s); an arrow already gone stays where it is.
    void LaunchArrow(glm::vec3 velocity);
    /// The taken arrow is still seated on this bow.
    bool HoldsArrow() const;

    /// Handlers the side fills in OnEnable; released in OnDisable.
    engine::Transform* bowTransform = nullptr;
    engine::Transform* arrowTransform = nullptr;

private:
    const BowSideRules& rules;
    engine::VirtualCamera* arrowCamera = nullptr;
    engine::Ref<engine::GameObject> arrowClone;
    engine::RigidBody* arrowRigidbody = nullptr;
    int arrowLayer = 0;
};
