// The ballistic formulas. Each formula has one table; its cases differ only by numbers, and each case is
// named after the fault it would catch.
#include "game/combat/ProjectileMathCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Corvane::Shoot::ProjectileMathCalculator;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// NaN expects NaN, an infinity expects that infinity, anything else a value within tolerance.
void ExpectValue(float actual, float expected, float tolerance, const char* what) {
    SCOPED_TRACE(what);
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << "got " << actual;
    } else if (std::isinf(expected)) {
        EXPECT_EQ(actual, expected);
    } else {
        EXPECT_NEAR(actual, expected, tolerance);
    }
}

template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// --- SolveBallisticArcLateral ---

struct LateralCase {
    const char* name;
    glm::vec3 projPos;
    float lateralSpeed;
    glm::vec3 targetPos;
    float maxHeight;
    bool solved;
    glm::vec3 fireVelocity;
    float gravity;
    float tolerance;
};

class SolveBallisticArcLateralTest : public testing::TestWithParam<LateralCase> {};

TEST_P(SolveBallisticArcLateralTest, GivesVelocityAndGravity) {
    const LateralCase& c = GetParam();
    glm::vec3 velocity(99.0f);
    float gravity = 99.0f;
    const bool solved = ProjectileMathCalculator::SolveBallisticArcLateral(c.projPos, c.lateralSpeed, c.targetPos,
                                                                           c.maxHeight, velocity, gravity);
    EXPECT_EQ(solved, c.solved);
    ExpectValue(velocity.x, c.fireVelocity.x, c.tolerance, "fireVelocity.x");
    ExpectValue(velocity.y, c.fireVelocity.y, c.tolerance, "fireVelocity.y");
    ExpectValue(velocity.z, c.fireVelocity.z, c.tolerance, "fireVelocity.z");
    ExpectValue(gravity, c.gravity, c.tolerance, "gravity");
}

INSTANTIATE_TEST_SUITE_P(
    Ballistics, SolveBallisticArcLateralTest,
    testing::Values(
        // T = 2, peak 5 at t = 1.
        LateralCase{"FlatShot_WrongFlightTimeOrHeightFormula", {0, 0, 0}, 5, {10, 0, 0}, 5, true, {5, 10, 0}, 10,
                    0},
        LateralCase{"TargetStraightAbove_ReportsNoSolution", {0, 0, 0}, 5, {0, 10, 0}, 5, false, {0, 0, 0}, NaN, 0},
        LateralCase{"SamePoint_ReportsNoSolution", {3, 4, 5}, 5, {3, 4, 5}, 5, false, {0, 0, 0}, NaN, 0},
        // L = 5 along (0.6, 0, 0.8); a = c = 2, b = 6.
        LateralCase{"DiagonalXZ_DirectionNotNormalized", {1, 2, 3}, 2.5f, {4, 2, 7}, 6, true, {1.5f, 8, 2}, 8,
                    1e-5f},
        // The enemy side shoots toward -x; maxHeight is absolute: 1 is only 0 above the start.
        LateralCase{"EnemySide_MaxHeightTakenAboveStart", {5, 1, 0}, 5, {-5, 0, 0}, 1, true, {-5, 0.5f, 0}, 1,
                    1e-6f},
        LateralCase{"PeakBelowMidpoint_GravityNotNegative", {0, 0, 0}, 5, {10, 0, 0}, -5, true, {5, -10, 0}, -10,
                    0},
        LateralCase{"ZeroLateralSpeed_InfiniteTimeNotHandled", {0, 0, 0}, 0, {10, 0, 0}, 5, true, {0, 0, 0}, 0, 0},
        LateralCase{"NaNLateralSpeed_NaNNotPropagated", {0, 0, 0}, NaN, {10, 0, 0}, 5, true, {NaN, NaN, NaN}, NaN,
                    0}),
    CaseName<LateralCase>);

// Below 0.00001 the direction is zero, so only the vertical part remains (T = L = 5e-6).
TEST(SolveBallisticArcLateralEdgeTest, TinyDistance_DirectionZeroButHeightSolved) {
    glm::vec3 velocity;
    float gravity;
    const float l = 0.000005f;
    ASSERT_TRUE(ProjectileMathCalculator::SolveBallisticArcLateral({0, 0, 0}, 1, {l, 0, 0}, 1, velocity, gravity));
    EXPECT_EQ(velocity.x, 0.0f);
    EXPECT_EQ(velocity.z, 0.0f);
    EXPECT_FLOAT_EQ(velocity.y, 4.0f / l);
    EXPECT_FLOAT_EQ(gravity, 8.0f / (l * l));
}

// --- LaunchAngle ---

