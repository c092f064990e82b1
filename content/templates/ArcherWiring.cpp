/*
 * Hands the built body, the battle parts and the side's tuning to the components that run an
 * archer, so both sides share one set of assignments. The pointers come from the gear and combat
 * structs, so both must be filled before these functions run. AddArcherParts wires the archer
 * first and the bow last, while each side's template wires its rank itself.
 */
#include "content/templates/ArcherWiring.h"

#include "content/art/MaterialLibrary.h"
#include "content/data/Tuning.h"
#include "content/templates/ArcherBody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/AnimationCurve.h"
#include "game/combat/Archer.h"
#include "game/combat/ArcherBow.h"
#include "game/presentation/CameraReferance.h"
#include "game/presentation/LookAtCamera.h"
#include "game/setup/ArcherRank.h"

namespace {

/// The tuning's curve as an engine curve, key for key.
engine::AnimationCurve ToAnimationCurve(const CurveValue& curve) {
    engine::AnimationCurve result;
    for (const CurveKey& key : curve.keys) result.AddKey({key.time, key.value, key.inTangent, key.outTangent});
    return result;
}

}  // namespace

// The gear is only read, so its lists stay whole for BuildArcherCombat and for the player's
// template, which use it afterwards.
void WireRank(ArcherRank& rank, const ArcherGear& gear, std::vector<IntVariable*> arrowDamages) {
    rank.rankArrowDamages = std::move(arrowDamages);
    rank.bows = gear.bows;
    rank.armors = gear.armors;
    rank.helmets = gear.helmets;
    rank.helmetColors = MaterialLibrary::HelmetColors();
}

void WireArcher(Archer& archer, const ArcherCombat& combat, std::vector<IntVariable*> rankHealth,
                const BobbingTuning& bobbing) {
    archer.rankHealth = std::move(rankHealth);
    // AddArcherParts puts the archer on the root object, so this is the root's transform, and
    // whatever hangs under the root rides along with the bobbing.
    archer.bobbingTransform = &archer.transform();
    archer.ragdoll = combat.ragdoll;
    archer.bloodParticle = combat.blood;
    archer.animator = combat.animator;
    archer.healthBar = combat.healthBar;
    archer.healthBarCanvasGameObject = combat.healthBarCanvas;
    archer.headshotText = combat.headshotText;
    archer.jump = bobbing.jump;
    archer.jumpTopPosY = bobbing.jumpTopPosY;
    archer.jumpBottomPosY = bobbing.jumpBottomPosY;
    archer.moveTopDuration = bobbing.moveTopDuration;
    archer.moveBottomDuration = bobbing.moveBottomDuration;
    archer.moveUp = ToAnimationCurve(bobbing.moveUp);
    archer.moveDown = ToAnimationCurve(bobbing.moveDown);
}

void WireBowAndLabels(engine::GameObject& root, ArcherBow& bow, const ArcherGear& gear, const ArcherCombat& combat) {
    // ArcherGear starts with a null hand, so the gear must come from a finished BuildArcherBody
    // before its object can be taken here.
    bow.bowModel = &gear.leftHand->gameObject();
    root.AddComponent<CameraReferance>().healthBarCanvas = combat.canvas;
    combat.healthBarCanvas->AddComponent<LookAtCamera>();
    combat.headshotText->gameObject().AddComponent<LookAtCamera>();
}
