#include <gtest/gtest.h>

#include "game/shell/SingleInstance.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "support/ProgrammerErrorCheck.h"

namespace arena {
namespace {

class Registry : public Component, public SingleInstance<Registry> {
public:
    void Awake() override { PublishInstance(this); }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    Registry* Make(const char* name) { return GameObject::Create(name)->AddComponent<Registry>(); }
    Runtime rt;
};

// A manager replaced by the next scene's one is the normal course: no complaint, and the one
// that went is no longer reachable.
TEST_F(SingleInstanceTest, AManagerThatGoesWithdrawsAndTheNextOneTakesOver) {
    Registry* first = Make("first");
    EXPECT_EQ(Registry::Instance(), first);
    GameObject::Destroy(first->Owner());
    rt.Frame(0.02f);
    EXPECT_EQ(Registry::Instance(), nullptr);
    Registry* next = Make("next");
    EXPECT_EQ(Registry::Instance(), next);
}

TEST_F(SingleInstanceTest, ASecondOnePublishedWhileTheFirstLivesIsAProgrammerError) {
    Registry* first = Make("first");
    Registry* second = nullptr;
    if (test::ExpectProgrammerError([&] { second = Make("second"); },
                                    "was published while the first lives")) {
        EXPECT_EQ(Registry::Instance(), second) << "the newer one takes over";
        GameObject::Destroy(first->Owner());
        rt.Frame(0.02f);
        EXPECT_EQ(Registry::Instance(), second) << "the older one going leaves the live one alone";
    }
}

// Each run has its own managers: one made inside another publishes its own without complaint,
// and when it ends the outer run finds its manager where it left it.
TEST_F(SingleInstanceTest, ARunInsideAnotherHasManagersOfItsOwn) {
    Registry* outer = Make("outer");
    {
        Runtime inner;
        EXPECT_EQ(Registry::Instance(), nullptr);
        Registry* own = Make("own");
        EXPECT_EQ(Registry::Instance(), own);
    }
    EXPECT_EQ(Registry::Instance(), outer);
}

}  // namespace
}  // namespace arena
