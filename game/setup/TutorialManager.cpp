#include "game/setup/TutorialManager.h"

#include <array>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/setup/PlayerRank.h"

namespace {

/// Where the hand drags to, in its parent's space, when no pair of archers is in sight (no camera, no pool).
const glm::vec3 kHandFallbackDrag{0.0f, 190.0f, 0.0f};
/// The shoot hand's pull, in canvas units: down and to the left, the way a thumb pulls the bow back, about a
/// quarter of the screen's height.
const glm::vec3 kShootPull{-260.0f, -380.0f, 0.0f};
constexpr float kShootPullSeconds = 0.9f;
constexpr float kShootRestSeconds = 0.5f;

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

/// Whether two of the player's archers on the field share a rank, so a merge can be made now. Without pools there
/// is no field to look at, and the hint behaves as on every first run.
bool MergePossible(const engine::Scene& scene) {
    const Pooling* pools = Pooling::Find(scene);
    if (!pools) return true;
    std::array<int, RANK_COUNT> onField{};
    bool pair = false;
    pools->Player.ForEachActive([&](int, const engine::GameObject* archer) {
        const PlayerRank* rank = archer && archer->activeSelf() ? archer->GetComponent<PlayerRank>() : nullptr;
        if (!rank) return;
        const auto index = static_cast<std::size_t>(rank->PlayerRankType);
        if (index < onField.size() && ++onField[index] >= 2) pair = true;
    });
    return pair;
}

}  // namespace

void TutorialManager::Awake() {
    canvas = gameObject().GetComponent<engine::Canvas>();
    if (shootHand) shootHandStart = shootHand->transform().localPosition();
    mergeHand = engine::TweenManager::Of(scene()).NewSequence();
    MergeTutorial();
    tutorialPlayed = engine::Prefs::GetInt(TUTORIAL, 0) != 0;
}

void TutorialManager::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &TutorialManager::LevelStart);
    subscriptions.Add(BusSystem::OnTurnOffMergeTutorial, this, &TutorialManager::TurnOffMergeTutorial);
    subscriptions.Add(BusSystem::OnPlayersTakeShoot, this, &TutorialManager::PlayerShootArrow);
    Show(shootImage, false);
    PlayShootHand(false);
    if (!tutorialPlayed && MergePossible(scene())) {
        // A first run: the battle cannot start before the player has merged once. An army saved after its merge
        // (a pause or quit before the first battle) has no pair left and nothing to buy one with: teaching the
        // merge then would hide the start button for good, so the hint stays off and the battle can start.
        BusSystem::CallTurnOffStartButton();
    } else {
        TurnOffMergeTutorial();
    }
}

void TutorialManager::MergeTutorial() {
    if (!mergeImage) return;
    Show(&mergeImage->gameObject(), true);
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    engine::Transform& hand = mergeImage->transform();
    // Press, drag, rest, again: the gesture itself, at the hand's full size.
    mergeHand.Append(tweens.Scale(hand, glm::vec3(HAND_PRESS_SCALE), HAND_PRESS_SECONDS).SetEase(yoyoCurve))
        .Append(tweens
                    .To<float>([this] { return dragProgress; }, [this](float p) { dragProgress = p; }, 1.0f,
                               HAND_DRAG_SECONDS, this)
                    .SetEase(engine::Ease::InOutSine))
        .AppendInterval(HAND_REST_SECONDS)
        .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialManager::LateUpdate() {
    if (!mergeImage || !mergeImage->gameObject().activeSelf()) return;
    glm::vec2 from, to;
    if (MergePair(from, to)) {
        PutFingertip(*mergeImage, from + (to - from) * dragProgress);
    } else {
        mergeImage->transform().SetLocalPosition(kHandFallbackDrag * dragProgress);
    }
}

bool TutorialManager::MergePair(glm::vec2& from, glm::vec2& to) const {
    const Pooling* pools = Pooling::Find(scene());
    const engine::Camera* camera = engine::Camera::main();
    if (!pools || !camera) return false;
    std::array<const engine::GameObject*, RANK_COUNT> first{};
    const engine::GameObject* pairFrom = nullptr;
    const engine::GameObject* pairTo = nullptr;
    pools->Player.ForEachActive([&](int, const engine::GameObject* archer) {
        if (pairTo) return;
        const PlayerRank* rank = archer && archer->activeInHierarchy() ? archer->GetComponent<PlayerRank>() : nullptr;
        if (!rank) return;
        const auto index = static_cast<std::size_t>(rank->PlayerRankType);
        if (index >= first.size()) return;
        if (!first[index]) {
            first[index] = archer;
        } else {
            pairFrom = first[index];
            pairTo = archer;
        }
    });
    if (!pairTo) return false;
    // At the archers' waists: where a finger presses to pick one up.
    const glm::vec3 waist{0.0f, 1.0f, 0.0f};
    const glm::vec3 a = camera->WorldToScreenPoint(pairFrom->transform().position() + waist);
    const glm::vec3 b = camera->WorldToScreenPoint(pairTo->transform().position() + waist);
    if (a.z <= 0.0f || b.z <= 0.0f) return false;
    from = glm::vec2(a);
    to = glm::vec2(b);
    return true;
}

void TutorialManager::PutFingertip(engine::RectTransform& rect, glm::vec2 tip) const {
    const engine::Rect now = rect.ScreenRect();
    const glm::vec2 centre{now.x + now.width * 0.5f, now.y + now.height * 0.5f};
    const glm::vec2 fingertip = centre + FINGERTIP * glm::vec2(now.width, now.height);
    const float perUnit = canvas ? canvas->scaleFactor() : 1.0f;
    if (perUnit <= 0.0f) return;
    const glm::vec2 move = (tip - fingertip) / perUnit;
    rect.transform().SetLocalPosition(rect.transform().localPosition() + glm::vec3(move, 0.0f));
}

void TutorialManager::PlayShootHand(bool play) {
    shootPull.Kill(false);
    if (!shootHand) return;
    engine::Transform& hand = shootHand->transform();
    hand.SetLocalPosition(shootHandStart);
    if (!play) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    shootPull = tweens.NewSequence();
    shootPull.Append(tweens.LocalMove(hand, shootHandStart + kShootPull, kShootPullSeconds).SetEase(engine::Ease::InOutSine))
        .AppendInterval(kShootRestSeconds)
        .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialManager::TurnOffMergeTutorial() {
    mergeHand.Kill(false);
    if (mergeImage) Show(&mergeImage->gameObject(), false);
    Show(mergeTextBackground, false);
}

void TutorialManager::LevelStart() {
    // Stored at the battle start, not at the merge: quitting before the battle shows the merge hint again.
    engine::Prefs::SetInt(TUTORIAL, 1);
    engine::Prefs::Save();
    levelStart = true;
    StartRoutine(DelayTutorialVideo());
}

engine::Routine TutorialManager::DelayTutorialVideo() {
    co_await engine::WaitForSeconds(SHOOT_HINT_DELAY);
    if (levelStart) {
        Show(shootImage, true);
        PlayShootHand(true);
        levelStart = false;
    }
}

void TutorialManager::PlayerShootArrow(glm::vec3) {
    Show(shootImage, false);
    PlayShootHand(false);
}
