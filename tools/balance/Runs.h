#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// How to run the built-in player for a balance report.
struct RunPlan {
    std::filesystem::path game;    ///< the bowbounce binary
    std::filesystem::path data;    ///< --data for the game, empty for its own
    std::filesystem::path out;     ///< report folder; each seed writes runs/seed-N.jsonl there
    std::string skill = "casual";
    int seeds = 5;
    int levels = 300;
    int jobs = 2;                  ///< processes at once
};

/// Runs one headless game per seed, each on a fresh save, at most `jobs` at a time, printing progress on stderr
/// while they play. Returns the report file of every seed (in seed order); a seed whose game failed or got stuck
/// still returns the attempts it played. False with a message when a game could not be started at all.
bool RunSeeds(const RunPlan& plan, std::vector<std::filesystem::path>& reports, std::string& error);
