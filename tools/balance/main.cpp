// The balance report: the built-in player plays S seeds × L levels on fresh saves, in parallel processes, and the
// report says how long levels take, how often they are won and how the economy flows, per level, per band of
// levels and per template, with a chart of win rate and length against the level number.
//
//   balance --seeds S --levels L [--skill K] [--data DIR] [--jobs N] [--game PATH] --out DIR
//           [--max-median S] [--max-length S] [--max-attempts N]
//
// With the --max options it is a guard: it exits 1, naming the bound, when the median attempt, the longest attempt
// (seconds of game time) or the attempts needed to win a level go past it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tools/balance/Chart.h"
#include "tools/balance/Runs.h"
#include "tools/balance/Stats.h"

namespace {

// Returns the exit status for a bad command line, so main can print the reason and leave in one
// statement.
int Usage(const char* why) {
    std::fprintf(stderr, "balance: %s\nusage: balance --seeds S --levels L [--skill novice|casual|expert|F] "
                 "[--data DIR] [--jobs N] [--game PATH] --out DIR [--max-median S] [--max-length S] "
                 "[--max-attempts N]\n", why);
    return 2;
}

bool PositiveInt(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Empty text needs its own test, because strtol then leaves end on the terminating zero as if
    // the whole text had been read. The upper limit is checked while the value is still a long, so
    // the cast to int cannot lose anything; on failure value keeps what it had.
    if (*text == '\0' || *end != '\0' || v < 1 || v > 100000) return false;
    value = static_cast<int>(v);
    return true;
}

/// The game binary beside this program (both are built into the same folder).
std::filesystem::path GameBesideMe() {
    std::error_code ec;
    const std::filesystem::path me = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the link the name is relative to the current folder. The error_code form of
    // read_symlink keeps a failure from throwing.
    return ec ? std::filesystem::path("bowbounce") : me.parent_path() / "bowbounce";
}

// Shares and rates stay fractions from 0 to 1 here, while WriteTable prints them as percentages.
nlohmann::json ToJson(const Summary& s) {
    return {{"name", s.name}, {"attempts", s.attempts}, {"wins", s.wins}, {"winRate", s.winRate},
            {"medianSeconds", s.medianSeconds}, {"p90Seconds", s.p90Seconds}, {"maxSeconds", s.maxSeconds},
            {"medianAttemptsToWin", s.medianAttemptsToWin}, {"maxAttemptsToWin", s.maxAttemptsToWin},
            {"volleysPerWin", s.volleysPerWin}, {"actingShare", s.actingShare},
            {"medianRoundSeconds", s.medianRoundSeconds}, {"playerHitRate", s.playerHitRate},
            {"enemyHitRate", s.enemyHitRate}, {"medianCoins", s.medianCoins},
            {"purchasesPerLevel", s.purchasesPerLevel}};
}

void WriteTable(std::FILE* out, const char* heading, const std::vector<Summary>& rows) {
    std::fprintf(out, "\n%s\n", heading);
    // The widths here must match those of the row format below, column by column.
    std::fprintf(out, "%-12s %8s %6s %8s %8s %8s %6s %5s %7s %6s %7s %6s %6s %7s %6s\n", "", "attempts", "win%",
                 "median s", "p90 s", "max s", "tries", "max", "volleys", "act%", "round s", "hit%", "enemy%",
                 "coins", "buys");
    for (const Summary& s : rows) {
        // Groups without attempts are dropped from the table only; balance.json still lists them,
        // with zeros.
        if (s.attempts == 0) continue;
        std::fprintf(out, "%-12s %8d %6.1f %8.1f %8.1f %8.1f %6.1f %5d %7.1f %6.1f %7.1f %6.1f %6.1f %7.0f %6.2f\n",
                     s.name.c_str(), s.attempts, 100 * s.winRate, s.medianSeconds, s.p90Seconds, s.maxSeconds,
                     s.medianAttemptsToWin, s.maxAttemptsToWin, s.volleysPerWin, 100 * s.actingShare,
                     s.medianRoundSeconds, 100 * s.playerHitRate, 100 * s.enemyHitRate, s.medianCoins,
                     s.purchasesPerLevel);
    }
}

}  // namespace

