#pragma once
#include "engine/scene/Template.h"

struct GameData;
struct SharedData;

/// The templates the four pools are filled from. Each builds an active hierarchy; the pool deactivates it.
/// `data` and `shared` must outlive every object built.
namespace PoolTemplates {

/// A player archer: root tagged "Player" with PlayerRank and Player, reading the player's per-rank tables.
engine::Template PlayerArcher(const GameData& data, SharedData& shared);
/// An enemy archer with EnemyRank and Enemy, reading the enemy's per-rank tables (filled here from the tuning).
engine::Template EnemyArcher(const GameData& data, SharedData& shared);
/// A trampoline for one archer: root "Trampoline" on layer "Grid" with a box collider and a squashing bed.
engine::Template Trampoline(const GameData& data);
/// An arrow (or spear) for either side.
engine::Template Arrow(const GameData& data);

}  // namespace PoolTemplates
