#pragma once
#include <cstdint>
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

/// What marks a store's file as one program's: SQLite's application_id in the file header, and the table that holds
/// the keys. A file with another id, or without this table, is some other program's database and is moved aside.
struct StoreFormat {
    std::int32_t applicationId = 0x4B565331;  ///< "KVS1": the engine's own, for tests and tools that own their file
    std::string table = "key_values";         ///< letters, digits and underscores, not starting with a digit
};

/// The save store: named 32-bit integers in one SQLite file, like a phone's player preferences.
///
/// Every key is read into memory when the store opens; reads and writes touch memory only, and `Save` commits the
/// keys changed since the last successful save in one transaction (rollback journal, synchronous=FULL), so a save
/// that returned true survives a killed process and a power cut, and a write that was never saved is simply lost.
/// The destructor does not save: whoever owns the store decides when values reach disk.
///
/// A file that cannot be opened, is not an SQLite database, is damaged, or is some other program's database is
/// moved aside to `<name>.corrupt` (then `.corrupt.1`, `.corrupt.2`, … so no earlier set-aside copy is ever
/// overwritten), a warning names both paths, and the store starts empty. A stored value that is not an integer
/// (edited to text, say) is left out with a warning naming its key, so it reads as its default; an integer beyond
/// 32 bits is clamped into them, also with a warning.
///
/// When the store cannot write, it still works from memory and every `Save` returns false:
/// - a good file that cannot be written (a read-only file that cannot be moved aside, a read-only folder or mount):
///   its values are kept and played with, and one warning says that progress will not be saved;
/// - anything else (a full disk, a folder that cannot be created, a lock held by another process): every failed
///   `Save` logs one error, and the next `Save` tries again with every unsaved change.
/// Either way a `Save` that works again writes everything that was pending, and says so.
///
/// Main thread only.
class KeyValueStore {
public:
    /// Who tells the user that the store cannot write: the store's own log lines, or the caller, from `Problem`.
    enum class Reporting { Log, Caller };

    /// Opens the store at `file` in the engine's own format, creating it and its folder when they do not exist.
    explicit KeyValueStore(std::filesystem::path file, Reporting reporting = Reporting::Log);
    /// Opens the store at `file` in a program's `format`, creating it and its folder when they do not exist.
    /// Throws std::invalid_argument for a table name that is not a plain SQL name.
    KeyValueStore(std::filesystem::path file, StoreFormat format, Reporting reporting = Reporting::Log);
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
    /// True when the store holds a good file it cannot write (read-only file, folder or mount).
    bool IsReadOnly() const { return readOnly_; }
    /// Why the store cannot write now, naming the file and the cause; empty while it can.
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;

    void Open();
    bool Connect(bool createSchema);
    bool EnsureSameFile();
    bool Commit();
    void KeepInMemory(std::string problem, bool readOnly);
    bool SaveFailed();

    std::filesystem::path file_;
    StoreFormat format_;
    Db db_;
    // The identity of the file we opened, so a save notices when it was deleted or replaced behind our back.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    std::map<std::string, int, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    Reporting reporting_;
    std::string problem_;
    bool readOnly_ = false;
    bool toldReadOnly_ = false;  // the read-only warning is given once, not at every save
    bool failing_ = false;       // the last open or save failed; the next success says so
    std::set<std::string, std::less<>> toldIgnored_;  // keys whose odd value was already warned about
};

}  // namespace engine
