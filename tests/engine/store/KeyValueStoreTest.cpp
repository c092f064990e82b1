/*
 * Tests an integer key-value store through real files: values are set, saved and read back by a
 * second store, and the file is damaged, replaced, locked or refused by the disk on the way. The
 * fixture gives each test an empty folder, and a test puts its starting file there with
 * WriteBytes, MakeDatabase or an earlier store. Stores are often scoped in a block, so that the
 * first one is closed before the file is inspected or opened again. CapturedLog is created just
 * before the step whose messages are counted, and FailingDisk is switched between full, read-only
 * and normal around single saves.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/store/CapturedLog.h"
#include "engine/store/FailingDisk.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::StoreFormat;

namespace {

// Binary mode keeps the bytes exact, so results can be compared for equality. A path that cannot
// be opened gives an empty string, so comparing with non-empty bytes also catches a missing file.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so the file ends up holding exactly `bytes`, NUL bytes included; an empty
// string leaves a zero-length file. The stream closes on return, so a store opened next sees the
// whole content.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Makes an SQLite database at `p` by running `sql`, as another program would.
void MakeDatabase(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing releases the file before a store opens it, and with no transaction left open the
    // bytes on disk are final.
    sqlite3_close(db);
}

// Adds whole numbered lines until the length is reached, then cuts the last one. For size 40 the
// lines are 19 bytes each, so the text grows to 19, 38 and 57 bytes and is cut back to 40.
std::string Garbage(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) bytes += "not a save file #" + std::to_string(i) + "\n";
    bytes.resize(size);
    return bytes;
}

// Gives each test a folder of its own and a save path inside it where nothing exists yet. The
// parameterized fixtures below derive from it and so get the same setup and cleanup.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized tests have slashes in their names, as in Cases/GarbageFileTest; left in,
        // they would turn the folder name into a nested path.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("bowbounce-store-" + std::to_string(::getpid()) + "-" + name);
        // An earlier run that died before TearDown may have left a folder under the same process
        // id and name, and its save file would spoil the test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "save.db";
    }
    void TearDown() override {
        std::error_code ec;
        // Permissions are widened first, since entries of a folder without write permission cannot
        // be deleted. The error_code overloads keep cleanup from throwing when a test has removed
        // the folder or put a file in its place.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        if (fs::exists(dir_, ec) && !fs::is_directory(dir_, ec)) fs::remove(dir_, ec);
    }

    fs::path dir_;
    // SetUp fills in the path but creates no file, so a store opened on it starts as a first run
    // unless the test puts something there.
    fs::path file_;
};

TEST_F(KeyValueStoreTest, SavedValuesAreReadByANewStoreOnTheSameFile) {
    {
        KeyValueStore store(file_);
        store.SetInt("Coin", 120);
        store.SetInt("CurrentLevel", 4);
        store.SetInt("ArrowDamage13", -7);
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    // The first store is gone by now, so these values can come from nowhere but the file.
    KeyValueStore again(file_);
    EXPECT_TRUE(again.IsPersistent());
    EXPECT_EQ(again.GetInt("Coin", 0), 120);
    EXPECT_EQ(again.GetInt("CurrentLevel", 0), 4);
    EXPECT_EQ(again.GetInt("ArrowDamage13", 0), -7);
    EXPECT_TRUE(again.HasKey("Coin"));
    EXPECT_FALSE(again.HasKey("Tutorial"));
    EXPECT_EQ(again.GetInt("Tutorial", 3), 3);
    EXPECT_FALSE(again.HasKey("Tutorial")) << "reading a default must not store it";
    // Comparing the whole list also pins the order: the keys were set as Coin, CurrentLevel,
    // ArrowDamage13 and must come back sorted by name, with no extra key from the reads above.
    const std::vector<std::pair<std::string, int>> expected{{"ArrowDamage13", -7}, {"Coin", 120}, {"CurrentLevel", 4}};
    EXPECT_EQ(again.All(), expected);
}

TEST_F(KeyValueStoreTest, ExtremeValuesSurviveTheRoundTrip) {
    {
        KeyValueStore store(file_);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetInt("zero", 0);
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore again(file_);
    // The default of 1 equals none of the stored values, so a lost key cannot pass as a read one.
    // For "zero" this is what tells a stored 0 from a missing key.
    EXPECT_EQ(again.GetInt("min", 1), INT_MIN);
    EXPECT_EQ(again.GetInt("max", 1), INT_MAX);
    EXPECT_EQ(again.GetInt("zero", 1), 0);
}

TEST_F(KeyValueStoreTest, WritesLiveInMemoryUntilSaved) {
    KeyValueStore store(file_);
    store.SetInt("Coin", 10);
    EXPECT_EQ(store.GetInt("Coin", 0), 10);
    // Opens the same path while the first store is alive and still holds its change, so it sees
    // just what has reached the file.
    KeyValueStore other(file_);
    EXPECT_FALSE(other.HasKey("Coin")) << "an unsaved write reached the file";
}

TEST_F(KeyValueStoreTest, SavedWriteSurvivesAKilledProcessAndUnsavedOnesAreLost) {
    {
        KeyValueStore store(file_);
        store.SetInt("Coin", 5);
        ASSERT_TRUE(store.Save());
    }
    // The store above is closed before the fork, since an SQLite connection must not be carried
    // into a child process. Parent and child each open their own.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        KeyValueStore store(file_);
        store.SetInt("CurrentLevel", 3);
        // A result checked in the child would not reach the parent's test report, so this save is
        // judged later, when the parent reads CurrentLevel.
        store.Save();
        store.SetInt("Coin", 99);
        store.SetInt("Unsaved", 1);
        ::kill(::getpid(), SIGKILL);  // no destructor, no exit handler: as the OS kills a backgrounded app
        ::_exit(0);
    }
    int status = 0;
    // Waiting first makes sure the child is gone before the parent opens the file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the child ended in another way, the values below would say nothing about a kill, so the
    // test stops here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    KeyValueStore after(file_);
    EXPECT_EQ(after.GetInt("CurrentLevel", 0), 3) << "a saved write was lost";
    EXPECT_EQ(after.GetInt("Coin", 0), 5) << "an unsaved change reached the file";
    EXPECT_FALSE(after.HasKey("Unsaved"));
}

// `bytes` is a std::string and not a C string so that a case can contain NUL bytes. `name` becomes
// part of the test name, where googletest accepts letters, digits and underscores.
struct BadFileCase {
    const char* name;
    std::string bytes;
};

class GarbageFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

// A bad file must not stop the program or be destroyed: its bytes go to save.db.corrupt and an
// empty, working store takes over the path. The final part opens that new store again, because a
// replacement that was itself judged bad would be moved aside at the next start.
TEST_P(GarbageFileTest, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
    const std::string original = GetParam().bytes;
    WriteBytes(file_, original);
    const fs::path aside = dir_ / "save.db.corrupt";
    CapturedLog log;
    {
        KeyValueStore store(file_);
        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(store.GetInt("Coin", 42), 42);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("Coin", 1);
        EXPECT_TRUE(store.Save());
    }
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadBytes(aside), original);
    // One warning covers the whole event, and it has to say where the old bytes went.
    EXPECT_EQ(log.Count("warning"), 1) << log.text();
    EXPECT_NE(log.text().find(file_.string()), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(aside.string()), std::string::npos) << log.text();

    // The new file is a good store: it opens without a warning and holds what was saved.
    CapturedLog quiet;
    KeyValueStore again(file_);
    EXPECT_EQ(again.GetInt("Coin", 0), 1);
    EXPECT_EQ(quiet.Count("warning"), 0) << quiet.text();
    // Had the second open rejected the new file, it would have been set aside under the next free
    // name, which ends in .1.
    EXPECT_FALSE(fs::exists(dir_ / "save.db.corrupt.1"));
}

// The cases are 7 bytes of text, 16384 bytes of text, and a correct SQLite file signature followed
// by noise. The length 16 in the last one is needed because the signature ends in a NUL byte;
// built from the literal alone, the string would stop after 15 characters.
INSTANTIATE_TEST_SUITE_P(Cases, GarbageFileTest,
                         ::testing::Values(BadFileCase{"ShortText", "garbage"},
                                           BadFileCase{"FourPagesOfText", Garbage(4 * 4096)},
                                           BadFileCase{"SqliteHeaderThenNoise",
                                                       std::string("SQLite format 3\0", 16) + Garbage(4096)}),
                         [](const auto& test) { return std::string(test.param.name); });

// `sql` builds a healthy database that is nevertheless not in the store's format, so SQLite itself
// would open it without complaint.
struct ForeignCase {
    const char* name;
    const char* sql;
};

class ForeignDatabaseTest : public KeyValueStoreTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignDatabaseTest, IsMovedAsideAndLeftIntact) {
    MakeDatabase(file_, GetParam().sql);
    // Read after MakeDatabase has closed its connection, so this is the finished file that must
    // turn up unchanged under the new name.
    const std::string original = ReadBytes(file_);
    CapturedLog log;
    KeyValueStore store(file_);
    EXPECT_TRUE(store.All().empty());
    const fs::path aside = dir_ / "save.db.corrupt";
    ASSERT_TRUE(fs::exists(aside)) << log.text();
    EXPECT_EQ(ReadBytes(aside), original);
    EXPECT_EQ(log.Count("warning"), 1) << log.text();
    store.SetInt("Coin", 2);
    EXPECT_TRUE(store.Save());
    // `store` is still open here, so this also shows that a saved value is visible to a second
    // store meanwhile.
    EXPECT_EQ(KeyValueStore(file_).GetInt("Coin", 0), 2);
}

// "Our" below is the engine's own format, which the tests open: application_id "KVS1" (1263948593), table key_values.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignDatabaseTest,
    ::testing::Values(
        ForeignCase{"OtherTables", "CREATE TABLE players(id INTEGER, name TEXT); INSERT INTO players VALUES(1,'a')"},
        ForeignCase{"OurTableNameWithoutOurHeader",
                    "CREATE TABLE key_values (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"},
        ForeignCase{"OurHeaderWithAnotherSchema",
                    "PRAGMA application_id=1263948593; CREATE TABLE key_values (k TEXT, v REAL)"},
        ForeignCase{"OurHeaderWithoutTheTable", "PRAGMA application_id=1263948593; CREATE TABLE other(x)"}),
    [](const auto& test) { return std::string(test.param.name); });

// The file carries both an application id and a table name, and each must match for a store to
// accept it. A mismatch is handled like a damaged file: it is moved aside, so the other program's
// values are neither read nor overwritten.
TEST_F(KeyValueStoreTest, AProgramsOwnFormatKeepsItsFileApartFromOtherFormats) {
    const StoreFormat mine{0x54535431, "my_keys"};  // "TST1"
    {
        KeyValueStore store(file_, mine);
        store.SetInt("Coin", 5);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(KeyValueStore(file_, mine).GetInt("Coin", 0), 5) << "reopened in its own format";
    // The second format has the same number as `mine` and differs in the table name, so a matching
    // number must not be enough.
    for (const StoreFormat& other : {StoreFormat{}, StoreFormat{0x54535431, "key_values"}}) {
        SCOPED_TRACE(other.table);
        {
            CapturedLog log;
            KeyValueStore store(file_, other);
            EXPECT_EQ(store.GetInt("Coin", 0), 0) << "another format's file read as this one's";
        }
        ASSERT_TRUE(fs::exists(dir_ / "save.db.corrupt"));
        // The rename replaces whatever the mismatched store created at the path, so the next round
        // meets the original file again.
        fs::rename(dir_ / "save.db.corrupt", file_);  // back, for the next format
    }
    // These are an empty name, one starting with a digit, one carrying further SQL and one with a
    // hyphen. The constructor must refuse each of them by throwing, instead of opening a store.
    for (const char* table : {"", "1st", "keys; DROP TABLE x", "my-keys"})
        EXPECT_THROW(KeyValueStore(file_, StoreFormat{1, table}), std::invalid_argument) << table;
}

// Opening and closing a store is enough to set a bad file aside, so the blocks below set no value
// and call no Save.
TEST_F(KeyValueStoreTest, ASecondBadFileDoesNotOverwriteTheFirstSetAsideCopy) {
    const std::string first = "first bad save";
    const std::string second = "second bad save";
    const std::string third = "third bad save";
    WriteBytes(file_, first);
    { KeyValueStore store(file_); }
    // Overwrites what the previous store left at the path, so the next open meets a bad file
    // again.
    WriteBytes(file_, second);
    { KeyValueStore store(file_); }
    WriteBytes(file_, third);
    // Created after the first two opens, so the log holds just the third warning, which must name
    // the numbered copy that was really used.
    CapturedLog log;
    { KeyValueStore store(file_); }
    // The suffix counts up with each bad file: the plain name first, then .1, then .2, and no
    // earlier copy is touched.
    EXPECT_EQ(ReadBytes(dir_ / "save.db.corrupt"), first);
    EXPECT_EQ(ReadBytes(dir_ / "save.db.corrupt.1"), second);
    EXPECT_EQ(ReadBytes(dir_ / "save.db.corrupt.2"), third);
    EXPECT_NE(log.text().find((dir_ / "save.db.corrupt.2").string()), std::string::npos) << log.text();
}

TEST_F(KeyValueStoreTest, ABadFilesJournalMovesWithItAndStaysOutOfTheNewStore) {
    WriteBytes(file_, "bad save");
    // SQLite takes a file of this name for the rollback journal of save.db. Left behind, it could
    // be applied to the new database, so it has to move together with the bad file and keep a
    // matching name.
    WriteBytes(dir_ / "save.db-journal", "its journal");
    {
        KeyValueStore store(file_);
        store.SetInt("Coin", 4);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadBytes(dir_ / "save.db.corrupt"), "bad save");
    EXPECT_EQ(ReadBytes(dir_ / "save.db.corrupt-journal"), "its journal");
    // Checked after the store has closed, since SQLite may create a journal of its own under this
    // name during a write.
    EXPECT_FALSE(fs::exists(dir_ / "save.db-journal"));
    EXPECT_EQ(KeyValueStore(file_).GetInt("Coin", 0), 4);
}

TEST_F(KeyValueStoreTest, UnreadablePathIsMovedAside) {
    // A folder where the file should be: SQLite cannot open it at all.
    fs::create_directories(file_);
    // The file inside shows that the folder is renamed with its content and not emptied or made
    // anew.
    WriteBytes(file_ / "inside.txt", "kept");
    KeyValueStore store(file_);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(ReadBytes(dir_ / "save.db.corrupt" / "inside.txt"), "kept");
    store.SetInt("Coin", 3);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore(file_).GetInt("Coin", 0), 3);
}

// SQLite treats a zero-length file as an empty database, so there is nothing to preserve: the
// store must use it in place, with no copy set aside.
TEST_F(KeyValueStoreTest, ZeroLengthFileIsANewStoreWithoutAWarning) {
    WriteBytes(file_, "");
    CapturedLog log;
    {
        KeyValueStore store(file_);
        EXPECT_TRUE(store.All().empty());
        store.SetInt("Tutorial", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0) << log.text();
    EXPECT_FALSE(fs::exists(dir_ / "save.db.corrupt"));
    EXPECT_EQ(KeyValueStore(file_).GetInt("Tutorial", 0), 1);
}

TEST_F(KeyValueStoreTest, MissingFolderIsCreated) {
    // The fixture creates just dir_, so both "a" and "b" are missing and have to be made when the
    // store opens, before any Save.
    const fs::path nested = dir_ / "a" / "b" / "save.db";
    {
        KeyValueStore store(nested);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("Coin", 8);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(KeyValueStore(nested).GetInt("Coin", 0), 8);
}

TEST_F(KeyValueStoreTest, SaveWithNothingChangedLeavesTheFileAsItWas) {
    {
        KeyValueStore store(file_);
        EXPECT_TRUE(store.Save()) << "saving a fresh store with nothing in it";
        store.SetInt("Coin", 7);
        ASSERT_TRUE(store.Save());
    }
    // Taken after the store has closed, as the reference for the byte comparison below.
    const std::string before = ReadBytes(file_);
    {
        KeyValueStore store(file_);
        store.SetInt("Coin", 7);  // the value it already has
        // Setting a value equal to the stored one must not mark the key as changed, or every such
        // call would cost a write.
        EXPECT_FALSE(store.HasUnsavedChanges());
        CapturedLog log;
        EXPECT_TRUE(store.Save());
        // Repeated to show that a save with nothing to do stays a silent success.
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(log.text().empty()) << log.text();
    }
    // SQLite's header holds a counter that moves with each write transaction, so even a save that
    // wrote the same 7 again would show up here.
    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_FALSE(fs::exists(dir_ / "save.db.corrupt"));
    EXPECT_EQ(KeyValueStore(file_).GetInt("Coin", 0), 7);
}

// A failed Save must not drop anything: memory keeps the new values and they stay marked as
// unsaved, so a later Save of the same store can write them without the caller setting them again.
TEST_F(KeyValueStoreTest, FailedSaveKeepsTheValuesUnsavedAndALaterSaveWritesThemAll) {
    KeyValueStore store(file_);
    store.SetInt("Coin", 1);
    ASSERT_TRUE(store.Save());

    // The save folder vanishes and a plain file takes its name: nothing can be written there.
    fs::remove_all(dir_);
    // With a plain file under the folder's name, the store can neither use the folder nor create
    // it again, so this Save has no way to succeed.
    WriteBytes(dir_, "a file where the folder was");
    store.SetInt("Coin", 2);
    store.SetInt("CurrentLevel", 5);
    {
        CapturedLog log;
        EXPECT_FALSE(store.Save());
        EXPECT_GE(log.Count("error"), 1) << log.text();
        EXPECT_NE(log.text().find(file_.string()), std::string::npos) << log.text();
    }
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("Coin", 0), 2);
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 5);

    // Removes the blocking file but does not bring the folder back, so the next Save has to create
    // folder and database itself.
    fs::remove(dir_);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    KeyValueStore again(file_);
    EXPECT_EQ(again.GetInt("Coin", 0), 2);
    EXPECT_EQ(again.GetInt("CurrentLevel", 0), 5);
}

TEST_F(KeyValueStoreTest, FileRemovedWhileOpenIsWrittenAnewWithEveryKey) {
    KeyValueStore store(file_);
    store.SetInt("Coin", 1);
    store.SetInt("ArcherLevel", 2);
    ASSERT_TRUE(store.Save());
    // On POSIX systems an open connection would still point at the unlinked file, where a write
    // could succeed and leave nothing at the path.
    fs::remove(file_);
    // Coin is the one key changed since the last save. ArcherLevel is not pending, so it comes
    // back only if the store notices the loss and writes its full content.
    store.SetInt("Coin", 3);
    EXPECT_TRUE(store.Save());
    KeyValueStore again(file_);
    EXPECT_EQ(again.GetInt("Coin", 0), 3);
    EXPECT_EQ(again.GetInt("ArcherLevel", 0), 2) << "a key saved before the file vanished was not written again";
}

TEST_F(KeyValueStoreTest, SaveFailsWhileAnotherProcessHoldsTheFileAndSucceedsAfterwards) {
    KeyValueStore store(file_);
    store.SetInt("Coin", 1);
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes SQLite's lock at once and holds it until the ROLLBACK, so the store's
    // write is refused in between. A second connection in this process has the same effect as
    // another program.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("Coin", 2);
    {
        CapturedLog log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count("error"), 1) << log.text();
    }
    // A locked file is a passing state: the change stays pending, and the Save after the lock is
    // released writes it.
    EXPECT_TRUE(store.HasUnsavedChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore(file_).GetInt("Coin", 0), 2);
}

TEST_F(KeyValueStoreTest, ASaveCommitsAllChangedKeysInOneTransaction) {
    // Counts the commits SQLite makes on the store's own connection is not possible from outside, so count the
    // file's change counter (header bytes 24..27): it moves once per write transaction.
    auto changeCounter = [&] {
        const std::string bytes = ReadBytes(file_);
        // The counter is stored with its highest byte first. The unsigned char casts keep bytes
        // above 127 from being extended with sign bits into the higher positions. The file must
        // already have its 28 first bytes.
        return (static_cast<unsigned char>(bytes[24]) << 24) | (static_cast<unsigned char>(bytes[25]) << 16) |
               (static_cast<unsigned char>(bytes[26]) << 8) | static_cast<unsigned char>(bytes[27]);
    };
    KeyValueStore store(file_);
    // Read before any Save, so the test relies on opening alone having created the database.
    const int before = changeCounter();
    for (int i = 0; i < 20; ++i) store.SetInt("PlayerRank" + std::to_string(i), i);
    ASSERT_TRUE(store.Save());
    // One transaction moves the counter by 1; a commit for each of the 20 keys would move it by
    // 20.
    EXPECT_EQ(changeCounter(), before + 1);
}

TEST_F(KeyValueStoreTest, FullDiskWarnsAtEverySaveAndTheFirstSaveWithRoomWritesEverythingPending) {
    // Declared before the store and therefore destroyed after it, so the store opens, saves and
    // closes while it is in place.
    FailingDisk disk;
    KeyValueStore store(file_);
    store.SetInt("Coin", 1);
    ASSERT_TRUE(store.Save());

    disk.full = true;
    store.SetInt("CurrentLevel", 5);  // a won level
    {
        CapturedLog log;
        EXPECT_FALSE(store.Save());
        // Exactly one error for each failed save, however many steps failed inside it; the message
        // must name the file and the cause.
        EXPECT_EQ(log.Count("error"), 1) << log.text();
        EXPECT_NE(log.text().find(file_.string()), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("full"), std::string::npos) << log.text();
    }
    store.SetInt("Coin", 30);  // its reward, at the next save moment
    {
        CapturedLog log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count("error"), 1) << "every failed save moment must say so: " << log.text();
    }
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 5);

    disk.full = false;
    {
        CapturedLog log;
        // CurrentLevel was left over from the first failed save and Coin was added before the
        // second. This one call has to write both.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.Count("info"), 1) << "the recovery is said once: " << log.text();
        EXPECT_EQ(log.Count("error") + log.Count("warning"), 0) << log.text();
    }
    EXPECT_FALSE(store.HasUnsavedChanges());
    KeyValueStore again(file_);
    EXPECT_EQ(again.GetInt("CurrentLevel", 0), 5);
    EXPECT_EQ(again.GetInt("Coin", 0), 30);
}

TEST_F(KeyValueStoreTest, FullDiskAtFirstStartSaysSoOnceAndALaterSaveWithRoomCreatesTheStore) {
    FailingDisk disk;
    disk.full = true;
    CapturedLog log;
    KeyValueStore store(file_);
    // A full disk does not make the constructor fail. It leaves a store that works in memory and
    // admits that it is not persistent.
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.Count("error"), 1) << log.text();
    store.SetInt("Tutorial", 1);
    EXPECT_FALSE(store.Save());
    // The log covers the whole test, so the count is one error from opening plus one from this
    // Save.
    EXPECT_EQ(log.Count("error"), 2) << "one line per failed save, not one per step that failed: " << log.text();

    disk.full = false;
    // Opening could not create the database, so this Save has to do that as well as write
    // Tutorial.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore(file_).GetInt("Tutorial", 0), 1);
}

TEST_F(KeyValueStoreTest, CallerReportingLogsNothingAndNamesTheProblemOnce) {
    FailingDisk disk;
    disk.full = true;
    CapturedLog log;
    // With Reporting::Caller the store stays silent, and the caller fetches the text from
    // Problem() to show it in its own way. The text must fit on one line and name the file and the
    // cause.
    KeyValueStore store(file_, KeyValueStore::Reporting::Caller);
    store.SetInt("Coin", 120);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.text().empty()) << log.text();
    EXPECT_NE(store.Problem().find(file_.string()), std::string::npos) << store.Problem();
    EXPECT_NE(store.Problem().find("full"), std::string::npos) << store.Problem();
    EXPECT_EQ(store.Problem().find('\n'), std::string::npos) << "one line: " << store.Problem();
}

TEST_F(KeyValueStoreTest, ReadOnlyStoreIsPlayedWithItsValuesAndSaysOnceThatProgressIsNotSaved) {
    {
        KeyValueStore store(file_);
        store.SetInt("Coin", 120);
        store.SetInt("CurrentLevel", 4);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadBytes(file_);
    // Created after the first store has saved and closed, so just the second open meets the
    // read-only disk.
    FailingDisk disk;
    disk.readOnly = true;
    CapturedLog log;
    KeyValueStore store(file_);
    // Read-only is kept apart from damaged: the file can be read, so its values are used and it is
    // not set aside.
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("Coin", 0), 120) << "the values read must be played with, not the defaults";
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 4);
    EXPECT_EQ(log.Count("warning"), 1) << log.text();
    EXPECT_EQ(log.Count("error"), 0) << log.text();
    EXPECT_NE(log.text().find("will not be saved"), std::string::npos) << log.text();

    store.SetInt("Coin", 150);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    // The opening has already given the one warning, and the two refused saves add nothing to it.
    // A full disk is handled differently: there each failed save is reported.
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 1) << "said once, not at every save: " << log.text();
    EXPECT_EQ(store.GetInt("Coin", 0), 150);
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 4);
    EXPECT_EQ(ReadBytes(file_), before) << "a good store must not be changed";
    EXPECT_FALSE(fs::exists(dir_ / "save.db.corrupt")) << "a good store must not be set aside";

    // Writable again (the mount was remounted): the next save writes what was played.
    disk.readOnly = false;
    // The same store object recovers without being reopened; Coin 150 stayed pending through both
    // refused saves.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore(file_).GetInt("Coin", 0), 150);
}

// `sql` is inserted into an UPDATE statement as it stands, so it must be a complete SQL literal
// with its own quotes. `read` is empty when the key must count as missing, and set when the number
// is clamped.
struct OddValue {
    const char* name;
    const char* sql;        // the value as an editor would write it
    std::optional<int> read;  // what the store reads: nothing for a value left out
};

// googletest finds this by argument-dependent lookup and prints the case by name instead of
// dumping the bytes of the struct.
void PrintTo(const OddValue& c, std::ostream* os) { *os << c.name; }

class OddValueTest : public KeyValueStoreTest, public ::testing::WithParamInterface<OddValue> {};

TEST_P(OddValueTest, IsReadAsItsDefaultOrClampedWithAWarningNamingTheKeyAndTheNextWriteReplacesIt) {
    const OddValue& c = GetParam();
    {
        KeyValueStore store(file_);
        store.SetInt("Coin", 120);
        store.SetInt("ArcherLevel", 3);
        ASSERT_TRUE(store.Save());
    }
    // For the Text case this gives UPDATE key_values SET value = 'lots' WHERE key = 'Coin'. SQLite
    // keeps a type with each value, so text can end up in a column meant for integers.
    const std::string edit = std::string("UPDATE key_values SET value = ") + c.sql + " WHERE key = 'Coin'";
    // sqlite3_open also opens an existing file, so here the helper edits the saved store and
    // leaves ArcherLevel alone.
    MakeDatabase(file_, edit.c_str());

    {
        CapturedLog log;
        KeyValueStore store(file_);
        EXPECT_TRUE(store.IsPersistent()) << "one odd value does not make the file bad";
        EXPECT_EQ(store.HasKey("Coin"), c.read.has_value());
        // For 5000000000 the key exists and reads as INT_MAX. For 'lots' the key is missing and
        // the caller's default 0 is returned.
        EXPECT_EQ(store.GetInt("Coin", 0), c.read.value_or(0));
        EXPECT_EQ(store.GetInt("ArcherLevel", 1), 3) << "the other keys are read as they are";
        EXPECT_EQ(log.Count("warning"), 1) << log.text();
        EXPECT_NE(log.text().find("Coin"), std::string::npos) << log.text();
        EXPECT_FALSE(fs::exists(dir_ / "save.db.corrupt"));
        store.SetInt("Coin", 7);
        ASSERT_TRUE(store.Save());
    }
    CapturedLog log;
    // The second open must be silent, which shows that 7 replaced the odd value in the file and
    // did not just hide it in memory.
    EXPECT_EQ(KeyValueStore(file_).GetInt("Coin", -1), 7);
    EXPECT_TRUE(log.text().empty()) << log.text();
}

// SQLite integers have 64 bits, so 5000000000 and its negative are stored whole and are clamped to
// the int range on reading. Text, 2.5 and the blob are not integers, so they are left out and not
// converted.
INSTANTIATE_TEST_SUITE_P(Values, OddValueTest,
                         ::testing::Values(OddValue{"Text", "'lots'", std::nullopt},
                                           OddValue{"Real", "2.5", std::nullopt},
                                           OddValue{"Blob", "x'00ff'", std::nullopt},
                                           OddValue{"BeyondThirtyTwoBits", "5000000000", INT_MAX},
                                           OddValue{"BelowThirtyTwoBits", "-5000000000", INT_MIN}),
                         [](const ::testing::TestParamInfo<OddValue>& test) { return test.param.name; });

}  // namespace
