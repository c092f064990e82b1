#pragma once
#include "engine/scene/Template.h"

struct GameData;

/// The templates the four pools are filled from. Each builds an active hierarchy; the pool deactivates it.
namespace PoolTemplates {

/// A player archer: root tagged "Player".
engine::Template PlayerArcher(const GameData& data);
/// An enemy archer.
engine::Template EnemyArcher(const GameData& data);
/// A trampoline for one archer.
engine::Template Trampoline(const GameData& data);
/// An arrow (or spear) for either side.
engine::Template Arrow(const GameData& data);

}  // namespace PoolTemplates
