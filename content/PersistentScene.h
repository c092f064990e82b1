#pragma once
#include <array>

#include "engine/scene/Template.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
struct GameData;
struct SharedData;
struct ScreenObjects;

/// What the persistent scene is wired to: the game data, the shared variables, and the audio it plays.
struct PersistentSceneRefs {
    const GameData* data = nullptr;
    SharedData* shared = nullptr;
    std::array<const engine::AudioClip*, 8> effects{};
    std::array<const engine::AudioClip*, 2> music{};
    engine::AudioSource* effectsSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    /// Filled with the screen objects each time the scene is built (for the runner and the state dump).
    ScreenObjects* screens = nullptr;
};

/// The scene that lives for the whole run: the game manager, the level manager with its play zone, the save
/// manager, the pool holder, the screens, the audio and the main camera. Objects are created in the order their
/// components must subscribe.
engine::Template MakePersistentScene(const PersistentSceneRefs& refs);
