#pragma once
#include "engine/scene/Template.h"

struct GameData;
struct SharedData;

/// The enemy's archer: root "EnemyArcher" with EnemyRank and Enemy and the same body and gear as the player's, in
/// the enemy's colours, without a rank label. Damage and health come from the enemy's own per-rank tables in
/// `shared`, filled here from game.json's enemyRanks (a level may refill them); bobbing from enemyBobbing.
/// `shared` must outlive every archer built.
engine::Template MakeEnemyArcherTemplate(const GameData& data, SharedData& shared);
