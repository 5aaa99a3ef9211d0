/*
 * Checks where Assets looks for its folder: an explicit choice, then the ARENA_ASSETS variable,
 * then fallbacks.
 */
#include "platform/core/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace arena {
namespace {

namespace fs = std::filesystem;

TEST(AssetsTest, ExplicitFolderThenEnvironmentThenFallbacks) {
    Assets::SetDir("/opt/arena/assets//");
    // Both trailing slashes are dropped, so that Path can join with exactly one.
    EXPECT_EQ(Assets::Dir(), "/opt/arena/assets");
    EXPECT_EQ(Assets::Path("i18n/en.json"), "/opt/arena/assets/i18n/en.json");

    const char* saved = std::getenv("ARENA_ASSETS");
    // The text is copied because a later setenv may invalidate the pointer getenv returned.
    const std::string savedValue = saved != nullptr ? saved : "";
    const test::TempDir folder;
    const fs::path dir = folder.Path();

    setenv("ARENA_ASSETS", dir.c_str(), 1);
    Assets::SetDir("");
    EXPECT_EQ(Assets::Dir(), dir.string());

    // A variable naming no folder is passed over for a folder that holds the tables.
    setenv("ARENA_ASSETS", (dir / "missing").c_str(), 1);
    Assets::SetDir("");
    EXPECT_NE(Assets::Dir(), (dir / "missing").string());
    EXPECT_TRUE(fs::exists(Assets::Path("i18n/en.json"))) << Assets::Dir();

    // Unset and set are restored separately, so later tests in this process find the environment
    // as it was.
    if (saved != nullptr) {
        setenv("ARENA_ASSETS", savedValue.c_str(), 1);
    } else {
        unsetenv("ARENA_ASSETS");
    }
    Assets::SetDir("");
}

}  // namespace
}  // namespace arena
