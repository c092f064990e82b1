#include "engine/store/KeyValueStore.h"

#include "engine/scene/Log.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 200;  // another process holding the file should not freeze a frame for long

// The table name goes into SQL text as it is, so it must be a plain name.
bool IsPlainName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// SQLite's companion files; they belong to the main file and move with it.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string Message(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += std::string(suffix);
    return p;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// What we found at the store's path.
enum class Verdict {
    Ours,      // a store of ours; `values` holds its keys
    Empty,     // an empty database (a zero-length file too): ready to become a store
    ReadOnly,  // a store of ours we may read but not write; `values` holds its keys
    Busy,      // another process holds a lock: leave it alone
    Bad,       // unreadable, not SQLite, damaged, or not ours: `reason` says which
};

struct Inspection {
    Verdict verdict = Verdict::Bad;
    std::string reason;
    sqlite3* db = nullptr;  // open for Ours and Empty; the caller owns it
    std::map<std::string, int, std::less<>> values;
    // Values that were not 32-bit integers: the key, and what was done with what it held.
    std::vector<std::pair<std::string, std::string>> ignored;
};

Inspection Fail(sqlite3* db, int rc, std::string reason) {
    Inspection r;
    r.verdict = IsBusy(rc) ? Verdict::Busy : Verdict::Bad;
    if ((rc & 0xff) == SQLITE_NOTADB) reason = "is not an SQLite database";
    if ((rc & 0xff) == SQLITE_CORRUPT) reason = "is a damaged SQLite database";
    r.reason = std::move(reason);
    sqlite3_close_v2(db);
    return r;
}

