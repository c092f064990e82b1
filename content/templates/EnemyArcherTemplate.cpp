#include "content/templates/EnemyArcherTemplate.h"

#include "content/GameData.h"
#include "content/SharedData.h"
#include "content/art/MaterialLibrary.h"
#include "content/templates/ArcherBobbing.h"
#include "content/templates/ArcherBody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyBow.h"
#include "game/combat/EnemyColliderDetection.h"
#include "game/presentation/CameraReferance.h"
#include "game/presentation/LookAtCamera.h"
#include "game/setup/EnemyRank.h"

engine::Template MakeEnemyArcherTemplate(const GameData& data, SharedData& shared) {
    // The pool builds its enemies before any level exists; they must already read real health and damage.
    shared.SetEnemyRanks(data.tuning.enemyRanks);
    const BobbingTuning bobbing = data.tuning.enemyBobbing;
    SharedData* tables = &shared;
    return [bobbing, tables](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("EnemyArcher");
        const ArcherGear gear = BuildArcherBody(scene, root.transform(), MaterialLibrary::EnemyCloth());

        auto& rank = root.AddComponent<EnemyRank>();
        rank.rankArrowDamages = tables->EnemyArrowDamagesList();
        rank.bows = gear.bows;
        rank.armors = gear.armors;
        rank.helmets = gear.helmets;
        rank.helmetColors = MaterialLibrary::HelmetColors();

        const ArcherCombat combat = BuildArcherCombat(scene, root, gear, ENEMY_SIDE);
        auto& enemy = root.AddComponent<Enemy>();
        enemy.rankHealth = tables->EnemyHealthRankList();
        enemy.bobbingTransform = &root.transform();
        enemy.enemyRank = &rank;
        enemy.ragdoll = combat.ragdoll;
        enemy.bloodParticle = combat.blood;
        enemy.animator = combat.animator;
        enemy.healthBar = combat.healthBar;
        enemy.healthBarCanvasGameObject = combat.healthBarCanvas;
        enemy.headshotText = combat.headshotText;
        ApplyBobbing(enemy, bobbing);
        combat.headZone->AddComponent<EnemyColliderDetection>().enemy = &enemy;
        combat.bodyZone->AddComponent<EnemyColliderDetection>().enemy = &enemy;

        auto& bow = combat.bowHolder->AddComponent<EnemyBow>();
        bow.enemyRank = &rank;
        bow.bowModel = &gear.leftHand->gameObject();  // the hand holds every bow: hiding it hides them all for spears

        root.AddComponent<CameraReferance>().healthBarCanvas = combat.canvas;
        combat.healthBarCanvas->AddComponent<LookAtCamera>();
        combat.headshotText->gameObject().AddComponent<LookAtCamera>();
        return root;
    };
}
