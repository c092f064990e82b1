#include "game/setup/TrampolineBlendShapeAnimation.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/BusSystem.h"

namespace {

/// The blend shape that presses the bed down.
constexpr int kSquashShape = 0;
/// Deepest squash and the size of one step, on the engine's 0 … 100 weight scale.
constexpr int kDeepestSquash = 36;
constexpr int kSquashStep = 6;
/// Seconds between steps: one frame at ordinary frame rates.
constexpr float kStepSeconds = 0.01f;

}  // namespace

void TrampolineBlendShapeAnimation::Awake() {
    trampolineMeshRenderer = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
}

void TrampolineBlendShapeAnimation::OnEnable() {
    restartFrame = -1;  // disabling ended the squash: the next request starts one whatever the frame
    subscriptions.Add(BusSystem::OnPlayTrampolineAnimation, this, &TrampolineBlendShapeAnimation::PlayTrampolineAnimation);
}

void TrampolineBlendShapeAnimation::PlayTrampolineAnimation() {
    // Every bob of every archer asks every trampoline to flex: fifteen archers bobbing together ask fifteen times in
    // one frame. The squash's first wait ends in a later frame, so a second restart would leave the same weight and
    // the same wait behind.
    const int frame = scene().frameCount();
    if (frame == restartFrame) return;
    restartFrame = frame;
    StopAllRoutines();
    SetSquash(0.0f);
    StartRoutine(TrampolineAnimation());
}

engine::Routine TrampolineBlendShapeAnimation::TrampolineAnimation() {
    for (int weight = 0; weight <= kDeepestSquash; weight += kSquashStep) {
        SetSquash(static_cast<float>(weight));
        co_await engine::WaitForSeconds(kStepSeconds);
    }
    co_await engine::NextFrame();
    for (int weight = kDeepestSquash; weight >= 0; weight -= kSquashStep) {
        SetSquash(static_cast<float>(weight));
        co_await engine::WaitForSeconds(kStepSeconds);
    }
    co_await engine::NextFrame();
    SetSquash(0.0f);
}

void TrampolineBlendShapeAnimation::SetSquash(float weight) {
    if (trampolineMeshRenderer) trampolineMeshRenderer->SetBlendShapeWeight(kSquashShape, weight);
}
