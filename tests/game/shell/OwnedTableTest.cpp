#include <vector>

#include <gtest/gtest.h>

#include "game/shell/OwnedTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "support/ProgrammerErrorCheck.h"

namespace arena {
namespace {

// A registry in the shape of the game's own (the screen registry, the roster): it lists the
// objects below it when it is created and lets the list go when it goes.
class Listing : public Component {
public:
    using Table = OwnedTable<Listing, std::vector<GameObject*>>;
    static const std::vector<GameObject*>& Listed() { return Table::Get(); }

    void Awake() override {
        std::vector<GameObject*>& listed = Table::Take(this);
        for (int i = 0; i < Owner()->ChildCount(); ++i) {
            listed.push_back(Owner()->Child(i));
        }
    }
    void OnDestroy() override { Table::Release(this); }
};

Listing* MakeListing(const char* name, int children) {
    GameObject* root = GameObject::Create(name);
    for (int i = 0; i < children; ++i) {
        GameObject::Create("child", root);
    }
    return root->AddComponent<Listing>();
}

// The table lives exactly as long as its owner: nothing reads pointers into objects that are
// gone, and a copy that never took the table leaves it alone when it goes.
TEST(OwnedTable, EmptiesWhenItsOwnerGoesAndOnlyThen) {
    Runtime rt;
    EXPECT_TRUE(Listing::Listed().empty());
    Listing* owner = MakeListing("registry", 3);
    ASSERT_EQ(Listing::Listed().size(), 3u);
    EXPECT_EQ(Listing::Listed()[2], owner->Owner()->Child(2));

    Listing::Table::Release(rt.Find("registry"));  // not the owner: nothing happens
    EXPECT_EQ(Listing::Listed().size(), 3u);

    GameObject::Destroy(owner->Owner());
    rt.Frame(0.02f);
    EXPECT_TRUE(Listing::Listed().empty());
    MakeListing("next", 1);
    EXPECT_EQ(Listing::Listed().size(), 1u) << "the next scene's owner fills it anew";
}

TEST(OwnedTable, ASecondOwnerWhileTheFirstLivesIsAProgrammerError) {
    Runtime rt;
    Listing* first = MakeListing("first", 2);
    Listing* second = nullptr;
    if (test::ExpectProgrammerError([&] { second = MakeListing("second", 1); },
                                    "while the first lives")) {
        EXPECT_EQ(Listing::Listed().size(), 1u) << "the newer one takes over";
        GameObject::Destroy(first->Owner());
        rt.Frame(0.02f);
        EXPECT_EQ(Listing::Listed().size(), 1u) << "the older one going leaves the table alone";
        EXPECT_EQ(Listing::Listed()[0], second->Owner()->Child(0));
    }
}

// A run made inside another (a test's or tool's runtime) starts with the table empty and hands
// the outer run its table back as it was.
TEST(OwnedTable, ARunInsideAnotherHasATableOfItsOwn) {
    Runtime outer;
    MakeListing("outer", 2);
    {
        Runtime inner;
        EXPECT_TRUE(Listing::Listed().empty());
        MakeListing("inner", 4);
        EXPECT_EQ(Listing::Listed().size(), 4u);
    }
    EXPECT_EQ(Listing::Listed().size(), 2u);
}

}  // namespace
}  // namespace arena
