/*
 * Starts the game as child processes and keeps a bounded number of them going until each seed has
 * finished. RunSeeds names the report files first, then loops: it fills free slots through Start,
 * collects one exited child without blocking, and otherwise counts progress from the reports the
 * children are still writing. The map from pid to seed ties an exit back to its seed. Results come
 * from the report files, so a bad exit status leads to a warning and not to a failed run.
 */
#include "tools/balance/Runs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

/// Lines written so far: one per attempt played.
int LinesIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

/// The highest level a report has reached: one past the last won level.
int LevelReached(const std::filesystem::path& file) {
    std::ifstream in(file);
    int reached = 0;
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("\"level\":");
        if (at == std::string::npos) continue;
        // The search text is 8 characters long, so the number begins at + 8. A won level 4 gives 5
        // and a lost one gives 4; a file that does not exist yet gives 0.
        const int level = std::atoi(line.c_str() + at + 8);
        reached = std::max(reached, line.find("\"won\":true") != std::string::npos ? level + 1 : level);
    }
    return reached;
}

pid_t Start(const RunPlan& plan, int seed, const std::filesystem::path& report, std::string& error) {
    const std::filesystem::path save = plan.out / "runs" / ("save-" + std::to_string(seed));
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    // A level that is never won would loop for ever: ten attempts a level on average is far past any goal.
    std::vector<std::string> args = {plan.game.string(), "--headless", "--save-dir", save.string(),
                                     "--seed", std::to_string(seed), "--skill", plan.skill,
                                     "--autoplay", std::to_string(plan.levels * 10), "--until-level",
                                     std::to_string(plan.levels), "--autoplay-report", report.string()};
    if (!plan.data.empty()) args.insert(args.end(), {"--data", plan.data.string()});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so this must come after the last insert, which
    // could move them, and args must outlive the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The per-attempt lines go to the report file; the game's own lines are not needed here.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns the error number itself instead of setting errno, and takes argv[0] as a
    // path without searching PATH.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        error = plan.game.string() + ": cannot start the game (" + std::strerror(failed) + ")";
        return -1;
    }
    return pid;
}

}  // namespace

bool RunSeeds(const RunPlan& plan, std::vector<std::filesystem::path>& reports, std::string& error) {
    std::filesystem::create_directories(plan.out / "runs");
    reports.clear();
    for (int s = 1; s <= plan.seeds; ++s)
        reports.push_back(plan.out / "runs" / ("seed-" + std::to_string(s) + ".jsonl"));
    std::map<pid_t, int> running;  // pid → seed
    int next = 1, finished = 0;
    while (finished < plan.seeds) {
        while (static_cast<int>(running.size()) < plan.jobs && next <= plan.seeds) {
            const pid_t pid = Start(plan, next, reports[static_cast<std::size_t>(next - 1)], error);
            if (pid < 0) return false;
            running[pid] = next++;
        }
        int status = 0;
        // With WNOHANG this gives 0 while the children still play, so the loop goes on to the
        // progress line instead of blocking.
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done > 0 && running.count(done)) {
            const int seed = running[done];
            running.erase(done);
            ++finished;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                std::fprintf(stderr, "\nbalance: seed %d ended early (status %d): a level got stuck\n", seed,
                             WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            // Skips the pause below, so the free slot is filled at once and further exits are
            // collected without delay.
            continue;
        }
        int levels = 0, attempts = 0;
        for (const auto& r : reports) levels += LevelReached(r), attempts += LinesIn(r);
        std::fprintf(stderr, "\rbalance: %d of %d levels won, %d attempts, %d of %d seeds done   ", levels,
                     plan.seeds * plan.levels, attempts, finished, plan.seeds);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::fprintf(stderr, "\n");
    return true;
}
