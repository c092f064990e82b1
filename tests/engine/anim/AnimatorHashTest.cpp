// The animator's name hash, which triggers and state names are looked up by.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorHash.h"

namespace {

TEST(AnimatorHashTest, IsThe32BitFnv1aOfTheName_CatchesAHashThatDiffersBetweenBuildsOrFromTheAnimator) {
    struct Case {
        const char* name;
        std::uint32_t hash;
    };
    // Published FNV-1a test vectors.
    for (const Case& c : {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u}}) {
        EXPECT_EQ(static_cast<std::uint32_t>(engine::AnimatorHash(c.name)), c.hash) << c.name;
    }
}

}  // namespace
