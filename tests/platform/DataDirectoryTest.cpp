#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/DataFolderScope.h"
#include "support/TempDir.h"

namespace arena {
namespace {

namespace fs = std::filesystem;

// Forgetting the folder must not make one: a test that lets its folder go would otherwise create
// the player's default folder under $HOME. Choosing again takes the default search once more.
TEST(DataDirectory, ResetForgetsTheChoiceWithoutTouchingTheDisk) {
    const test::TempDir root;
    const std::string fallback = root.File("default");
    const char* saved = std::getenv("ARENA_DATA_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    const test::DataFolderScope restore(root.Path());  // gives back what was chosen before
    setenv("ARENA_DATA_DIR", fallback.c_str(), 1);

    DataDirectory::Set(root.File("chosen") + "/");
    EXPECT_EQ(DataDirectory::Chosen(), root.File("chosen"));
    DataDirectory::Reset();
    EXPECT_EQ(DataDirectory::Chosen(), "");
    EXPECT_FALSE(fs::exists(fallback));
    EXPECT_EQ(DataDirectory::Path(), fallback) << "the next use chooses again";
    EXPECT_TRUE(fs::is_directory(fallback));

    if (saved != nullptr) {
        setenv("ARENA_DATA_DIR", savedValue.c_str(), 1);
    } else {
        unsetenv("ARENA_DATA_DIR");
    }
}

// The tests' harnesses point the data folder at their own while they live and give back what they
// found, nested or not, so no test inherits a folder that was deleted with its owner.
TEST(DataDirectory, AScopedFolderGivesBackTheChoiceItFound) {
    DataDirectory::Reset();
    const test::TempDir outer;
    const test::TempDir inner;
    {
        const test::DataFolderScope outerScope(outer.Path());
        {
            const test::DataFolderScope innerScope(inner.Path());
            EXPECT_EQ(DataDirectory::Path(), inner.Path());
        }
        EXPECT_EQ(DataDirectory::Path(), outer.Path());
    }
    EXPECT_EQ(DataDirectory::Chosen(), "") << "a test on its own leaves nothing chosen";
}

}  // namespace
}  // namespace arena
