#pragma once
#include "content/data/Tuning.h"
#include "engine/tween/AnimationCurve.h"

/// The tuning's curve as an engine curve, key for key.
inline engine::AnimationCurve ToAnimationCurve(const CurveValue& curve) {
    engine::AnimationCurve result;
    for (const CurveKey& key : curve.keys) result.AddKey({key.time, key.value, key.inTangent, key.outTangent});
    return result;
}

/// Copies a side's bobbing tuning into an archer's parameters (a Player or an Enemy).
template <class Archer>
void ApplyBobbing(Archer& archer, const BobbingTuning& tuning) {
    archer.jump = tuning.jump;
    archer.jumpTopPosY = tuning.jumpTopPosY;
    archer.jumpBottomPosY = tuning.jumpBottomPosY;
    archer.moveTopDuration = tuning.moveTopDuration;
    archer.moveBottomDuration = tuning.moveBottomDuration;
    archer.moveUp = ToAnimationCurve(tuning.moveUp);
    archer.moveDown = ToAnimationCurve(tuning.moveDown);
}
