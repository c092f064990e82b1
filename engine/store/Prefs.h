#pragma once
#include <string_view>

namespace engine {

class KeyValueStore;

/// The game's view of the save store, like a phone platform's preferences: one current store, reached from
/// anywhere. Without a current store, reads give the default and writes are dropped with a logged error.
///
/// Process-wide on purpose, not a scene service: the save file belongs to the player and the run, not to a scene,
/// and the app opens it before any scene exists and commits it after the last one is gone. Code that sets a store
/// for a while (a test, a tool) uses ScopedStore, so the facade never points at a store that is gone.
class Prefs {
public:
    /// Makes a store current for its own lifetime and puts the previous one back when it ends.
    class ScopedStore {
    public:
        explicit ScopedStore(KeyValueStore& store) : previous_(Store()) { SetStore(&store); }
        ~ScopedStore() { SetStore(previous_); }
        ScopedStore(const ScopedStore&) = delete;
        ScopedStore& operator=(const ScopedStore&) = delete;

    private:
        KeyValueStore* previous_;
    };

    /// Makes `store` the current store (nullptr detaches). The store is not owned.
    static void SetStore(KeyValueStore* store);
    /// The current store, or nullptr.
    static KeyValueStore* Store();

    /// The stored integer, or `defaultValue` when the key is missing.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// The stored integer moved into [min, max], or `defaultValue` when the key is missing. A stored value outside
    /// the range is logged as a warning naming the key, and the nearest end of the range is used.
    static int GetIntInRange(std::string_view key, int defaultValue, int min, int max);
    /// Writes an integer in memory; it reaches disk at the next Save (or the store's own commit).
    static void SetInt(std::string_view key, int value);
    /// Commits every changed key now. False when it could not reach disk (logged).
    static bool Save();
};

}  // namespace engine
