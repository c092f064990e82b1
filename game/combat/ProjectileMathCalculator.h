#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Corvane::Shoot {

/// Projectile formulas for a point mass in uniform gravity without drag, all in single precision.
///
/// `gravity` is the magnitude of a downward acceleration: positive pulls down. Callers that pass the engine's
/// signed gravity (negative) get the mirrored result. Angles given in are degrees; `LaunchAngle` answers in radians.
/// Every operation is a pure function: safe from any thread.
class ProjectileMathCalculator {
public:
    ProjectileMathCalculator() = delete;

    /// π/180 as the single-precision constant the formulas multiply degrees with.
    static constexpr float DEG_TO_RAD = 0.017453292f;

    /// Launch velocity that reaches `targetPos` at horizontal speed `lateralSpeed` (units/s) and passes the absolute
    /// height `maxHeight` halfway; `gravity` receives the downward acceleration that arc needs.
    /// False, with velocity (0, 0, 0) and gravity NaN, when the target lies straight above or below the start.
    static bool SolveBallisticArcLateral(glm::vec3 projPos, float lateralSpeed, glm::vec3 targetPos, float maxHeight,
                                         glm::vec3& fireVelocity, float& gravity);

    /// The high (`angle0`) and low (`angle1`) elevations, in radians, that hit a point `distance` away horizontally
    /// and `yOffset` above the launch point at `speed`. False, with both angles 0, when the point is out of range.
    static bool LaunchAngle(float speed, float distance, float yOffset, float gravity, float& angle0, float& angle1);

    /// Horizontal distance covered in `time` seconds at launch `speed` and elevation `angle` (degrees).
    static float Distance(float speed, float angle, float time);

    /// Launch speed that reaches horizontal `distance` at elevation `angle` (degrees); `yOffset` is the height of
    /// the launch point above the target. NaN for a negative radicand.
    static float LaunchSpeed(float distance, float yOffset, float gravity, float angle);

    /// Seconds until the projectile comes down to `yOffset` below the launch point. NaN for a negative radicand.
    static float TimeOfFlight(float speed, float angle, float yOffset, float gravity);

    /// `iteration` + 1 points of the arc at equal horizontal steps up to `distance`, relative to the launch point
    /// (x away from the launcher, y up for positive gravity); empty for a negative `iteration`.
    static std::vector<glm::vec2> ProjectileArcPoints(int iteration, float speed, float distance, float gravity,
                                                      float angle);

    /// The same points written into `points`, which keeps its capacity: no allocation once it is large enough.
    static void ProjectileArcPoints(int iteration, float speed, float distance, float gravity, float angle,
                                    std::vector<glm::vec2>& points);
};

}  // namespace Corvane::Shoot
