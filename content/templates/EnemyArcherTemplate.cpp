/*
 * Fills the enemy's rank tables once, then returns a builder that makes one enemy archer per run.
 * Each run builds the body, then the rank, the battle parts, and last the archer core and bow,
 * since later steps take what earlier ones returned.
 */
#include "content/templates/EnemyArcherTemplate.h"

#include "content/GameData.h"
#include "content/SharedData.h"
#include "content/art/MaterialLibrary.h"
#include "content/templates/ArcherBody.h"
#include "content/templates/ArcherWiring.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyBow.h"
#include "game/combat/EnemyColliderDetection.h"
#include "game/setup/EnemyRank.h"

engine::Template MakeEnemyArcherTemplate(const GameData& data, SharedData& shared) {
    // The pool builds its enemies before any level exists; they must already read real health and damage.
    shared.SetEnemyRanks(data.tuning.enemyRanks);
    // The bobbing is copied into the builder, so it needs nothing from the game data later; the
    // shared tables are held by address and asked for their lists at each build.
    const BobbingTuning bobbing = data.tuning.enemyBobbing;
    SharedData* tables = &shared;
    return [bobbing, tables](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("EnemyArcher");
        const ArcherGear gear = BuildArcherBody(scene, root.transform(), MaterialLibrary::EnemyCloth());

        auto& rank = root.AddComponent<EnemyRank>();
        WireRank(rank, gear, tables->EnemyArrowDamagesList());

        const ArcherCombat combat = BuildArcherCombat(scene, root, gear, ENEMY_SIDE);
        rank.stature = combat.stature;
        // The two names refer to the components themselves, because ArcherParts holds references;
        // the const does not stop the rank links below.
        const auto [enemy, bow] = AddArcherParts<Enemy, EnemyColliderDetection, EnemyBow>(
            root, gear, combat, tables->EnemyHealthRankList(), bobbing);
        enemy.enemyRank = &rank;
        bow.enemyRank = &rank;
        return root;
    };
}
