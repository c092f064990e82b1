#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// Plays the background music: the setup theme while the army is arranged, the battle theme during the fight,
/// silence once a level is decided.
class DefaultMusicManager : public engine::Component {
public:
    /// The music clips: slot 0 the setup theme, slot 1 the battle theme.
    std::array<const engine::AudioClip*, 2> effects{};
    /// The music source; whether it loops is set on the source.
    engine::AudioSource* source = nullptr;

    void OnEnable() override;

    /// Stops the source, sets the clip of `effect` and plays it; a value outside DefaultMusic does nothing.
    void ChangeDefaultMusic(DefaultMusic effect);
    /// Plays the source's current clip from its beginning.
    void LevelLoad();
    /// Stops the music, for a win and a loss alike.
    void OnLevelDone(bool isWin);

private:
};