struct AngleCase {
    const char* name;
    float speed, distance, yOffset, gravity;
    bool inRange;
    float angle0, angle1;  // radians
};

class LaunchAngleTest : public testing::TestWithParam<AngleCase> {};

TEST_P(LaunchAngleTest, GivesHighAndLowArc) {
    const AngleCase& c = GetParam();
    float angle0 = 99.0f;
    float angle1 = 99.0f;
    EXPECT_EQ(ProjectileMathCalculator::LaunchAngle(c.speed, c.distance, c.yOffset, c.gravity, angle0, angle1),
              c.inRange);
    ExpectValue(angle0, c.angle0, 1e-5f, "angle0");
    ExpectValue(angle1, c.angle1, 1e-5f, "angle1");
}

INSTANTIATE_TEST_SUITE_P(
    Ballistics, LaunchAngleTest,
    testing::Values(
        // A = 10000, B = 3924 × 9.81 ≈ 38494 > A.
        AngleCase{"TooFar_OutOfRangeNotReported", 10, 20, 0, 9.81f, false, 0, 0},
        // B = 19716 > A: the height term counts twice.
        AngleCase{"TooHigh_YOffsetNotDoubled", 10, 1, 10, 9.81f, false, 0, 0},
        AngleCase{"FlatTarget_WrongArcOrder", 10, 5, 0, 9.81f, true, 1.3144646f, 0.2563317f},
        AngleCase{"RaisedTarget_YOffsetIgnored", 10, 5, 2, 9.81f, true, 1.2743446f, 0.6769581f},
        // B == A exactly: not out of range, both arcs meet at 45°.
        AngleCase{"RangeBoundary_EqualTreatedAsOutOfRange", 2, 4, 0, 1, true, 0.78539816f, 0.78539816f}),
    CaseName<AngleCase>);

// --- Distance ---

struct DistanceCase {
    const char* name;
    float speed, angle, time;
    float distance;
};

class DistanceTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTest, GivesHorizontalDistance) {
    const DistanceCase& c = GetParam();
    ExpectValue(ProjectileMathCalculator::Distance(c.speed, c.angle, c.time), c.distance, 1e-5f, "distance");
}

INSTANTIATE_TEST_SUITE_P(
    Ballistics, DistanceTest,
    testing::Values(DistanceCase{"Horizontal_TimeNotMultiplied", 10, 0, 2, 20},
                    DistanceCase{"Sixty_AngleTakenAsRadians", 10, 60, 2, 10},
                    DistanceCase{"Straight_Up_SineUsedForCosine", 10, 90, 1, 0},
                    DistanceCase{"Backward_SignLost", 5, 180, 1, -5},
                    DistanceCase{"NaNTime_NaNNotPropagated", 5, 30, NaN, NaN}),
    CaseName<DistanceCase>);

// --- LaunchSpeed ---

struct SpeedCase {
    const char* name;
    float distance, yOffset, gravity, angle;
    float speed;
};

class LaunchSpeedTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(LaunchSpeedTest, GivesLaunchSpeed) {
    const SpeedCase& c = GetParam();
    ExpectValue(ProjectileMathCalculator::LaunchSpeed(c.distance, c.yOffset, c.gravity, c.angle), c.speed, 1e-4f,
                "speed");
}

INSTANTIATE_TEST_SUITE_P(
    Ballistics, LaunchSpeedTest,
    testing::Values(
        // √(g d) at 45° on level ground.
        SpeedCase{"FortyFive_WrongRadicand", 10, 0, 9.81f, 45, 9.9045444f},
        // Horizontal launch from 5 above the target: 10 / √(2·5/9.81).
        SpeedCase{"HorizontalFromAbove_YOffsetSignWrong", 10, 5, 9.81f, 0, 9.9045444f},
        SpeedCase{"DownwardAngle_NegativeRadicandNotNaN", 10, 0, 9.81f, -45, NaN},
        SpeedCase{"NegativeGravity_RootOfNegativeNotNaN", 10, 0, -9.81f, 45, NaN}),
    CaseName<SpeedCase>);

// --- TimeOfFlight ---

struct FlightCase {
    const char* name;
    float speed, angle, yOffset, gravity;
    float time;
    float tolerance;
};

class TimeOfFlightTest : public testing::TestWithParam<FlightCase> {};

