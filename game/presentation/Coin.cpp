#include "game/presentation/Coin.h"

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

void Coin::InitEndLevel(engine::RectTransform& whereTo) {
    engine::Transform& self = transform();
    // Drawn and read in this order, so a seeded run scatters its coins the same way every time.
    const int a = engine::Random::Range(-SCATTER, SCATTER);
    const float x = self.position().x;
    const int b = engine::Random::Range(-SCATTER, SCATTER);
    const float y = self.position().y;
    // The counter's place now: the flight does not chase a counter that moves afterwards.
    const glm::vec3 counter = whereTo.transform().position();

    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    engine::Sequence flight = tweens.NewSequence();
    flight.Append(tweens.Move(self, {x + static_cast<float>(a), y + static_cast<float>(b), 0.0f}, STEP_DURATION)
                      .SetEase(engine::Ease::OutSine));
    flight.Append(tweens.Move(self, counter, STEP_DURATION).SetEase(engine::Ease::InCubic));
    flight.SetDelay(engine::Random::Range(0.0f, MAX_DELAY));
    engine::GameObject* object = &gameObject();
    // The sequence belongs to this coin: if the coin dies first the callback never runs.
    flight.SetTarget(*object);
    flight.OnComplete([object] { object->scene().Destroy(*object); });
}
