#pragma once
#include <string_view>

namespace engine {

class KeyValueStore;

/// The game's view of the save store, like a phone platform's preferences: one current store, reached from
/// anywhere. Without a current store, reads give the default and writes are dropped with a logged error.
class Prefs {
public:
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
