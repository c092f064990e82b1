#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

/// The two gesture hints of the screen overlay. The merge hint (a hand that presses on one archer and drags it onto
/// another of the same rank, over a text background) plays until the first merge, and on a first run keeps the start button hidden until then (only
/// while two archers on the field share a rank: a battle can always be started when no merge is possible); the
/// shoot hint (a hand pulling back) shows 4 s after the battle starts and hides at the next shot. A battle start stores "Tutorial" = 1,
/// so later runs skip the merge hint.
class TutorialManager : public engine::Component {
public:
    /// Store key that remembers the merge hint has been played through.
    static constexpr const char* TUTORIAL = "Tutorial";
    /// Seconds between the battle start and the shoot hint.
    static constexpr float SHOOT_HINT_DELAY = 4.0f;

    /// The shoot hint.
    engine::GameObject* shootImage = nullptr;
    /// The hand of the merge hint; the element that is animated.
    engine::RectTransform* mergeImage = nullptr;
    /// The background of the merge hint's text.
    engine::GameObject* mergeTextBackground = nullptr;
    /// Ease of the hand's scale pulse.
    engine::AnimationCurve yoyoCurve;
    /// The hand of the shoot hint, under shootImage; it pulls back while the hint shows.
    engine::RectTransform* shootHand = nullptr;

    /// The hand's press: it dips to this scale and back before it drags.
    static constexpr float HAND_PRESS_SCALE = 0.85f;
    /// Seconds of the press, the drag and the rest before the next loop.
    static constexpr float HAND_PRESS_SECONDS = 0.35f;
    static constexpr float HAND_DRAG_SECONDS = 1.0f;
    static constexpr float HAND_REST_SECONDS = 0.4f;
    /// Where the fingertip is in the hand's picture, as a fraction of its size from its centre.
    static constexpr glm::vec2 FINGERTIP{-0.05f, 0.46f};

    /// Starts the hand animation and reads the stored "Tutorial" flag.
    void Awake() override;
    /// Subscribes, hides the shoot hint, and either hides the start button (first run with a merge to make) or the
    /// merge hint.
    void OnEnable() override;
    /// While the merge hint plays, puts the hand's fingertip on its way from one archer to the other, where the
    /// camera shows them now.
    void LateUpdate() override;

    /// Shows the hand and plays its endless press, drag and rest.
    void MergeTutorial();
    /// Handler of OnTurnOffMergeTutorial: stops and hides the merge hint.
    void TurnOffMergeTutorial();
    /// Handler of OnNewLevelStart: stores and flushes the flag, then schedules the shoot hint.
    void LevelStart();
    /// Handler of OnPlayersTakeShoot: hides the shoot hint; the velocity is not used.
    void PlayerShootArrow(glm::vec3 shootVelocity);

private:
    /// Waits SHOOT_HINT_DELAY seconds of game time, then shows the shoot hint once per battle start.
    engine::Routine DelayTutorialVideo();

    /// Screen pixels of the first two archers of one rank on the field, the pair to merge; false without them.
    bool MergePair(glm::vec2& from, glm::vec2& to) const;
    /// Moves `rect` so that its fingertip is at the screen pixel `tip`.
    void PutFingertip(engine::RectTransform& rect, glm::vec2 tip) const;
    /// Starts or stops the shoot hand's pull.
    void PlayShootHand(bool play);

    engine::Sequence mergeHand;
    engine::Sequence shootPull;
    /// How far the hand has dragged, 0 (on the first archer) … 1 (on the second).
    float dragProgress = 0.0f;
    glm::vec3 shootHandStart{0.0f};
    engine::Canvas* canvas = nullptr;
    bool levelStart = false;
    bool tutorialPlayed = false;
};
