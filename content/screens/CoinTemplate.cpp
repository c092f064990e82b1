/*
 * Wraps the building of one coin object in a callable, so nothing exists until the template is run
 * with a scene, and each run creates a separate coin.
 */
#include "content/screens/CoinTemplate.h"

#include "content/screens/ScreenStyle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/Coin.h"

engine::Template MakeCoinTemplate() {
    // Captures nothing, so the template can be kept and run long after this function returns, as
    // UIManager does through CoinPrefab.
    return [](engine::Scene& scene) -> engine::GameObject& {
        using namespace screens;
        engine::GameObject& coin = scene.CreateGameObject("Coin");
        // Centred in whatever it is instantiated into: the coin container is its starting place.
        auto& rect = coin.AddComponent<engine::RectTransform>();
        // Equal anchors pin the coin to a single point of its parent.
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({style::kCoinSize, style::kCoinSize});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        engine::Image& icon = coin.AddComponent<engine::Image>();
        icon.SetIcon("coin");
        icon.SetColor(style::kGold);
        icon.SetRaycastTarget(false);
        coin.AddComponent<Coin>();
        return coin;
    };
}
