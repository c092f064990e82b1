#include "content/templates/PlayerArcherTemplate.h"

#include "content/GameData.h"
#include "content/SharedData.h"
#include "content/art/MaterialLibrary.h"
#include "content/templates/ArcherBody.h"
#include "content/templates/ArcherWiring.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Player.h"
#include "game/combat/PlayerBow.h"
#include "game/combat/PlayerColliderDetection.h"
#include "game/setup/PlayerRank.h"

namespace {

/// The label floats above the helmet's plume.
const glm::vec3 kRankLabelPosition{0.0f, 2.35f, 0.0f};
constexpr float kRankLabelSize = 0.45f;

engine::TextMesh& AddRankLabel(engine::Scene& scene, engine::Transform& root) {
    engine::GameObject& label = scene.CreateGameObject("RankNumberUI", &root);
    label.transform().SetLocalPosition(kRankLabelPosition);
    engine::GameObject& text = scene.CreateGameObject("RankText", &label.transform());
    auto& mesh = text.AddComponent<engine::TextMesh>();
    mesh.characterSize = kRankLabelSize;
    mesh.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    return mesh;
}

}  // namespace

engine::Template MakePlayerArcherTemplate(const GameData& data, SharedData& shared) {
    const BobbingTuning bobbing = data.tuning.playerBobbing;
    SharedData* tables = &shared;
    return [bobbing, tables](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("PlayerArcher");
        root.SetTag("Player");
        const ArcherGear gear = BuildArcherBody(scene, root.transform(), MaterialLibrary::PlayerCloth());

        auto& rank = root.AddComponent<PlayerRank>();
        rank.rankTextMesh = &AddRankLabel(scene, root.transform());
        WireRank(rank, gear, tables->ArrowDamagesList());
        rank.helmetMeshRenderers = gear.helmetRenderers;

        const ArcherCombat combat = BuildArcherCombat(scene, root, gear, PLAYER_SIDE);
        const auto [player, bow] = AddArcherParts<Player, PlayerColliderDetection, PlayerBow>(
            root, gear, combat, tables->HealthRankList(), bobbing);
        player.playerRank = &rank;
        bow.playerRank = &rank;
        bow.playerSpineBone = gear.spineAim;
        return root;
    };
}
