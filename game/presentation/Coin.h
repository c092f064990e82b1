#pragma once
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

/// A coin icon of the win screen: scatters from where it was created, falls into the coin counter, and destroys
/// itself. Pure decoration: the balance is already paid when it flies.
class Coin : public engine::Component {
public:
    /// Starts the flight of a freshly created coin: after a random 0 … 0.5 s delay it moves within 200 screen
    /// pixels of its start in 0.5 s, then to where `whereTo` is now in 0.5 s, and destroys its object.
    void InitEndLevel(engine::RectTransform& whereTo);

    /// Largest scatter offset on each axis, in screen pixels (draws are integers in [-200, 200)).
    static constexpr int SCATTER = 200;
    /// Longest random wait before the flight, in seconds.
    static constexpr float MAX_DELAY = 0.5f;
    /// Duration of the scatter and of the fall, each, in seconds.
    static constexpr float STEP_DURATION = 0.5f;
};
