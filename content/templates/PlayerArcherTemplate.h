#pragma once
#include "engine/scene/Template.h"

struct GameData;
struct SharedData;

/// The player's archer: root "PlayerArcher" tagged "Player" with PlayerRank and Player, the body with its gear, and
/// the rank label ("RankNumberUI" → "RankText") above the head. Damage and health come from the shared per-rank
/// tables; bobbing from game.json's playerBobbing. `shared` must outlive every archer built.
engine::Template MakePlayerArcherTemplate(const GameData& data, SharedData& shared);
