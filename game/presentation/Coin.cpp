#include "game/presentation/Coin.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

/// Keeps a coin of half size `margin` (pixels) whole on the screen.
glm::vec2 InsideScreen(glm::vec2 point, float margin) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (width <= 2.0f * margin || height <= 2.0f * margin) return point;
    return {std::clamp(point.x, margin, width - margin), std::clamp(point.y, margin, height - margin)};
}

}  // namespace

void Coin::InitEndLevel(engine::RectTransform& whereTo, std::function<void()> onLand, std::optional<float> ceiling) {
    engine::Transform& self = transform();
    // Drawn and read in this order, so a seeded run scatters its coins the same way every time.
    const int a = engine::Random::Range(-SCATTER, SCATTER);
    const float x = self.position().x;
    const int b = engine::Random::Range(-SCATTER, SCATTER);
    const float y = self.position().y;
    // The counter's place now: the flight does not chase a counter that moves afterwards.
    const glm::vec3 counter = whereTo.transform().position();
    // The scatter is laid out in canvas units, so a small screen gets a small spray, and stays on the screen.
    engine::RectTransform* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const float margin = rect ? 0.5f * std::max(rect->ScreenRect().width, rect->ScreenRect().height) : 0.0f;
    glm::vec2 scattered = InsideScreen({x + static_cast<float>(a) * scale, y + static_cast<float>(b) * scale}, margin);
    // A coin that would rise into the title bounces back down off its edge, so the spray keeps its spread.
    if (ceiling && scattered.y > *ceiling - margin)
        scattered.y = std::max(2.0f * (*ceiling - margin) - scattered.y, margin);

    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    engine::Sequence flight = tweens.NewSequence();
    flight.Append(tweens.Move(self, {scattered, 0.0f}, STEP_DURATION).SetEase(engine::Ease::OutSine));
    flight.Append(tweens.Move(self, {counter.x, scattered.y, 0.0f}, STEP_DURATION * 0.5f).SetEase(engine::Ease::InOutSine));
    flight.Append(tweens.Move(self, counter, STEP_DURATION * 0.5f).SetEase(engine::Ease::InCubic));
    flight.SetDelay(engine::Random::Range(0.0f, MAX_DELAY));
    engine::GameObject* object = &gameObject();
    // The sequence belongs to this coin: if the coin dies first the callback never runs.
    flight.SetTarget(*object);
    flight.OnComplete([object, landed = std::move(onLand)] {
        if (landed) landed();
        object->scene().Destroy(*object);
    });
}