TEST_P(TimeOfFlightTest, GivesFlightTime) {
    const FlightCase& c = GetParam();
    const float time = ProjectileMathCalculator::TimeOfFlight(c.speed, c.angle, c.yOffset, c.gravity);
    if (c.tolerance == 0.0f && !std::isnan(c.time)) {
        EXPECT_EQ(time, c.time);  // exact in single precision: sin(90°) rounds to 1 and √100 is 10
    } else {
        ExpectValue(time, c.time, c.tolerance, "time");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ballistics, TimeOfFlightTest,
    testing::Values(
        FlightCase{"StraightUp_NotTwiceTheRise", 10, 90, 0, 9.81f, 20.0f / 9.81f, 0},
        // The enemy's fire control passes the engine's negative gravity and takes the absolute value.
        FlightCase{"NegativeGravity_NotNegated", 10, 90, 0, -9.81f, -(20.0f / 9.81f), 0},
        FlightCase{"Thirty_AngleTakenAsRadians", 10, 30, 0, 9.81f, 1.0193680f, 1e-5f},
        // Horizontal launch from 5 above the landing point: √(2·5/9.81).
        FlightCase{"HorizontalFromAbove_YOffsetIgnored", 10, 0, 5, 9.81f, 1.0096376f, 1e-5f},
        FlightCase{"Horizontal_OnLevelGroundNotZero", 10, 0, 0, 9.81f, 0, 0},
        FlightCase{"TargetOutOfReach_NegativeRadicandNotNaN", 1, 0, -1, 9.81f, NaN, 0},
        FlightCase{"ZeroGravity_DivisionNotInfinite", 10, 90, 0, 0, Inf, 0}),
    CaseName<FlightCase>);

// --- ProjectileArcPoints ---

struct ArcCase {
    const char* name;
    int iteration;
    float speed, distance, gravity, angle;
    std::vector<glm::vec2> points;
};

class ProjectileArcPointsTest : public testing::TestWithParam<ArcCase> {};

TEST_P(ProjectileArcPointsTest, SamplesTheArc) {
    const ArcCase& c = GetParam();
    const std::vector<glm::vec2> points =
        ProjectileMathCalculator::ProjectileArcPoints(c.iteration, c.speed, c.distance, c.gravity, c.angle);
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        ExpectValue(points[i].x, c.points[i].x, 1e-4f, "x");
        ExpectValue(points[i].y, c.points[i].y, 1e-4f, "y");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ballistics, ProjectileArcPointsTest,
    testing::Values(
        // x = 0 × an infinite step is NaN, so the one point is NaN.
        ArcCase{"ZeroIterations_OnePointOfNaN", 0, 10, 10, 9.81f, 30, {{NaN, NaN}}},
        ArcCase{"NegativeIterations_NotEmpty", -1, 10, 10, 9.81f, 30, {}},
        ArcCase{"NegativeIterations_Below_MinusOne_NotEmpty", -5, 10, 10, 9.81f, 30, {}},
        // 5 tan 30° − 9.81 × 25 / (2 × 75) and 10 tan 30° − 9.81 × 100 / 150.
        ArcCase{"ThirtyDegrees_WrongHeightFormula", 2, 10, 10, 9.81f, 30, {{0, 0}, {5, 1.2517513f}, {10, -0.7664973f}}},
        // The preview's engine signs: a bow raised 30° reads 330 and gravity is negative, so y is mirrored.
        ArcCase{"EngineSigns_NotMirrored", 2, 10, 10, -9.81f, 330, {{0, 0}, {5, -1.2517513f}, {10, 0.7664973f}}},
        // y = x − 9.81 x² / 100 at 45° and speed 10; the last point at x = distance, both ends included.
        ArcCase{"TenIterations_EndPointMissing",
                10,
                10,
                10,
                9.81f,
                45,
                {{0, 0},
                 {1, 0.9019f},
                 {2, 1.6076f},
                 {3, 2.1171f},
                 {4, 2.4304f},
                 {5, 2.5475f},
                 {6, 2.4684f},
                 {7, 2.1931f},
                 {8, 1.7216f},
                 {9, 1.0539f},
                 {10, 0.19f}}}),
    CaseName<ArcCase>);

// The preview samples the arc every frame while dragging; the buffer form must not reallocate once warm.
TEST(ProjectileArcPointsBufferTest, ReusedBuffer_ReallocatedOrStaleValues) {
    std::vector<glm::vec2> points;
    ProjectileMathCalculator::ProjectileArcPoints(10, 10, 10, 9.81f, 45, points);
    ASSERT_EQ(points.size(), 11u);
    const glm::vec2* storage = points.data();
    ProjectileMathCalculator::ProjectileArcPoints(2, 10, 10, 9.81f, 30, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.data(), storage);
    EXPECT_NEAR(points[1].y, 1.2517513f, 1e-4f);
    EXPECT_EQ(points, ProjectileMathCalculator::ProjectileArcPoints(2, 10, 10, 9.81f, 30));
}

}  // namespace
