/*
 * Keeps the fill between 0 and 1, and makes setting an icon name select the Icon shape.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetIcon(std::string name) {
    shape_ = ImageShape::Icon;
    iconName_ = std::move(name);
}

}  // namespace engine
