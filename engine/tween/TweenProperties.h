#pragma once
#include <concepts>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/scene/Lifetime.h"
#include "engine/tween/TweenManager.h"

/// Tweens of a graphic's colour, alpha and fill amount (UI images, 3D text labels), built on the generic
/// TweenManager::To with the graphic as the target: a destroyed graphic ends its tweens, and
/// TweenManager::KillAll(graphic) stops them. A graphic qualifies by its accessors:
///   colour:      glm::vec4 color() const;  void SetColor(glm::vec4);
///   fill amount: float fillAmount() const; void SetFillAmount(float);
namespace engine {

template <class G>
concept TweenableColor = std::is_base_of_v<Tracked, G> && requires(G& g, glm::vec4 c) {
    { g.color() } -> std::convertible_to<glm::vec4>;
    g.SetColor(c);
};

template <class G>
concept TweenableFill = std::is_base_of_v<Tracked, G> && requires(G& g, float f) {
    { g.fillAmount() } -> std::convertible_to<float>;
    g.SetFillAmount(f);
};

/// The colour (alpha included) to `end` over `duration` seconds.
template <TweenableColor G>
Tween TweenColor(TweenManager& tweens, G& graphic, glm::vec4 end, float duration) {
    G* g = &graphic;
    return tweens.To<glm::vec4>([g] { return glm::vec4(g->color()); }, [g](glm::vec4 c) { g->SetColor(c); }, end,
                                duration, &graphic);
}

/// Only the alpha to `endAlpha`; the colour channels are read afresh every update.
template <TweenableColor G>
Tween TweenFade(TweenManager& tweens, G& graphic, float endAlpha, float duration) {
    G* g = &graphic;
    return tweens.To<float>([g] { return glm::vec4(g->color()).a; },
                            [g](float a) {
                                glm::vec4 c = g->color();
                                c.a = a;
                                g->SetColor(c);
                            },
                            endAlpha, duration, &graphic);
}

/// The fill amount (0 … 1) to `end`.
template <TweenableFill G>
Tween TweenFillAmount(TweenManager& tweens, G& graphic, float end, float duration) {
    G* g = &graphic;
    return tweens.To<float>([g] { return static_cast<float>(g->fillAmount()); },
                            [g](float f) { g->SetFillAmount(f); }, end, duration, &graphic);
}

}  // namespace engine
