#include "engine/store/Prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// The facade is process-wide; a scoped store lends it a store for a while and always gives the previous one back,
// so nothing is left pointing at a store that is gone.
TEST(PrefsTest, ScopedStoresNestAndEachPutsThePreviousStoreBack) {
    const fs::path dir = fs::temp_directory_path() / ("bowbounce-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(engine::Prefs::Store(), nullptr);
    {
        engine::KeyValueStore outer(dir / "outer.db");
        engine::Prefs::ScopedStore useOuter(outer);
        engine::Prefs::SetInt("Coins", 5);
        {
            engine::KeyValueStore inner(dir / "inner.db");
            engine::Prefs::ScopedStore useInner(inner);
            EXPECT_EQ(engine::Prefs::Store(), &inner);
            EXPECT_EQ(engine::Prefs::GetInt("Coins", -1), -1) << "the inner store is a store of its own";
            engine::Prefs::SetInt("Coins", 9);
        }
        EXPECT_EQ(engine::Prefs::Store(), &outer);
        EXPECT_EQ(engine::Prefs::GetInt("Coins", -1), 5);
    }
    EXPECT_EQ(engine::Prefs::Store(), nullptr);
    EXPECT_EQ(engine::Prefs::GetInt("Coins", -1), -1) << "without a store reads give the default";
    fs::remove_all(dir);
}

}  // namespace
