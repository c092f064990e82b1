#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "game/core/BusSystem.h"
#include "game/core/GameTypes.h"

/// Where a sound effect happens, so it can be placed between the speakers. An effect raised through Play is the
/// same OnSoundPlay raise as any other (its listeners and the trace see nothing new); while that raise runs, Of
/// tells the sound players where it happens.
class SoundPlace {
public:
    SoundPlace() = delete;

    /// Raises OnSoundPlay with `effect`, happening at world point `where`.
    static void Play(SoundEffects effect, glm::vec3 where) {
        // Restored however the raise ends: a listener's exception must not leave the place behind for the next.
        struct Restore {
            Raise outer;
            ~Restore() { current_ = outer; }
        } restore{current_};
        current_ = {effect, where, true};
        BusSystem::CallSoundPlay(effect);
    }

    /// The world point of `effect` while Play raises it; nullopt for an effect raised without a place (an effect
    /// raised plainly inside that raise gets none either, as it is another effect or another request).
    static std::optional<glm::vec3> Of(SoundEffects effect) {
        if (!current_.placed || current_.effect != effect) return std::nullopt;
        return current_.where;
    }

private:
    struct Raise {
        SoundEffects effect = SoundEffects::Shoot;
        glm::vec3 where{0.0f};
        bool placed = false;
    };
    static Raise current_;
};

inline SoundPlace::Raise SoundPlace::current_{};
