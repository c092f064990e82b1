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
    /// Writes an integer in memory; it reaches disk at the next Save (or the store's own commit).
    static void SetInt(std::string_view key, int value);
    /// Commits every changed key now. False when it could not reach disk (logged).
    static bool Save();
};

}  // namespace engine
