#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class Transform;

/// In which space a virtual camera's follow offset is given.
enum class FollowSpace {
    World,        ///< added to the target's position as it is; the camera does not turn with the target
    TargetLocal,  ///< turned by the target's rotation first, so the camera keeps its place behind a turning target
};

/// A camera rig: where the engine camera should be and where it should look. The CameraBrain makes the one with
/// the highest priority live and moves the engine camera to its `State()`.
///
/// Without a follow target the rig stands at its own object's position; without a look-at target it keeps its
/// own object's rotation. Targets are held weakly: a destroyed target counts as none.
class VirtualCamera : public Component {
public:
    /// Higher wins; among equals the camera that became live or was given its priority last wins.
    int Priority() const { return priority_; }
    /// Sets the priority (counts as "given its priority now" for ties, even when the value is unchanged).
    void SetPriority(int priority);

    /// The transform this camera follows, or nullptr.
    Transform* Follow() const;
    void SetFollow(Transform* target);
    /// The transform this camera looks at, or nullptr.
    Transform* LookAt() const;
    void SetLookAt(Transform* target);

    /// Offset from the follow target's position, in world units, in `followSpace()`.
    glm::vec3 followOffset() const { return followOffset_; }
    void SetFollowOffset(glm::vec3 offset) { followOffset_ = offset; }
    /// Usually World.
    FollowSpace followSpace() const { return followSpace_; }
    void SetFollowSpace(FollowSpace space) { followSpace_ = space; }
    /// World-space offset from the look-at target's position to the point looked at.
    glm::vec3 lookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(glm::vec3 offset) { lookAtOffset_ = offset; }

    /// The lens handed to the engine camera while this camera is live.
    const CameraLens& lens() const { return lens_; }
    void SetLens(const CameraLens& lens) { lens_ = lens; }
    /// Vertical field of view in degrees for a perspective engine camera.
    void SetFieldOfView(float degrees) { lens_.fieldOfView = degrees; }
    /// Half height in world units for an orthographic engine camera.
    void SetOrthographicSize(float halfHeight) { lens_.orthographicSize = halfHeight; }

    /// Gives this camera a noise stage (replacing any earlier one) and returns it.
    CameraNoise& AddNoise(const CameraNoise& profile = CameraNoise());
    /// The noise stage, or nullptr when the camera has none.
    CameraNoise* Noise() { return noise_ ? &*noise_ : nullptr; }

    /// The pose and lens this camera wants now: follow, then look-at, then noise.
    CameraState State() const;

    /// Live virtual cameras of every scene, in the order they became live.
    static const std::vector<VirtualCamera*>& allCameras() { return live_; }
    /// Orders ties: increases every time a camera becomes live or is given its priority.
    uint64_t prioritySerial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    /// Runs the noise on in game time.
    void Update() override;

private:
    void StampSerial() { serial_ = ++lastSerial_; }

    int priority_ = 10;
    Ref<GameObject> follow_;
    Ref<GameObject> lookAt_;
    glm::vec3 followOffset_{0.0f};
    FollowSpace followSpace_ = FollowSpace::World;
    glm::vec3 lookAtOffset_{0.0f};
    CameraLens lens_;
    std::optional<CameraNoise> noise_;
    uint64_t serial_ = 0;

    static inline uint64_t lastSerial_ = 0;
    static inline std::vector<VirtualCamera*> live_;
};

}  // namespace engine
