/*
 * Turns report lines into attempts and boils groups of attempts down to one row of figures each.
 * ReadAttempts parses the files once; the two public summaries then differ just in the filter they
 * hand to SummariseIf, which does the counting in a single pass. Typical values are medians, taken
 * by Quantile, so a few very long attempts do not drag them; rates are taken from sums over the
 * whole group.
 */
#include "tools/balance/Stats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

// Interpolates between the two nearest sorted values. For 10, 20, 30, 40 and q = 0.9 the position
// is 2.7, which gives 30 + 10 * 0.7 = 37. The list is taken by value because sorting must not
// reorder the caller's; q must lie in 0 to 1.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(at);
    // Clamped for q = 1 or a single value, where lo is already the last index.
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

Summary SummariseIf(const std::string& name, const std::vector<Attempt>& all,
                    const std::function<bool(const Attempt&)>& in) {
    Summary s;
    s.name = name;
    std::vector<double> lengths, volleys, rounds, coins;
    std::map<std::pair<int, int>, std::pair<int, bool>> perLevel;  // (seed, level) → attempts, won
    double acting = 0, total = 0;
    long shot = 0, hit = 0, enemyShot = 0, enemyHit = 0, purchases = 0;
    for (const Attempt& a : all) {
        if (!in(a)) continue;
        ++s.attempts;
        lengths.push_back(a.seconds);
        acting += a.actingSeconds;
        total += a.seconds;
        shot += a.playerArrows, hit += a.playerHits, enemyShot += a.enemyArrows, enemyHit += a.enemyHits;
        purchases += a.purchases;
        rounds.insert(rounds.end(), a.rounds.begin(), a.rounds.end());
        // The seed is part of the key, so the same level played by two seeds counts as two levels,
        // each with its own tries.
        auto& level = perLevel[{a.seed, a.level}];
        ++level.first;
        if (a.won) {
            ++s.wins;
            level.second = true;
            volleys.push_back(a.volleys);
            coins.push_back(a.coins);
        }
    }
    // An empty group keeps its name and zeros; the division and max_element below need at least
    // one attempt.
    if (s.attempts == 0) return s;
    s.winRate = static_cast<double>(s.wins) / s.attempts;
    s.medianSeconds = Quantile(lengths, 0.5);
    s.p90Seconds = Quantile(lengths, 0.9);
    s.maxSeconds = *std::max_element(lengths.begin(), lengths.end());
    std::vector<double> tries;
    for (const auto& [key, level] : perLevel) {
        // A level that was never won has no number of tries to report. It still counts in
        // perLevel.size() for the purchases below.
        if (!level.second) continue;
        tries.push_back(level.first);
        s.maxAttemptsToWin = std::max(s.maxAttemptsToWin, level.first);
    }
    s.medianAttemptsToWin = Quantile(tries, 0.5);
    s.volleysPerWin = Quantile(volleys, 0.5);
    s.actingShare = total > 0 ? acting / total : 0;
    s.medianRoundSeconds = Quantile(rounds, 0.5);
    s.playerHitRate = shot > 0 ? static_cast<double>(hit) / static_cast<double>(shot) : 0;
    s.enemyHitRate = enemyShot > 0 ? static_cast<double>(enemyHit) / static_cast<double>(enemyShot) : 0;
    s.medianCoins = Quantile(coins, 0.5);
    s.purchasesPerLevel =
        perLevel.empty() ? 0 : static_cast<double>(purchases) / static_cast<double>(perLevel.size());
    return s;
}

}  // namespace

std::vector<Attempt> ReadAttempts(const std::vector<std::filesystem::path>& reports) {
    std::vector<Attempt> attempts;
    for (std::size_t r = 0; r < reports.size(); ++r) {
        std::ifstream in(reports[r]);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            try {
                const nlohmann::json j = nlohmann::json::parse(line);
                Attempt a;
                // The seed comes from the file's place in the list, so the reports must be in seed
                // order, as RunSeeds gives them.
                a.seed = static_cast<int>(r) + 1;
                a.level = j.at("level");
                a.templ = j.at("template");
                a.won = j.at("won");
                a.seconds = j.at("seconds");
                a.coins = j.at("coins");
                a.purchases = j.at("purchases");
                a.volleys = j.at("volleys");
                a.playerArrows = j.at("playerArrows");
                a.playerHits = j.at("playerHits");
                a.enemyArrows = j.at("enemyArrows");
                a.enemyHits = j.at("enemyHits");
                a.actingSeconds = j.at("actingSeconds");
                a.rounds = j.at("rounds").get<std::vector<double>>();
                // Reached only when each field was present and convertible: at() and the
                // conversions throw otherwise, so no half-filled attempt gets into the list.
                attempts.push_back(std::move(a));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "balance: %s:%d: skipped (%s)\n", reports[r].c_str(), lineNumber, e.what());
            }
        }
    }
    return attempts;
}

Summary Summarise(const std::string& name, const std::vector<Attempt>& attempts, int first, int last) {
    return SummariseIf(name, attempts, [&](const Attempt& a) { return a.level >= first && a.level <= last; });
}

Summary SummariseTemplate(const std::vector<Attempt>& attempts, int templ) {
    return SummariseIf("template " + std::to_string(templ), attempts,
                       [&](const Attempt& a) { return a.templ == templ; });
}
