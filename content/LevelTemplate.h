#pragma once
#include "engine/scene/Template.h"

struct GameData;
struct LevelData;

/// Builds the template of one level of the level list: its root carries the level's own components, with the
/// parents of both armies and the enemy spawn points as children.
engine::Template MakeLevelTemplate(const GameData& data, const LevelData& level);
