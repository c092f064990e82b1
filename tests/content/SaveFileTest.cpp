// The game's save file keeps the format earlier versions wrote, so an update never sets a player's progress aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/SaveFile.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveFileTest, ASaveWrittenByAnEarlierVersionOpensWithItsValues) {
    const fs::path dir = fs::temp_directory_path() / ("bowbounce-savefile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // Byte for byte what the game has always created.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(SaveFile::In(dir).c_str(), &db), SQLITE_OK);
        const char* sql =
            "CREATE TABLE bowbounce_store (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
            "PRAGMA application_id=1111642929; PRAGMA user_version=1;"
            "INSERT INTO bowbounce_store VALUES ('Coin', 250), ('CurrentLevel', 7)";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    {
        engine::KeyValueStore store = SaveFile::Open(dir);
        EXPECT_EQ(store.GetInt("Coin", 0), 250);
        EXPECT_EQ(store.GetInt("CurrentLevel", 0), 7);
        store.SetInt("Coin", 300);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_FALSE(fs::exists(dir / "save.db.corrupt")) << "the earlier save was set aside";
    EXPECT_EQ(SaveFile::Open(dir).GetInt("Coin", 0), 300);
    fs::remove_all(dir);
}

}  // namespace
