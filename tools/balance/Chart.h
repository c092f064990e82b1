#pragma once
#include <string>
#include <vector>

#include "tools/balance/Stats.h"

/// Draws win rate (blue, left axis, 0 … 100 %) and median attempt length (orange, right axis, seconds of game
/// time) against the level number, one point per group of levels, with the goal bands shaded, and writes it as a
/// PNG. False with a message naming the file when it cannot be written.
bool WriteChart(const std::string& path, const std::vector<Summary>& groups, int levelsPerGroup,
                const std::string& title, std::string& error);
