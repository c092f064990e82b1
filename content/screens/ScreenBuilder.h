#pragma once
#include "content/screens/ScreenObjects.h"
#include "engine/scene/Template.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine
struct SharedData;

/// Builds the game's whole screen canvas for a portrait phone (screen space, laid out on the 1080 × 1920
/// reference and anchored to the screen's edges, inside safe margins):
///   the HUD, always shown: LevelNumber at the top left, the coin counter CoinTextMesh at the top right;
///   MainMenuPanel: StartButton at the bottom, the gear SettingsButton under the coin counter;
///   PreGame, the shop: BuyArcherButton (ArcherCostText) and BuyTrampolineButton (TrampolineCostText), each on a
///   card with an opaque backing (so a dimmed card reads the same over any field) and a FullVeil;
///   InGame: the army counters PlayerAmountText and EnemyAmountText, and the TurnText object with TurnTextMesh;
///   EndGame (empty); WinPanel with WinEarnedCoin and ContinueButton; LosePanel with LoseEarnedCoin and
///   LoseContinueButton; the CoinContainer the win coins fly from; the hidden SettingsPanel with SoundSwitch
///   and VibrationSwitch;
/// and, on always-active objects, the UIManager (wired to all of it and to the shared variables), the Shop (selling
/// through the two cards at the shared economy's prices), the SettingsManager and the scene's UISystem. Every
/// button is bound to its handler and has a shade it shows while pressed.
/// Call while a template builds (inside Scene::Instantiate), so that every field is set before any Awake.
ScreenObjects BuildScreens(engine::Scene& scene, engine::Transform* parent, SharedData& shared);

/// A template whose root is the screen canvas; writes what it built into `*out` (when not null) each time it runs.
/// `shared` and `out` must outlive every instance.
engine::Template MakeScreensTemplate(SharedData& shared, ScreenObjects* out = nullptr);
