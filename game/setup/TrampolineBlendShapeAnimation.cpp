#include "game/setup/TrampolineBlendShapeAnimation.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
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
    subscriptions.Add(BusSystem::OnPlayTrampolineAnimation, this, &TrampolineBlendShapeAnimation::PlayTrampolineAnimation);
}

void TrampolineBlendShapeAnimation::PlayTrampolineAnimation() {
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
