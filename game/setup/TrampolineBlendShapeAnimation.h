#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class SkinnedMeshRenderer;
}

/// Squashes a trampoline's bed and lets it spring back whenever an archer bounces up from any trampoline: blend
/// shape 0 of the bed's skinned mesh goes 0 → 36 → 0 in steps of 6, one step every 0.01 s.
class TrampolineBlendShapeAnimation : public engine::Component {
public:
    /// Finds the skinned mesh on this component's own object.
    void Awake() override;
    void OnEnable() override;

    /// Restarts the squash from weight 0, ending one that is still running. Asked again in the frame of the last
    /// restart, it changes nothing (the squash cannot have moved on within the frame) and does nothing.
    void PlayTrampolineAnimation();

private:
    engine::Routine TrampolineAnimation();
    void SetSquash(float weight);

    engine::SkinnedMeshRenderer* trampolineMeshRenderer = nullptr;
    int restartFrame = -1;  // the scene frame of the last restart since enabled; -1 for none
};