// Whether files can be created in the folder of `file`, asked of the OS layer SQLite itself writes through.
bool FolderWritable(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    int writable = 0;
    if (!vfs || vfs->xAccess(vfs, folder.c_str(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK) return false;
    return writable != 0;
}

// Reads the value of a row into `value`. Empty when it is a 32-bit integer; else what was done, for the warning: a
// wider integer is clamped into 32 bits, anything else (text, a real number, binary data) is left out.
std::string ReadValue(sqlite3_stmt* rows, int column, std::optional<int>& value) {
    value.reset();
    switch (sqlite3_column_type(rows, column)) {
        case SQLITE_INTEGER: {
            const std::int64_t wide = sqlite3_column_int64(rows, column);
            value = static_cast<int>(std::clamp<std::int64_t>(wide, INT_MIN, INT_MAX));
            if (wide == *value) return {};
            return "holds " + std::to_string(wide) + ", beyond 32 bits; using " + std::to_string(*value);
        }
        case SQLITE_FLOAT:
            return "holds the number " + std::to_string(sqlite3_column_double(rows, column)) +
                   ", not an integer; it reads as its default";
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(rows, column);
            std::string shown = text ? reinterpret_cast<const char*>(text) : "";
            if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
            return "holds the text \"" + shown + "\", not an integer; it reads as its default";
        }
        default: return "holds no integer; it reads as its default";
    }
}

Inspection Inspect(const fs::path& file, const StoreFormat& format) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::is_regular_file(status)) {
        Inspection r;
        r.reason = fs::exists(status) ? "is not a regular file" : "is a dangling link";
        return r;
    }

    // Look at the magic ourselves first: SQLite would treat a journal beside a garbage file as its own and change it.
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Inspection r;
            r.reason = "cannot be read";
            return r;
        }
        char magic[16] = {};
        in.read(magic, sizeof magic);
        const std::streamsize got = in.gcount();
        if (got != 0 && (got != sizeof magic || std::memcmp(magic, "SQLite format 3", sizeof magic) != 0)) {
            Inspection r;
            r.reason = "is not an SQLite database";
            return r;
        }
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot be opened (" + Message(db, rc) + ")");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A writable file in a folder that is not (a read-only mount, a locked-down folder) cannot take the journal a
    // commit needs: it is as read-only as the file itself would be.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1 || !FolderWritable(file);

    // The first read looks at the header: garbage fails here with SQLITE_NOTADB, damage with SQLITE_CORRUPT.
    {
        Statement check(db, "PRAGMA quick_check", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return Fail(db, rc, "cannot be read (" + Message(db, rc) + ")");
        const unsigned char* text = sqlite3_column_text(check.stmt, 0);
        if (!text || std::string_view(reinterpret_cast<const char*>(text)) != "ok")
            return Fail(db, SQLITE_CORRUPT, "");
    }

    auto intQuery = [&](const char* sql, std::int64_t& out) {
        Statement q(db, sql, rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(q.stmt);
        if (rc != SQLITE_ROW) return false;
        out = sqlite3_column_int64(q.stmt, 0);
        return true;
    };
    std::int64_t applicationId = 0, objectCount = 0;
    if (!intQuery("PRAGMA application_id", applicationId) ||
        !intQuery("SELECT count(*) FROM sqlite_master", objectCount))
        return Fail(db, rc, "cannot be read (" + Message(db, rc) + ")");

    if (objectCount == 0 && (applicationId == 0 || applicationId == format.applicationId)) {
        Inspection r;
        if (readOnly) {
            sqlite3_close_v2(db);
            r.verdict = Verdict::ReadOnly;
            r.reason = "cannot be written";
            return r;
        }
        r.verdict = Verdict::Empty;
        r.db = db;
        return r;
    }
    if (applicationId != format.applicationId)
        return Fail(db, SQLITE_OK, "is another program's SQLite database (application_id " +
                                       std::to_string(applicationId) + ")");

    // Ours by its header; the table must be the one we create, column for column.
    {
        const std::string shapeQuery =
            "SELECT name, type, pk FROM pragma_table_info('" + format.table + "') ORDER BY cid";
        Statement columns(db, shapeQuery.c_str(), rc);
        std::vector<std::string> shape;
        while (rc == SQLITE_OK && sqlite3_step(columns.stmt) == SQLITE_ROW) {
            auto text = [&](int i) {
                const unsigned char* t = sqlite3_column_text(columns.stmt, i);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            shape.push_back(text(0) + " " + text(1) + " " + std::to_string(sqlite3_column_int(columns.stmt, 2)));
        }
        if (shape != std::vector<std::string>{"key TEXT 1", "value INTEGER 0"})
            return Fail(db, rc, "is an SQLite database without the store's table");
    }

    Inspection r;
    {
        const std::string rowsQuery = "SELECT key, value FROM " + format.table;
        Statement rows(db, rowsQuery.c_str(), rc);
        while (rc == SQLITE_OK && (rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            const unsigned char* key = sqlite3_column_text(rows.stmt, 0);
            if (!key) continue;
            std::optional<int> value;
            std::string done = ReadValue(rows.stmt, 1, value);
            if (value) r.values[reinterpret_cast<const char*>(key)] = *value;
            if (!done.empty()) r.ignored.emplace_back(reinterpret_cast<const char*>(key), std::move(done));
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE) return Fail(db, rc, "cannot be read (" + Message(db, rc) + ")");
    }
    if (readOnly) {
        sqlite3_close_v2(db);
        r.verdict = Verdict::ReadOnly;
        r.reason = "cannot be written";
        return r;
    }
    r.verdict = Verdict::Ours;
    r.db = db;
    return r;
}

// Renames `file` (and its SQLite companions) to the first free `<name>.corrupt[.N]`; never replaces anything.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    fs::path target;
    for (int n = 0;; ++n) {
        target = WithSuffix(file, n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n));
        bool taken = Exists(target);
        for (const char* companion : kCompanions) taken = taken || Exists(WithSuffix(target, companion));
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        // A journal left behind would be rolled back into the new store; better lose it than mix two saves.
        if (ec) fs::remove(from, ec);
    }
    return target;
}

bool FileIdentity(const fs::path& file, unsigned long long& device, unsigned long long& inode) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    device = static_cast<unsigned long long>(st.st_dev);
    inode = static_cast<unsigned long long>(st.st_ino);
    return true;
}

}  // namespace

void KeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

KeyValueStore::KeyValueStore(std::filesystem::path file, Reporting reporting)
    : KeyValueStore(std::move(file), StoreFormat{}, reporting) {}

KeyValueStore::KeyValueStore(std::filesystem::path file, StoreFormat format, Reporting reporting)
    : file_(std::move(file)), format_(std::move(format)), reporting_(reporting) {
    if (!IsPlainName(format_.table))
        throw std::invalid_argument("store: the table name \"" + format_.table + "\" is not a plain SQL name");
    Open();
    if (db_ || reporting_ != Reporting::Log) return;
    if (readOnly_) {
        if (values_.empty())
            Log::Warn("store: {}; progress will not be saved", problem_);
        else
            Log::Warn("store: {}; playing with the {} it holds, but progress will not be saved", problem_,
                      values_.size() == 1 ? "1 value" : std::to_string(values_.size()) + " values");
        toldReadOnly_ = true;
    } else {
        Log::Error("store: {}; progress is kept in memory only", problem_);
    }
}

KeyValueStore::~KeyValueStore() = default;

// The store cannot write: it goes on from memory, and `problem` says why (the caller reports it).
void KeyValueStore::KeepInMemory(std::string problem, bool readOnly) {
    db_.reset();
    problem_ = std::move(problem);
    readOnly_ = readOnly;
    failing_ = true;
}

void KeyValueStore::Open() {
    db_.reset();
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return KeepInMemory("cannot create the folder " + folder.string() + " (" + ec.message() + ")", false);
    }

    std::map<std::string, int, std::less<>> carried;
    if (Exists(file_)) {
        Inspection found = Inspect(file_, format_);
        for (const auto& [key, done] : found.ignored)
            if (toldIgnored_.insert(key).second) Log::Warn("store: {}: {} {}", file_.string(), key, done);
        switch (found.verdict) {
            case Verdict::Ours:
            case Verdict::Empty:
                db_.reset(found.db);
                if (!Connect(found.verdict == Verdict::Empty)) return;
                // Keys we already hold win over the file's (this matters only when a save reopens the file).
                values_.merge(found.values);
                return;
            case Verdict::Busy:
                return KeepInMemory(file_.string() + " is locked by another process", false);
            case Verdict::ReadOnly: {
                // Keep the progress: read it, set the file aside, and write it all to a new file at the next save.
                // Where nothing can be moved or created (a read-only folder or mount), play with what was read.
                carried = std::move(found.values);
                std::string error;
                const std::optional<fs::path> aside =
                    FolderWritable(file_) ? MoveAside(file_, error) : std::optional<fs::path>();
                if (!aside) {
                    for (auto& [key, value] : carried) values_.emplace(key, value);
                    return KeepInMemory(file_.string() + " cannot be written (" +
                                            (error.empty() ? "the file or its folder is read-only" : error) + ")",
                                        true);
                }
                Log::Warn("store: {} {}; moved it aside to {} and keeping its values", file_.string(), found.reason,
                          aside->string());
                break;
            }
            case Verdict::Bad: {
                std::string error;
                const std::optional<fs::path> aside = MoveAside(file_, error);
                if (!aside) {
                    const std::string why = " and cannot be moved aside (" + error + ")";
                    return KeepInMemory(file_.string() + " " + found.reason + why, false);
                }
                Log::Warn("store: {} {}; moved it aside to {} and starting from defaults", file_.string(),
                          found.reason, aside->string());
                break;
            }
        }
    } else if (!FolderWritable(file_)) {
        return KeepInMemory("the folder of " + file_.string() + " cannot be written", true);
    }
    if (!Connect(true)) return;
    for (auto& [key, value] : carried) {
        if (values_.emplace(key, value).second) dirty_.insert(key);
    }
}

