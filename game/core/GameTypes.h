#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/EventTrace.h"

// The small sets of states the game's systems share. Values count from 0 in the order given; the save data and the
// level data store some of them as numbers, so never reorder them.

/// Whose turn it is; None after the level end.
enum class TurnType { None, Player, Enemy };
/// Which of the four virtual cameras is live.
enum class CameraType { Player, Enemy, Arrow, Merge };
/// The effects a component asks for with OnSoundPlay; the audio manager maps each to its clip.
enum class SoundEffects { Shoot, TakeDamage, Merge, Buy, ArrowStab, Lose, Win, Refusal };
/// Setup music and battle music.
enum class DefaultMusic { Merge, War };
/// A level's time of day.
enum class SkyboxType { Day, Night };
/// The missile both sides shoot in a level.
enum class ShootedModelType { Arrow, Spear };
/// Whether a side may shoot now.
enum class BowState { Standby, Ready };
/// A player archer's rank; the number shown to the player is the value plus 1.
enum class PlayerRankType { Rank1, Rank2, Rank3, Rank4, Rank5, Rank6, Rank7, Rank8, Rank9, Rank10, Rank11, Rank12, Rank13, Rank14 };
/// An enemy archer's rank; the number shown to the player is the value plus 1.
enum class EnemyRankType { Rank1, Rank2, Rank3, Rank4, Rank5, Rank6, Rank7, Rank8, Rank9, Rank10, Rank11, Rank12, Rank13, Rank14 };
/// The hit zone of a player archer an arrow struck.
enum class PlayerColliderType { Head, Body };
/// The hit zone of an enemy archer an arrow struck.
enum class EnemyColliderType { Head, Body };

/// Number of ranks, the length of every per-rank table (ranks, health, damage).
inline constexpr int RANK_COUNT = 14;

/// The value's name as declared ("Player"); "?" for a value outside the enumeration.
const char* ToString(TurnType value);
const char* ToString(CameraType value);
const char* ToString(SoundEffects value);
const char* ToString(DefaultMusic value);
const char* ToString(SkyboxType value);
const char* ToString(ShootedModelType value);
const char* ToString(BowState value);
const char* ToString(PlayerRankType value);
const char* ToString(EnemyRankType value);
const char* ToString(PlayerColliderType value);
const char* ToString(EnemyColliderType value);

namespace engine {

namespace detail {
/// Writes a game enumeration as its name in quotes, or as its number when it has no name.
template <class E>
struct GameEnumTraceFormat {
    static void Write(std::string& out, E value) {
        const char* name = ToString(value);
        if (name[0] == '?') {
            out += std::to_string(static_cast<int>(value));
            return;
        }
        out += '"';
        out += name;
        out += '"';
    }
};
}  // namespace detail

// The --trace lines print enum payloads by name, so a scenario log reads "OnTurnTypeChange "Enemy"", not "2".
template <> struct TraceFormat<TurnType> : detail::GameEnumTraceFormat<TurnType> {};
template <> struct TraceFormat<CameraType> : detail::GameEnumTraceFormat<CameraType> {};
template <> struct TraceFormat<SoundEffects> : detail::GameEnumTraceFormat<SoundEffects> {};
template <> struct TraceFormat<DefaultMusic> : detail::GameEnumTraceFormat<DefaultMusic> {};
template <> struct TraceFormat<SkyboxType> : detail::GameEnumTraceFormat<SkyboxType> {};
template <> struct TraceFormat<ShootedModelType> : detail::GameEnumTraceFormat<ShootedModelType> {};
template <> struct TraceFormat<BowState> : detail::GameEnumTraceFormat<BowState> {};
template <> struct TraceFormat<PlayerRankType> : detail::GameEnumTraceFormat<PlayerRankType> {};
template <> struct TraceFormat<EnemyRankType> : detail::GameEnumTraceFormat<EnemyRankType> {};
template <> struct TraceFormat<PlayerColliderType> : detail::GameEnumTraceFormat<PlayerColliderType> {};
template <> struct TraceFormat<EnemyColliderType> : detail::GameEnumTraceFormat<EnemyColliderType> {};

/// A 3-component vector as a JSON array [x,y,z], each component as the trace writes a float.
template <>
struct TraceFormat<glm::vec3> {
    static void Write(std::string& out, const glm::vec3& v) {
        out += '[';
        TraceFormat<float>::Write(out, v.x);
        out += ',';
        TraceFormat<float>::Write(out, v.y);
        out += ',';
        TraceFormat<float>::Write(out, v.z);
        out += ']';
    }
};

}  // namespace engine
