#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class Transform;
}

/// Turns the player's press-drag-release into one launch velocity for every player archer. While the finger is
/// held it shows a dotted preview of the arc and turns the aim bow toward the aim; on release it announces the
/// shot, leaves a dotted line where the shot went, hides the preview and gives a haptic pulse. It works only while
/// the player's bow is ready, from a camera-ready moment of the player's turn until the release, and switches
/// itself off for good when the level ends (turn None). A release uses the turn up: the camera-ready moments still
/// pending from the same turn leave the bow in Standby, only a new announcement of the player's turn re-arms it.
class PlayersTrajectoryManager : public engine::Component {
public:
    /// Parent of the preview's dots; its number of children is the number of dots.
    engine::Transform* aimLineParent = nullptr;
    /// Parent of the last shot's dots; needs at least as many children as aimLineParent.
    engine::Transform* aimLineLastShootParent = nullptr;
    /// Only its world x is read: where both dotted lines begin.
    engine::Transform* aimPoint = nullptr;
    /// Divisor of the dot spacing: dots stand swipeAmount / aimLenghtDecreaseAmount metres apart.
    float aimLenghtDecreaseAmount = 1.0f;
    /// Height of the dotted lines' start above the aim bow, metres.
    float aimPointOffsetY = 0.0f;
    /// Launch speed at a full swipe, m/s; also the distance to the point the aim bow looks at.
    float shootPower = 0.0f;
    /// Optional: the mark put on the ground where the aimed arc comes down while the finger is held; put away
    /// with the live dots.
    engine::Transform* landingMarker = nullptr;
    /// The ground the landing mark lies on, along the flight (world x, metres): the player's field up to the
    /// river, the water across it, the enemy's field beyond; each height is where the mark lies there.
    struct LandingGround {
        float riverFrom = 0.0f;
        float riverTo = 0.0f;
        float nearHeight = 0.0f;
        float waterHeight = 0.0f;
        float farHeight = 0.0f;
    };
    LandingGround landingGround;

    /// A pull this long, as a fraction of the screen's height and in any direction, is a full-strength swipe: a
    /// thumb's comfortable travel, so that the whole power range is spread over it.
    static constexpr float FULL_PULL_SCREEN_HEIGHT_FRACTION = 0.4f;
    /// The landing mark breathes: its size swings by this fraction, this many times a second, to catch the eye.
    static constexpr float LANDING_MARKER_PULSE = 0.08f;
    static constexpr float LANDING_MARKER_PULSE_HZ = 1.5f;
    /// The top bar, the army counters and the turn label fill the screen above this fraction of its height: live dots
    /// that would show there are put away, and those within HUD_FADE_BAND below it shrink toward nothing, so the arc
    /// never runs through the HUD.
    static constexpr float HUD_CLEAR_SCREEN_FRACTION = 0.7f;
    static constexpr float HUD_FADE_BAND = 0.08f;
    /// Where the live dots are put away after a shot: below the ground, out of sight.
    static constexpr glm::vec3 HIDDEN_DOT_POSITION{0.0f, -5.0f, 0.0f};

    /// Length in pixels of a full-strength pull on a screen of `screenSize` pixels.
    static float FullPullPixels(glm::vec2 screenSize) { return FULL_PULL_SCREEN_HEIGHT_FRACTION * screenSize.y; }
    /// Drag strength, 0 … 1, of a pull of `pull` pixels on a screen of `screenSize` pixels.
    static float SwipeAmountOf(glm::vec2 pull, glm::vec2 screenSize);

    /// Reads the gravity and the screen size once; the player's turn comes first, the bow waits in Standby.
    void Awake() override;
    /// Listens to camera-ready moments, turn announcements and the aim bow's announcements.
    void OnEnable() override;
    /// Reads the pointer: press begins the aim, hold follows it, release shoots.
    void Update() override;

    /// Ready in the player's turn, Standby otherwise.
    void CameraReady();
    /// Switches the component off for good on None, putting every dot and the landing mark away (the level is over
    /// and its panel shows), then remembers the turn.
    void TurnTypeChange(TurnType type);
    /// Takes the announced aim bow; the last announcement wins.
    void PlayerBowTransform(engine::Transform* bow);

    /// Clamped drag direction (z 0), not re-normalised.
    glm::vec3 AimDirection() const { return aimDirection; }
    /// Drag strength, 0 … 1.
    float SwipeAmount() const { return swipeAmount; }
    /// Launch speed of the current aim, m/s.
    float VelocityPower() const { return velocityPower; }
    /// Screen pixels where the current drag began.
    glm::vec3 StartPos() const { return startPos; }
    /// Whether the player may aim and shoot now.
    BowState PlayerBowState() const { return playerBowState; }
    /// Whether a drag is in progress (aim announced, shot not yet taken).
    bool IsArrowReady() const { return isArrowReady; }
    /// Whether the landing mark shows now (a drag is aiming at a point on the ground).
    bool LandingShown() const;
    /// The aim bow, or nullptr before any announcement.
    engine::Transform* AimBow() const { return playerBowTransform; }

private:
    void BeginAim(glm::vec3 from);
    void FollowPointer(int dotCount);
    void Shoot(int dotCount);
    /// Samples the arc of the current aim from the aim bow's pitch into `points`.
    void SampleArc(int dotCount);
    /// Puts child i of `parent` on arc point i, for i below dotCount.
    void PlaceDots(engine::Transform& parent, int dotCount);
    /// Shrinks and puts away the live dots that would show under the HUD (seen by the main camera).
    void ClearHud(int dotCount);
    /// Puts the landing mark where the launch of the current aim comes down onto landingGround.
    void PlaceLandingMarker();
    /// Puts every child of `parent` away below the ground.
    static void PutAway(engine::Transform* parent);

    engine::Transform* playerBowTransform = nullptr;
    TurnType turnType = TurnType::Player;
    BowState playerBowState = BowState::Standby;
    glm::vec3 startPos{0.0f};
    glm::vec3 deltaPos{0.0f};
    glm::vec3 aimDirection{0.0f};
    glm::vec2 screenSize{0.0f};
    float swipeAmount = 0.0f;
    float velocityPower = 0.0f;
    float gravity = 0.0f;
    bool isArrowReady = false;
    // The landing mark's scale as built: the pulse swings around it.
    glm::vec3 landingMarkerScale{1.0f};
    // A live dot's scale as built: the dots near the HUD shrink from it.
    glm::vec3 liveDotScale{1.0f};
    // Kept between frames so that sampling the arc allocates nothing once it has grown.
    std::vector<glm::vec2> points;
};
