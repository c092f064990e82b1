#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

class GameSession;
class Gestures;

/// The built-in player: plays levels through the same gestures a person makes. It merges equal ranks, buys what
/// it can afford (archers while trampolines are free, then trampolines), starts, aims each volley by solving for a
/// launch that reaches a living enemy (with a small random error), and continues after each level. It reads the
/// screen and the field as a player sees them and never calls the game's components.
class AutoPlayer {
public:
    AutoPlayer(GameSession& session, std::function<void()> frame, std::uint32_t seed);
    ~AutoPlayer();

    /// Plays `levels` levels, printing one line per level, then quits the app the way a person does (the quit
    /// notification, which saves). Returns 0, or 1 when a level got stuck.
    int Play(int levels);
    /// Called half a second into every level-end screen (a windowed run takes its screenshot there).
    std::function<void()> onLevelEnd;

private:
    /// The levels themselves; Play adds the quit.
    int PlayLevels(int levels);
    void Setup();
    bool MergeOnce();
    bool BuyOnce();
    /// Plays the battle until a side has won; false when it did not end in time.
    bool Battle();
    void AimAndShoot();
    bool WaitUntil(const std::function<bool()>& condition, float maxSeconds);

    GameSession& session_;
    std::unique_ptr<Gestures> gestures_;
    std::mt19937 random_;
};
