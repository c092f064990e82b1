#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Subscriptions.h"

class GameSession;
class Gestures;

/// How steady the built-in player's finger is: the spread of its release point around the pull it meant, in
/// pixels of a 1080-pixel-wide screen (scaled to the real width). A phone that wide is about 68 mm across, so
/// 16 px is about a millimetre of slip as the thumb lifts off.
struct AutoPlayerSkill {
    float fingerErrorPixels = 8.0f;

    /// "novice" (16 px), "casual" (8 px, the default), "expert" (3 px) or a number of pixels ≥ 0. False when
    /// the text is none of these.
    static bool Parse(const std::string& text, AutoPlayerSkill& skill);
};

/// The built-in player: plays levels through the same gestures a person makes. It merges equal ranks, buys what
/// it can afford (archers while trampolines are free, then trampolines), starts, and aims each volley as a person
/// does: it picks the nearest living enemy, works out the pull-back that lays the dotted arc onto it from where the
/// arc is drawn, takes a second or two to pull back, and lets go with its skill's error. It continues after each
/// level. It reads the screen and the field as a player sees them and never calls the game's components.
class AutoPlayer {
public:
    AutoPlayer(GameSession& session, std::function<void()> frame, std::uint32_t seed, AutoPlayerSkill skill = {});
    ~AutoPlayer();

    /// Plays `attempts` level attempts (a lost level is tried again), printing one line per attempt; stops earlier
    /// once the level counter reaches `untilLevel` (when ≥ 0). Then quits the app the way a person does (the quit
    /// notification, which saves). Returns 0, or 1 when a level got stuck.
    int Play(int attempts, int untilLevel = -1);
    /// Called half a second into every level-end screen (a windowed run takes its screenshot there).
    std::function<void()> onLevelEnd;
    /// When set, one JSON line per attempt is written here (level, outcome, length, volleys, hits, coins, …).
    std::FILE* report = nullptr;

private:
    /// The levels themselves; Play adds the quit.
    int PlayLevels(int attempts, int untilLevel);
    /// What one attempt looked like, for the balance report.
    struct AttemptStats {
        int purchases = 0;
        int volleys = 0;
        int playerArrows = 0;
        int playerHits = 0;
        int enemyVolleys = 0;
        int enemyArrows = 0;
        int enemyHits = 0;
        double actingSeconds = 0;       ///< from "Your Turn" to the release, summed
        std::vector<double> roundSeconds;  ///< from one "Your Turn" to the next
    };

    void Setup();
    bool MergeOnce();
    bool BuyOnce();
    /// Plays the battle until a side has won; false when it did not end in time.
    bool Battle();
    void AimAndShoot();
    /// The pull-back (pixels, x and y of the drag from press to release) that lays the arc onto `target`.
    bool SolvePull(const glm::vec3& target, float& dx, float& dy);
    /// Presses, pulls back to (dx, dy) with a person's timing and the skill's error, and lets go.
    void PullBack(float dx, float dy);
    bool WaitUntil(const std::function<bool()>& condition, float maxSeconds);
    /// Counts health that dropped since the last frame, on both sides.
    void CountHits();
    void EnemyShot(glm::vec3 velocity);
    /// Player archers standing with health left.
    int LivingArchers();
    void WriteReport(int level, int templ, bool won, double seconds, int coins) const;

    GameSession& session_;
    std::unique_ptr<Gestures> gestures_;
    std::mt19937 random_;
    AutoPlayerSkill skill_;
    AttemptStats stats_;
    std::unordered_map<const void*, int> lastHealth_;
    engine::Subscriptions listening_;  // the enemy's volleys, for the report; released with the player
};
