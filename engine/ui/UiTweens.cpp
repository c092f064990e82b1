/*
 * Binds each UI tween to the TweenManager of the target's own scene, so callers need not look one
 * up, and hands back the resulting Tween for further settings such as a delay. Image and Text are
 * included in full because calling scene() needs their definitions.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

Tween DOColor(Image& image, glm::vec4 end, float duration) {
    return TweenColor(TweenManager::Of(image.scene()), image, end, duration);
}

Tween DOColor(Text& text, glm::vec4 end, float duration) {
    return TweenColor(TweenManager::Of(text.scene()), text, end, duration);
}

Tween DOFade(Image& image, float endAlpha, float duration) {
    return TweenFade(TweenManager::Of(image.scene()), image, endAlpha, duration);
}

Tween DOFade(Text& text, float endAlpha, float duration) {
    return TweenFade(TweenManager::Of(text.scene()), text, endAlpha, duration);
}

Tween DOFillAmount(Image& image, float end, float duration) {
    return TweenFillAmount(TweenManager::Of(image.scene()), image, end, duration);
}

}  // namespace engine
