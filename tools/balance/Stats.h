#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// One level attempt of the built-in player, as its report line gives it.
struct Attempt {
    int seed = 0;
    int level = 0;
    int templ = 0;
    bool won = false;
    double seconds = 0;
    int coins = 0;
    int purchases = 0;
    int volleys = 0;
    int playerArrows = 0, playerHits = 0;
    int enemyArrows = 0, enemyHits = 0;
    double actingSeconds = 0;
    std::vector<double> rounds;
};

/// What a group of attempts (a level, a band of levels, a template) looked like.
struct Summary {
    std::string name;
    int attempts = 0;
    int wins = 0;
    double winRate = 0;                 ///< wins / attempts, 0 … 1
    double medianSeconds = 0, p90Seconds = 0, maxSeconds = 0;
    double medianAttemptsToWin = 0;
    int maxAttemptsToWin = 0;
    double volleysPerWin = 0;           ///< median over won attempts
    double actingShare = 0;             ///< the player's acting time over the whole attempt time, 0 … 1
    double medianRoundSeconds = 0;      ///< from one "Your Turn" to the next: both volleys
    double playerHitRate = 0, enemyHitRate = 0;  ///< arrows that hit over arrows shot
    double medianCoins = 0;
    double purchasesPerLevel = 0;
};

/// Reads the report files; a line that cannot be read is skipped with a warning naming the file and line.
std::vector<Attempt> ReadAttempts(const std::vector<std::filesystem::path>& reports);

/// Summarises the attempts whose level lies in [first, last].
Summary Summarise(const std::string& name, const std::vector<Attempt>& attempts, int first, int last);
/// Summarises the attempts of one template.
Summary SummariseTemplate(const std::vector<Attempt>& attempts, int templ);
