#pragma once
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Image;
class Text;

// Tweens of UI colours, alpha and fill on the scene's TweenManager, through the generic forms of
// TweenProperties.h. Start values are read at the tween's first update; a destroyed image or text ends its tweens
// silently, and TweenManager::KillAll(image) kills them.

/// Colour and alpha of an image to `end` over `duration` seconds.
Tween DOColor(Image& image, glm::vec4 end, float duration);
/// Colour and alpha of a text to `end` over `duration` seconds.
Tween DOColor(Text& text, glm::vec4 end, float duration);
/// Alpha of an image to `endAlpha` (0 to 1) over `duration` seconds; the colour stays.
Tween DOFade(Image& image, float endAlpha, float duration);
/// Alpha of a text to `endAlpha` (0 to 1) over `duration` seconds; the colour stays.
Tween DOFade(Text& text, float endAlpha, float duration);
/// Fill amount of an image to `end` (0 to 1) over `duration` seconds.
Tween DOFillAmount(Image& image, float end, float duration);

}  // namespace engine
