#include "content/templates/PlayerArcherTemplate.h"

#include "content/GameData.h"
#include "content/SharedData.h"
#include "content/art/MaterialLibrary.h"
#include "content/templates/ArcherBody.h"
#include "content/templates/ArcherWiring.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/LookAtCamera.h"
#include "game/setup/ArcherStature.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Player.h"
#include "game/combat/PlayerBow.h"
#include "game/combat/PlayerColliderDetection.h"
#include "game/setup/PlayerRank.h"

namespace {

/// The label floats over the health bar, clear of the helmet and its plume at every rank (the stature raises both
/// as the archer grows): a white number on a dark badge, turned to the camera, so it reads on sky, grass and the
/// palest helmet alike.
const glm::vec3 kRankLabelPosition{0.0f, 3.12f, 0.0f};
constexpr float kRankLabelSize = 0.42f;
const glm::vec2 kBadgeSize{78.0f, 58.0f};  // canvas units
constexpr float kBadgeScale = 0.01f;       // metres per canvas unit
/// The badge sits this far behind the number as the camera sees it, so it is drawn first.
constexpr float kBadgeBehind = 0.08f;

engine::TextMesh& AddRankLabel(engine::Scene& scene, engine::Transform& root) {
    engine::GameObject& label = scene.CreateGameObject("RankNumberUI", &root);
    label.transform().SetLocalPosition(kRankLabelPosition);
    label.AddComponent<LookAtCamera>();

    engine::GameObject& badge = scene.CreateGameObject("RankBadge", &label.transform());
    badge.transform().SetLocalPosition({0.0f, 0.0f, -kBadgeBehind});
    badge.transform().SetLocalScale(glm::vec3(kBadgeScale));
    auto& canvas = badge.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    canvas.SetWorldSize(kBadgeSize);
    engine::GameObject& plate = scene.CreateGameObject("RankBadgePlate", &badge.transform());
    auto& rect = plate.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = plate.AddComponent<engine::Image>();
    image.SetColor({0.06f, 0.08f, 0.16f, 0.88f});
    image.SetCornerRadius(kBadgeSize.y * 0.5f);
    image.SetRaycastTarget(false);

    engine::GameObject& text = scene.CreateGameObject("RankText", &label.transform());
    auto& mesh = text.AddComponent<engine::TextMesh>();
    mesh.characterSize = kRankLabelSize;
    mesh.faceCamera = true;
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
        rank.stature = combat.stature;
        combat.stature->rankLabel = rank.rankTextMesh->transform().parent();
        const auto [player, bow] = AddArcherParts<Player, PlayerColliderDetection, PlayerBow>(
            root, gear, combat, tables->HealthRankList(), bobbing);
        player.playerRank = &rank;
        bow.playerRank = &rank;
        bow.playerSpineBone = gear.spineAim;
        return root;
    };
}
