#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Subscriptions.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

/// The two gesture hints of the screen overlay. The merge hint (a hand that pulses and slides, over a text
/// background) plays until the first merge, and on a first run keeps the start button hidden until then (only
/// while two archers on the field share a rank: a battle can always be started when no merge is possible); the
/// shoot hint shows 4 s after the battle starts and hides at the next shot. A battle start stores "Tutorial" = 1,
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

    /// Starts the hand animation and reads the stored "Tutorial" flag.
    void Awake() override;
    /// Subscribes, hides the shoot hint, and either hides the start button (first run with a merge to make) or the
    /// merge hint.
    void OnEnable() override;
    /// Leaves the bus.
    void OnDisable() override;

    /// Shows the hand and plays its endless pulse-and-slide sequence.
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

    engine::Sequence mergeHand;
    bool levelStart = false;
    bool tutorialPlayed = false;
    engine::Subscriptions subscriptions;
};
