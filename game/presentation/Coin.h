#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

/// A coin icon of the win screen: scatters from where it was created, falls into the coin counter, and destroys
/// itself. The balance is already paid when it flies; the counter counts up as the coins land.
class Coin : public engine::Component {
public:
    /// Starts the flight of a freshly created coin: after a random 0 … 0.5 s delay it moves within 200 canvas
    /// units of its start (kept inside the screen) in 0.5 s, then to where `whereTo` is now in 0.5 s, calls
    /// `onLand` (when set) and destroys its object.
    void InitEndLevel(engine::RectTransform& whereTo, std::function<void()> onLand = {});

    /// Largest scatter offset on each axis, in canvas units of the 1080 × 1920 layout (draws are integers in
    /// [-200, 200)); screen pixels outside a canvas.
    static constexpr int SCATTER = 200;
    /// Longest random wait before the flight, in seconds.
    static constexpr float MAX_DELAY = 0.5f;
    /// Duration of the scatter and of the fall, each, in seconds.
    static constexpr float STEP_DURATION = 0.5f;
};