/// Bounds a guard run checks; 0 for none.
struct Bounds {
    // Since 0 means no bound, the options that fill these accept whole numbers from 1.
    int medianSeconds = 0, lengthSeconds = 0, attempts = 0;
};

/// The bounds the whole run went past, one line each.
std::vector<std::string> Broken(const Summary& all, const Bounds& bounds) {
    std::vector<std::string> broken;
    const auto check = [&](int bound, double value, const char* what) {
        // A value equal to its bound passes: with a bound of 5, five tries are fine and six are
        // reported.
        if (bound > 0 && value > bound)
            broken.push_back(std::string(what) + " " + std::to_string(value) + " is past " + std::to_string(bound));
    };
    check(bounds.medianSeconds, all.medianSeconds, "the median attempt (s)");
    check(bounds.lengthSeconds, all.maxSeconds, "the longest attempt (s)");
    check(bounds.attempts, all.maxAttemptsToWin, "the attempts to win a level");
    return broken;
}

int main(int argc, char** argv) {
    RunPlan plan;
    Bounds bounds;
    // hardware_concurrency may return 0 when the count is unknown, and RunSeeds needs at least one
    // job to get anywhere.
    plan.jobs = std::max(1u, std::thread::hardware_concurrency());
    plan.game = GameBesideMe();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so this test comes before the name is looked at: an unknown
        // word at the very end is reported as missing its value.
        if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
        // Steps onto the value here, so the loop's own increment lands on the next option. An
        // option given twice keeps its last value.
        const char* value = argv[++i];
        if (arg == "--seeds") {
            if (!PositiveInt(value, plan.seeds)) return Usage("--seeds takes a whole number from 1");
        } else if (arg == "--levels") {
            if (!PositiveInt(value, plan.levels)) return Usage("--levels takes a whole number from 1");
        } else if (arg == "--jobs") {
            if (!PositiveInt(value, plan.jobs)) return Usage("--jobs takes a whole number from 1");
        } else if (arg == "--max-median") {
            if (!PositiveInt(value, bounds.medianSeconds)) return Usage("--max-median takes whole seconds from 1");
        } else if (arg == "--max-length") {
            if (!PositiveInt(value, bounds.lengthSeconds)) return Usage("--max-length takes whole seconds from 1");
        } else if (arg == "--max-attempts") {
            if (!PositiveInt(value, bounds.attempts)) return Usage("--max-attempts takes a whole number from 1");
        } else if (arg == "--skill") {
            plan.skill = value;
        } else if (arg == "--data") {
            plan.data = value;
        } else if (arg == "--game") {
            plan.game = value;
        } else if (arg == "--out") {
            plan.out = value;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (plan.out.empty()) return Usage("--out DIR is required");
    // Checked before any process starts. Like the spawn later, access does not search PATH, so a
    // bare name means a file in the current folder.
    if (access(plan.game.c_str(), X_OK) != 0) return Usage((plan.game.string() + ": no game binary there").c_str());

    std::fprintf(stderr, "balance: %d seeds × %d levels, skill %s, %d processes at once\n", plan.seeds, plan.levels,
                 plan.skill.c_str(), plan.jobs);
    std::vector<std::filesystem::path> reports;
    std::string error;
    if (!RunSeeds(plan, reports, error)) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 1;
    }
    const std::vector<Attempt> attempts = ReadAttempts(reports);

    // Levels are numbered from 0, so 300 levels end at 299.
    const int last = plan.levels - 1;
    // The early levels get narrow bands of their own. In a run of 15 levels or fewer the fourth
    // band ends before it starts, so it matches nothing and the tables leave it out.
    std::vector<Summary> bands = {Summarise("0-2", attempts, 0, 2), Summarise("3-8", attempts, 3, 8),
                                  Summarise("9-14", attempts, 9, 14), Summarise("15-" + std::to_string(last),
                                                                                attempts, 15, last)};
    // Blocks of 50, the last one cut short: 120 levels give 0-49, 50-99 and 100-119. They overlap
    // the bands above, so the rows do not add up to the total.
    for (int first = 0; first <= last; first += 50)
        bands.push_back(Summarise(std::to_string(first) + "-" + std::to_string(std::min(last, first + 49)), attempts,
                                  first, std::min(last, first + 49)));
    // Must stay the last entry, because the guard at the end takes bands.back() as the whole run.
    bands.push_back(Summarise("all", attempts, 0, last));
    // The set gives each template that was played once, in ascending order.
    std::set<int> templs;
    for (const Attempt& a : attempts) templs.insert(a.templ);
    std::vector<Summary> byTemplate;
    for (int t : templs) byTemplate.push_back(SummariseTemplate(attempts, t));
    std::vector<Summary> byLevel;
    for (int l = 0; l <= last; ++l) byLevel.push_back(Summarise("level " + std::to_string(l), attempts, l, l));
    // Long runs are pooled for the chart: 300 levels make 30 groups of 10, while 60 levels keep 60
    // groups of one.
    const int perGroup = plan.levels >= 100 ? 10 : 1;
    std::vector<Summary> groups;
    // The last group may reach past the final level, as 100 to 109 does in a run of 105; the
    // filter simply finds no attempts there.
    for (int l = 0; l <= last; l += perGroup) groups.push_back(Summarise("", attempts, l, l + perGroup - 1));

    // The arrays are created up front, so a run without attempts still writes an empty templates
    // list instead of leaving the key out.
    nlohmann::json json = {{"seeds", plan.seeds}, {"levels", plan.levels}, {"skill", plan.skill},
                           {"bands", nlohmann::json::array()}, {"templates", nlohmann::json::array()},
                           {"perLevel", nlohmann::json::array()}};
    for (const Summary& s : bands) json["bands"].push_back(ToJson(s));
    for (const Summary& s : byTemplate) json["templates"].push_back(ToJson(s));
    for (const Summary& s : byLevel) json["perLevel"].push_back(ToJson(s));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(plan.out / "balance.json") << json.dump(1) << "\n";

    const std::string caption = std::to_string(plan.seeds) + " seeds x " + std::to_string(plan.levels) +
                                " levels, skill " + plan.skill;
    std::FILE* table = std::fopen((plan.out / "balance.txt").c_str(), "w");
    for (std::FILE* out : {stdout, table}) {
        // When balance.txt cannot be opened, table is null and the report still goes to stdout.
        if (!out) continue;
        std::fprintf(out, "Balance: %s. Lengths are game time per attempt; tries = attempts until a win; act%% = "
                     "the player's share of the time; round = both volleys.\n", caption.c_str());
        WriteTable(out, "By band of levels", bands);
        WriteTable(out, "By template", byTemplate);
        // One row per level would flood the terminal, so this table goes to the file alone.
        if (out == table) WriteTable(out, "By level", byLevel);
    }
    if (table) std::fclose(table);
    if (!WriteChart((plan.out / "balance.png").string(), groups, perGroup, caption, error)) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        // Leaves before the bounds are looked at, so a failed chart ends with status 1 even in a
        // run without a guard.
        return 1;
    }
    std::fprintf(stderr, "balance: wrote %s/balance.json, balance.txt and balance.png\n", plan.out.c_str());
    const Summary& all = bands.back();
    const std::vector<std::string> broken = Broken(all, bounds);
    // Each broken bound is printed before the status is decided, so one run shows them all.
    for (const std::string& line : broken) std::fprintf(stderr, "balance: %s\n", line.c_str());
    // A seed that stopped early never reached its last levels: that too breaks a guard.
    if ((bounds.medianSeconds || bounds.lengthSeconds || bounds.attempts) && all.wins < plan.seeds * plan.levels) {
        // Needed beside Broken, whose attempt bound sees won levels only. Two seeds of 300 levels
        // must bring 600 wins; a won attempt whose report line was skipped as unreadable is
        // missing from that count too.
        std::fprintf(stderr, "balance: only %d of %d levels were won\n", all.wins, plan.seeds * plan.levels);
        return 1;
    }
    return broken.empty() ? 0 : 1;
}
