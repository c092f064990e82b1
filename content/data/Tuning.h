#pragma once
// The tuning values of data/game.json's "tuning" object, one struct per group, named as in the file. A level of
// data/levels.json may override any subset under its own "tuning"; GameData::tuningFor(i) gives the merged values.
// Lengths are metres, times seconds, angles degrees, positions world [x, y, z] (y up; the player's side toward -x).
// Every number has a range, in content/data/DataRanges.h, named on each field below.
#include <array>
#include <vector>

#include <glm/vec3.hpp>

/// Number of archer ranks, Rank1 … Rank14.
inline constexpr int DATA_RANK_COUNT = 14;

/// A closed range [min, max]; min <= max. In JSON: [min, max].
struct RangeValue {
    float min = 0;
    float max = 0;
};

/// One keyframe of an animation curve (Hermite between keys). In JSON: {"time", "value", "inTangent", "outTangent"};
/// the tangents default to 0.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// An animation curve used as an ease: at least two keys, times strictly increasing (eases run from time 0 to 1).
/// Times, values and tangents within CURVE_TIME, CURVE_VALUE and CURVE_TANGENT.
struct CurveValue {
    std::vector<CurveKey> keys;
};

/// The turn manager.
struct TurnTuning {
    /// Pause between a turn announcement and the camera change, seconds. WAIT.
    float cameraChangeWaitDuration = 0;
};

/// The player's aiming and the dotted preview in the level.
struct AimTuning {
    /// Launch speed at a full swipe, m/s; also the distance to the point the aim bow looks at. LAUNCH_SPEED.
    float shootPower = 0;
    /// Divisor of the dot spacing: dots stand swipeAmount / aimLenghtDecreaseAmount metres apart.
    /// DOT_SPACING_DIVISOR.
    float aimLenghtDecreaseAmount = 0;
    /// Height of the dotted lines' start above the aim bow, metres. AIM_LINE_OFFSET.
    float aimPointOffsetY = 0;
    /// World x of `aimPoint`, where both dotted lines begin. AIM_LINE_X.
    float aimPointX = 0;
    /// Dots under each of the two line parents (the last-shot line gets as many). 0 … 200.
    int dotCount = 0;
};

/// EnemyShootManager.
struct EnemyFireTuning {
    /// Launch speed of the angle computation, m/s, and the distance of the target point (-shootPower, 0, 0) from the
    /// origin. LAUNCH_SPEED.
    float shootPower = 0;
    /// Range of the random launch angle, degrees. LAUNCH_ANGLE.
    RangeValue shootDegree;
    /// Range of the random peak height, an absolute world y, metres. PEAK_HEIGHT.
    RangeValue shootHeight;
    /// Seconds the enemy arrows sit on the bows between the aim and the shot. WAIT.
    float shootWaitDuration = 0;
    /// World position of `enemysTransform`, the launch point of the computation. ENEMY_LAUNCH_POINT.
    glm::vec3 anchor{0};
    /// A lost level comes back a little easier: each loss in a row at the same level lowers both ends of
    /// `shootHeight` by this much, metres, so that more enemy arrows fall short. At least 0.
    float shootHeightDropPerLoss = 0;
    /// Losses in a row past this many ease it no further.
    int maxEasedLosses = 0;
};

/// The bobbing of the Player or the Enemy template.
struct BobbingTuning {
    /// Whether the archer bobs during the battle.
    bool jump = false;
    /// Local height of the top of a bob, metres (the player's is above its trampoline). BOB_HEIGHT.
    float jumpTopPosY = 0;
    /// Local height of the bottom of a bob, metres. BOB_HEIGHT.
    float jumpBottomPosY = 0;
    /// Duration of the upward move, seconds. MOVE_DURATION.
    float moveTopDuration = 0;
    /// Duration of the downward move, seconds. MOVE_DURATION.
    float moveBottomDuration = 0;
    /// Ease of the upward move.
    CurveValue moveUp;
    /// Ease of the downward move.
    CurveValue moveDown;
};

/// MergeTouchController.
struct MergeTuning {
    /// Duration of the merge scale shake, seconds. MOVE_DURATION.
    float mergeRotateDuration = 0;
    /// Ease of the merge spin.
    CurveValue mergeRotateCurve;
};

/// TutorialManager.
struct TutorialTuning {
    /// Ease of the hint hand's scale tween.
    CurveValue yoyoCurve;
};

/// Where the level template puts the two armies.
struct PlacementTuning {
    /// World position of `playersParent`, unrotated: slot 0 of the trampoline grid stands here, later rows toward -x.
    /// PLAYERS_PARENT.
    glm::vec3 playersParent{0};
    /// World position of `enemysParent`, the frame of the mirrored enemy formation. ENEMYS_PARENT.
    glm::vec3 enemysParent{0};
    /// Yaw of `enemysParent`, degrees. At 0 the enemies copy the player archers' slot positions facing them, and
    /// the overflow line (local x = 3 k) runs away from the player. FORMATION_YAW.
    float enemysParentYaw = 0;
};

/// The enemy archers' per-rank tables (the player's live in the save data).
struct EnemyRankTuning {
    /// Health of an enemy of each rank, index = rank value (Rank1 = 0). Each 1 … 100000.
    std::array<int, DATA_RANK_COUNT> health{};
    /// Damage of an arrow shot by an enemy of each rank. Each 0 … 100000.
    std::array<int, DATA_RANK_COUNT> arrowDamage{};
};

/// Every tuning value, as game.json gives it or merged with a level's overrides.
struct TuningValues {
    TurnTuning turns;
    AimTuning aim;
    EnemyFireTuning enemyFire;
    BobbingTuning playerBobbing;
    BobbingTuning enemyBobbing;
    MergeTuning merge;
    TutorialTuning tutorial;
    PlacementTuning placement;
    EnemyRankTuning enemyRanks;
};
