/*
 * Maps linear progress to eased progress with one formula per named ease, and converts between
 * eases and their names. Evaluate settles the two ends first, so the formulas run only for t
 * strictly between 0 and 1. The in-out forms double t and join two halves at 0.5. The name table
 * is indexed by the enum's numeric value, so both lookups rely on the two sharing one order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;
constexpr float kBackOvershoot = 1.70158f;   // ~10% overshoot, the libraries' usual value
constexpr float kElasticPeriod = 0.3f;        // of the whole tween, with amplitude 1
constexpr float kInOutElasticPeriod = 0.45f;  // 0.3 × 1.5, as Penner's in-out variant

// Four parabolas share the factor 7.5625, which is 2.75 squared. The first reaches 1 at t =
// 1/2.75; each later one is centred on its subtracted offset and lifted to meet 1 at its edges. In
// the second the half-width is 0.5/2.75, giving 0.25 + 0.75 = 1.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Entry i names the ease with value i, so the order must be the enum's; two swapped names would
// still compile.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// Counts up to InOutBounce, so that ease has to stay last in the enum for the check to cover the
// whole table.
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == kNames.size(), "one name per ease");

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact for every ease, so a finished tween lands on its end value and a fresh one on its start.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;

    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);

        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        // The second half is the out curve, scaled and lifted: t = 0.75 gives v = 0.5 and -0.5 *
        // (-0.75 - 1) = 0.875.
        case Ease::InOutQuad: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            const float v = u - 1.0f;
            return -0.5f * (v * (v - 2.0f) - 1.0f);
        }

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        // Past the middle v runs from -1 to 0, so t = 0.75 gives 0.5 * (-0.125 + 2) = 0.9375. The
        // quart form flips its signs because an even power loses the sign of v.
        case Ease::InOutCubic: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            const float v = u - 2.0f;
            return 0.5f * (v * v * v + 2.0f);
        }

        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case Ease::InOutQuart: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            const float v = u - 2.0f;
            return -0.5f * (v * v * v * v - 2.0f);
        }

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            const float v = u - 2.0f;
            return 0.5f * (v * v * v * v * v + 2.0f);
        }

        // Near t = 0 this tends to 2^-10, about 0.001, not 0; the early return supplies the exact
        // start, and likewise the exact end for OutExpo.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }

        // t below 1 keeps the root's argument positive; t = 0.6 gives 1 - 0.8 = 0.2.
        case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            const float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            const float v = u - 2.0f;
            return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
        }

        // Negative until t passes 1.70158 / 2.70158, about 0.63: t = 0.5 gives about -0.088.
        case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which shrinks the overshoot too; the larger constant
            // makes up for part of that.
            const float s = kBackOvershoot * 1.525f;
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
        }

        case Ease::InElastic: {
            // A quarter period of phase puts the sine at -1 when u is 0, so the curve arrives at
            // 1; OutElastic uses the same shift to begin at 0.
            const float s = kElasticPeriod / 4.0f;
            const float u = t - 1.0f;
            return -(std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / kElasticPeriod));
        }
        case Ease::OutElastic: {
            const float s = kElasticPeriod / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / kElasticPeriod) + 1.0f;
        }
        case Ease::InOutElastic: {
            const float p = kInOutElasticPeriod;
            const float s = p / 4.0f;
            // Both branches tend to 0.5 at u = 0, so the halves join without a jump.
            const float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return -0.5f * (std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p));
            return std::pow(2.0f, -10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
        }

        // Running OutBounce backwards and subtracting it from 1 gives the in form. InOutBounce
        // fits one of each into half the range: t = 0.25 gives (1 - 0.765625) * 0.5, about 0.117.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f;
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // A negative enum value wraps to a huge index, so one comparison catches both sides.
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
