/*
 * Forwards each pooled kind of object to the function that makes its template, so the code that
 * fills the pools depends on one header instead of four.
 */
#include "content/PoolTemplates.h"

#include "content/GameData.h"
#include "content/templates/ArrowTemplate.h"
#include "content/templates/EnemyArcherTemplate.h"
#include "content/templates/PlayerArcherTemplate.h"
#include "content/templates/TrampolineTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace PoolTemplates {

// Like the enemy archer, takes the shared variables besides the game data.
engine::Template PlayerArcher(const GameData& data, SharedData& shared) { return MakePlayerArcherTemplate(data, shared); }

engine::Template EnemyArcher(const GameData& data, SharedData& shared) { return MakeEnemyArcherTemplate(data, shared); }

// Needs the game data alone, as the arrow does.
engine::Template Trampoline(const GameData& data) { return MakeTrampolineTemplate(data); }

engine::Template Arrow(const GameData& data) { return MakeArrowTemplate(data); }

}  // namespace PoolTemplates
