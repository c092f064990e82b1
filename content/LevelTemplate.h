#pragma once
#include "engine/scene/Template.h"

struct GameData;
struct LevelData;
struct SharedData;

/// Builds the template of one level of the level list: the parents of both armies, the enemy spawn points, the
/// camera rigs, the placement, the merge setup, the tutorial overlay and the end detection. `data`, `level` and
/// `shared` must outlive every instance.
engine::Template MakeLevelTemplate(const GameData& data, const LevelData& level, SharedData& shared);