// Configures the connection in `db_` (opening `file_` first when there is none) and creates the schema if asked.
bool KeyValueStore::Connect(bool createSchema) {
    int rc = SQLITE_OK;
    if (!db_) {
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(db);
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        // A rollback journal and a full sync on every commit: a commit that returned is on the disk.
        rc = Exec(db_.get(), "PRAGMA journal_mode=DELETE");
        if (rc == SQLITE_OK) rc = Exec(db_.get(), "PRAGMA synchronous=FULL");
        if (createSchema) {
            const std::string schema = "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS " + format_.table +
                                       " (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID"
                                       "; PRAGMA application_id=" + std::to_string(format_.applicationId) +
                                       "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT";
            if (rc == SQLITE_OK) rc = Exec(db_.get(), schema.c_str());
            if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
        }
    }
    if (rc != SQLITE_OK || !FileIdentity(file_, device_, inode_)) {
        KeepInMemory("cannot create the store " + file_.string() + " (" + Message(db_.get(), rc) + ")", false);
        return false;
    }
    return true;
}

// True when `db_` is still the file at `file_`; false when it was deleted or replaced since we opened it.
bool KeyValueStore::EnsureSameFile() {
    unsigned long long device = 0, inode = 0;
    return FileIdentity(file_, device, inode) && device == device_ && inode == inode_;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) it = values_.emplace(std::string(key), value).first;
    it->second = value;
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::pair<std::string, int>> KeyValueStore::All() const { return {values_.begin(), values_.end()}; }

bool KeyValueStore::Save() {
    if (!db_ || !EnsureSameFile()) {
        // The file went away (or never opened): every key we hold must go to whatever file we get now.
        if (db_) Log::Warn("store: {} was removed or replaced while open; writing every key anew", file_.string());
        Open();
        for (const auto& [key, value] : values_) dirty_.insert(key);
        if (!db_) return SaveFailed();
    }
    if (!dirty_.empty() && !Commit()) return SaveFailed();
    dirty_.clear();
    if (failing_ && reporting_ == Reporting::Log)
        Log::Info("store: {} is written again; nothing unsaved is left", file_.string());
    failing_ = false;
    readOnly_ = false;
    toldReadOnly_ = false;
    problem_.clear();
    return true;
}

// Writes every dirty key in one transaction; on failure rolls back and says why in `problem_`.
bool KeyValueStore::Commit() {
    sqlite3* db = db_.get();
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        const std::string upsertQuery = "INSERT OR REPLACE INTO " + format_.table + " (key, value) VALUES (?1, ?2)";
        Statement upsert(db, upsertQuery.c_str(), rc);
        for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
            sqlite3_bind_text(upsert.stmt, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert.stmt, 2, values_.find(*it)->second);
            rc = sqlite3_step(upsert.stmt);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(upsert.stmt);
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc == SQLITE_OK) return true;
    const std::string message = Message(db, rc);
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    // The connection stays open: the next save tries the same file again.
    const std::string keys = dirty_.size() == 1 ? "1 key" : std::to_string(dirty_.size()) + " keys";
    problem_ = "could not save " + keys + " to " + file_.string() + " (" + message + ")";
    readOnly_ = (rc & 0xff) == SQLITE_READONLY;
    failing_ = true;
    return false;
}

// A save that did not reach disk: said at every save moment, except that a read-only store says it only once.
bool KeyValueStore::SaveFailed() {
    if (reporting_ != Reporting::Log) return false;
    if (readOnly_) {
        if (!toldReadOnly_) Log::Warn("store: {}; progress will not be saved", problem_);
        toldReadOnly_ = true;
    } else {
        Log::Error("store: {}; the unsaved values stay in memory and the next save tries again", problem_);
    }
    return false;
}

}  // namespace engine
