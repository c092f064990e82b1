// The log takes the program's name, also after lines were already written under the engine's.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/scene/Log.h"

namespace {

TEST(LogTest, TheLoggerInUseTakesTheProgramsNameAndKeepsWriting) {
    const std::shared_ptr<spdlog::logger> before = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>(""));  // spdlog's unnamed default: ours replaces it
    engine::Log::Logger();
    engine::Log::SetName("first-name");
    EXPECT_EQ(engine::Log::Logger().name(), "first-name");
    engine::Log::SetName("second-name");
    EXPECT_EQ(engine::Log::Logger().name(), "second-name");
    EXPECT_EQ(spdlog::get("first-name"), nullptr) << "the old name is left behind in spdlog's registry";
    EXPECT_NE(spdlog::get("second-name"), nullptr);
    engine::Log::Debug("still writes");
    engine::Log::SetName("engine");
    spdlog::set_default_logger(before);
}

}  // namespace
