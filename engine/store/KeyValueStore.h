#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

/// The save store: named 32-bit integers in one SQLite file, like a phone's player preferences.
///
/// Every key is read into memory when the store opens; reads and writes touch memory only, and `Save` commits the
/// keys changed since the last successful save in one transaction (rollback journal, synchronous=FULL), so a save
/// that returned true survives a killed process and a power cut, and a write that was never saved is simply lost.
/// The destructor does not save: whoever owns the store decides when values reach disk.
///
/// A file that cannot be opened, is not an SQLite database, is damaged, or is some other program's database is
/// moved aside to `<name>.corrupt` (then `.corrupt.1`, `.corrupt.2`, … so no earlier set-aside copy is ever
/// overwritten), a warning names both paths, and the store starts empty. If even that is impossible (the folder
/// cannot be created or written) the store still works from memory, logs an error, and every `Save` returns false.
///
/// Main thread only.
class KeyValueStore {
public:
    /// Opens the store at `file`, creating it and its folder when they do not exist.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The stored value of `key`, or `defaultValue` when the key has never been set. Does not store the default.
    int GetInt(std::string_view key, int defaultValue) const;
    /// Sets `key` in memory; it reaches disk at the next successful `Save`.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;

    /// Commits every key changed since the last successful save in one transaction. True when everything is on disk
    /// (also when nothing had changed); false after a failure, which is logged, and the changes stay pending in memory
    /// so a later `Save` tries again.
    bool Save();

    /// Every key with its value as held now (saved or not), sorted by key; for the state dump.
    std::vector<std::pair<std::string, int>> All() const;

    /// True while some `SetInt` has not reached disk.
    bool HasUnsavedChanges() const { return !dirty_.empty(); }
    /// False when the store could not open any file and lives in memory only (every `Save` fails).
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;

    void Open();
    bool Connect(bool createSchema);
    bool EnsureSameFile();

    std::filesystem::path file_;
    Db db_;
    // The identity of the file we opened, so a save notices when it was deleted or replaced behind our back.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    std::map<std::string, int, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
};

}  // namespace engine
