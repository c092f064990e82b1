#pragma once
#include <functional>
#include <optional>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

/// A coin icon of the win screen: scatters from where it was created, falls into the coin counter, and destroys
/// itself. The balance is already paid when it flies; the counter counts up as the coins land.
class Coin : public engine::Component {
public:
    /// Starts the flight of a freshly created coin: after a random 0 … 0.5 s delay it moves within 200 canvas
    /// units of its start in 0.5 s (kept whole on the screen and, with a `ceiling`, below that screen height in
    /// pixels), then in 0.5 s across to under where `whereTo` is now and up into it, calls `onLand` (when set) and
    /// destroys its object. The way across and up keeps a panel's title, above the scatter, clear of coins.
    void InitEndLevel(engine::RectTransform& whereTo, std::function<void()> onLand = {},
                      std::optional<float> ceiling = std::nullopt);

    /// Largest scatter offset on each axis, in canvas units of the 1080 × 1920 layout (draws are integers in
    /// [-200, 200)); screen pixels outside a canvas.
    static constexpr int SCATTER = 200;
    /// Longest random wait before the flight, in seconds.
    static constexpr float MAX_DELAY = 0.5f;
    /// Duration of the scatter and of the fall, each, in seconds.
    static constexpr float STEP_DURATION = 0.5f;
};
