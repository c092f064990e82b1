#include "game/combat/ProjectileMathCalculator.h"

#include <cmath>
#include <limits>

// The formulas are pinned to single precision in the order of operations written here: the enemy's volley and the
// preview must come out bit for bit the same on every build. Fast-math would reorder and fuse them, and a fused
// multiply-add (the default on ARM phones) rounds once where these formulas round twice.
#ifdef __FAST_MATH__
#error "ProjectileMathCalculator.cpp must be compiled without -ffast-math"
#endif
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace Corvane::Shoot {
namespace {

// The engine's float epsilon: the smallest positive single-precision value (denormals are not flushed here).
constexpr float kFloatEpsilon = std::numeric_limits<float>::denorm_min();

// The engine's max: the first argument when it is greater, else the second (so a NaN first argument loses).
float Max(float a, float b) { return a > b ? a : b; }

// The engine's approximate equality of two floats.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-06f * Max(std::fabs(a), std::fabs(b)), kFloatEpsilon * 8.0f);
}

}  // namespace

bool ProjectileMathCalculator::SolveBallisticArcLateral(glm::vec3 projPos, float lateralSpeed, glm::vec3 targetPos,
                                                        float maxHeight, glm::vec3& fireVelocity, float& gravity) {
    fireVelocity = glm::vec3(0.0f, 0.0f, 0.0f);
    gravity = std::numeric_limits<float>::quiet_NaN();

    const float dx = targetPos.x - projPos.x;
    const float dy = 0.0f;  // the difference in height plays no part in the lateral distance
    const float dz = targetPos.z - projPos.z;
    const float lateralDist = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (Approximately(0.0f, lateralDist)) return false;

    const float time = lateralDist / lateralSpeed;

    float dirX = 0.0f;
    float dirZ = 0.0f;
    if (lateralDist > 0.00001f) {
        dirX = dx / lateralDist;
        dirZ = dz / lateralDist;
    }
    fireVelocity.x = dirX * lateralSpeed;
    fireVelocity.z = dirZ * lateralSpeed;

    const float a = projPos.y;
    const float b = maxHeight;
    const float c = targetPos.y;
    gravity = (c + (a - (b + b))) * -4.0f / (time * time);
    fireVelocity.y = -(c + (a * 3.0f + b * -4.0f)) / time;
    return true;
}

bool ProjectileMathCalculator::LaunchAngle(float speed, float distance, float yOffset, float gravity, float& angle0,
                                           float& angle1) {
    angle0 = 0.0f;
    angle1 = 0.0f;

    const float operandA = std::pow(speed, 4.0f);  // the float overload: an int exponent would promote to double
    const float operandB = ((distance * distance) * gravity + (speed * speed) * (yOffset + yOffset)) * gravity;
    if (operandB > operandA) return false;

    const float root = std::sqrt(operandA - operandB);
    angle0 = std::atan((speed * speed + root) / (distance * gravity));
    angle1 = std::atan((speed * speed - root) / (distance * gravity));
    return true;
}

float ProjectileMathCalculator::Distance(float speed, float angle, float time) {
    return std::cos(angle * DEG_TO_RAD) * speed * time;
}

float ProjectileMathCalculator::LaunchSpeed(float distance, float yOffset, float gravity, float angle) {
    const float s = std::sin(angle * DEG_TO_RAD);
    const float c = std::cos(angle * DEG_TO_RAD);
    return (std::sqrt(gravity) * distance) * std::sqrt(1.0f / c) /
           std::sqrt((distance + distance) * s + (yOffset + yOffset) * c);
}

float ProjectileMathCalculator::TimeOfFlight(float speed, float angle, float yOffset, float gravity) {
    const float v = std::sin(angle * DEG_TO_RAD) * speed;
    return (v + std::sqrt(v * v + (gravity + gravity) * yOffset)) / gravity;
}

std::vector<glm::vec2> ProjectileMathCalculator::ProjectileArcPoints(int iteration, float speed, float distance,
                                                                     float gravity, float angle) {
    std::vector<glm::vec2> points;
    ProjectileArcPoints(iteration, speed, distance, gravity, angle, points);
    return points;
}

void ProjectileMathCalculator::ProjectileArcPoints(int iteration, float speed, float distance, float gravity,
                                                   float angle, std::vector<glm::vec2>& points) {
    points.clear();
    if (iteration < 0) return;
    points.resize(static_cast<std::size_t>(iteration) + 1);

    const float step = distance / static_cast<float>(iteration);
    // One angle feeds both; the compiler turns the pair into a single sincosf, which gives the same values.
    const float radians = angle * DEG_TO_RAD;
    const float c = std::cos(radians) * speed;
    const float s = std::sin(radians) * speed;
    const float h = gravity * -0.5f;

    for (int i = 0; i <= iteration; ++i) {
        const float x = step * static_cast<float>(i);
        const float t = x / c;
        const float y = s * t + h * (t * t);
        points[static_cast<std::size_t>(i)] = glm::vec2(x, y);
    }
}

}  // namespace Corvane::Shoot
