#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// Named easing functions (Penner's set, as tweening libraries name them). `OutQuad` is the tweens' default.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The default ease of every tween: out-quad.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress t: t is clamped to [0, 1]; 0 maps to 0 and 1 to 1 exactly.
/// Back and elastic eases overshoot in between (below 0 or above 1).
float Evaluate(Ease ease, float t);

/// The ease's name as written here ("OutQuad"); for data files and messages.
std::string_view EaseName(Ease ease);
/// The ease with this exact name, or nothing.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
