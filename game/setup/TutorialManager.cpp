#include "game/setup/TutorialManager.h"

#include <array>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/setup/PlayerRank.h"

namespace {

/// The hand shrinks to this scale and back (the yoyo curve returns it) before it slides.
const glm::vec3 kHandPressScale{0.3f, 0.3f, 0.3f};
/// Where the hand slides to, in its parent's space: from one trampoline to the next.
const glm::vec3 kHandSlideEnd{0.0f, 190.0f, 0.0f};
constexpr float kHandPressDuration = 0.65f;
constexpr float kHandSlideDuration = 1.0f;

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
    mergeHand = engine::TweenManager::Of(scene()).NewSequence();
    MergeTutorial();
    tutorialPlayed = engine::Prefs::GetInt(TUTORIAL, 0) != 0;
}

void TutorialManager::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &TutorialManager::LevelStart);
    subscriptions.Add(BusSystem::OnTurnOffMergeTutorial, this, &TutorialManager::TurnOffMergeTutorial);
    subscriptions.Add(BusSystem::OnPlayersTakeShoot, this, &TutorialManager::PlayerShootArrow);
    Show(shootImage, false);
    if (!tutorialPlayed && MergePossible(scene())) {
        // A first run: the battle cannot start before the player has merged once. An army saved after its merge
        // (a pause or quit before the first battle) has no pair left and nothing to buy one with: teaching the
        // merge then would hide the start button for good, so the hint stays off and the battle can start.
        BusSystem::CallTurnOffStartButton();
    } else {
        TurnOffMergeTutorial();
    }
}

void TutorialManager::OnDisable() { subscriptions.Release(); }

void TutorialManager::MergeTutorial() {
    if (!mergeImage) return;
    Show(&mergeImage->gameObject(), true);
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    engine::Transform& hand = mergeImage->transform();
    mergeHand.Append(tweens.Scale(hand, kHandPressScale, kHandPressDuration).SetEase(yoyoCurve))
        .Append(tweens.LocalMove(hand, kHandSlideEnd, kHandSlideDuration))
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
        levelStart = false;
    }
}

void TutorialManager::PlayerShootArrow(glm::vec3) { Show(shootImage, false); }
