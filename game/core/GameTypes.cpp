/*
 * Turns the game's enumerations into text by using each value as an index into a table of string
 * literals. Every ToString overload passes its table to one shared lookup, which takes the bound
 * from the array's type. The trace writer reads a leading "?" as no name, so no entry may start
 * with one.
 */
#include "game/core/GameTypes.h"

#include <cstddef>

namespace {

// Names indexed by value; a value past the end has no name.
template <class E, std::size_t N>
const char* NameOf(E value, const char* const (&names)[N]) {
    // A negative value wraps to a huge index, so the single comparison rejects both ends: TurnType
    // -1 and 3 both give "?".
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : "?";
}

// Serves both rank enumerations, so they must stay in step: value 13 gives "Rank14" for either.
constexpr const char* kRankNames[] = {"Rank1", "Rank2", "Rank3",  "Rank4",  "Rank5",  "Rank6",  "Rank7",
                                      "Rank8", "Rank9", "Rank10", "Rank11", "Rank12", "Rank13", "Rank14"};

}  // namespace

const char* ToString(TurnType value) {
    static constexpr const char* names[] = {"None", "Player", "Enemy"};
    return NameOf(value, names);
}

const char* ToString(CameraType value) {
    static constexpr const char* names[] = {"Player", "Enemy", "Arrow", "Merge"};
    return NameOf(value, names);
}

// Only position ties a name to its value: 4 reads "ArrowStab", and an entry out of order would
// mislabel traces silently.
const char* ToString(SoundEffects value) {
    static constexpr const char* names[] = {"Shoot",     "TakeDamage", "Merge", "Buy",
                                            "ArrowStab", "Lose",       "Win",   "Refusal"};
    return NameOf(value, names);
}

const char* ToString(DefaultMusic value) {
    static constexpr const char* names[] = {"Merge", "War"};
    return NameOf(value, names);
}

const char* ToString(SkyboxType value) {
    static constexpr const char* names[] = {"Day", "Night"};
    return NameOf(value, names);
}

const char* ToString(ShootedModelType value) {
    static constexpr const char* names[] = {"Arrow", "Spear"};
    return NameOf(value, names);
}

const char* ToString(BowState value) {
    static constexpr const char* names[] = {"Standby", "Ready"};
    return NameOf(value, names);
}

const char* ToString(PlayerRankType value) {
    return NameOf(value, kRankNames);
}

const char* ToString(EnemyRankType value) {
    return NameOf(value, kRankNames);
}

const char* ToString(PlayerColliderType value) {
    static constexpr const char* names[] = {"Head", "Body"};
    return NameOf(value, names);
}

const char* ToString(EnemyColliderType value) {
    static constexpr const char* names[] = {"Head", "Body"};
    return NameOf(value, names);
}
