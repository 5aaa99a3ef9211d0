#include <set>

#include <gtest/gtest.h>

#include "game/arena/King.h"
#include "game/arena/ObjectFollow.h"
#include "game/arena/StartPositions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

// A holder with n spawn points below it, built outside any scene build so Awake runs at once.
class SpawnFixture : public ::testing::Test {
protected:
    StartPositions* Build(int points) {
        holder = GameObject::Create("SpawnPoints");
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("Spawn" + std::to_string(i), holder);
            p->SetLocalPosition(glm::vec3(2.0f * static_cast<float>(i), 2.5f, 4.0f));
            spots.push_back(p);
        }
        return holder->AddComponent<StartPositions>();
    }
    Runtime rt;
    GameObject* holder = nullptr;
    std::vector<GameObject*> spots;
};

TEST_F(SpawnFixture, SevenPlayersGetSevenDifferentPointsAndAnEighthCallStartsOverAtTheFirst) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        holder = nullptr;
        spots.clear();
        StartPositions* positions = Build(7);
        ASSERT_EQ(StartPositions::Instance(), positions);
        positions->PreparePositions();
        std::set<GameObject*> given;
        for (int i = 0; i < 7; ++i) {
            given.insert(positions->GetSpawn());
        }
        EXPECT_EQ(given.size(), 7u) << "seed " << seed;
        EXPECT_EQ(positions->GetSpawn(), spots[0]) << "nothing free: all freed, the first handed out";
        // The reset marked the first taken again, so the next seven never repeat it before the rest.
        std::set<GameObject*> next;
        for (int i = 0; i < 6; ++i) {
            next.insert(positions->GetSpawn());
        }
        EXPECT_EQ(next.count(spots[0]), 0u);
        EXPECT_EQ(next.size(), 6u);
        GameObject::Destroy(holder);
        rt.Frame(0.01f);
    }
}

TEST_F(SpawnFixture, TakenPointGivesTheNextFreeOneWrappingToTheStart) {
    StartPositions* positions = Build(4);
    positions->PreparePositions();
    // Take all but the first point: whatever index the draw starts at, the search must wrap to it.
    std::set<GameObject*> taken;
    while (taken.size() < 3 || taken.count(spots[0]) != 0) {
        positions->PreparePositions();
        taken.clear();
        for (int i = 0; i < 3; ++i) {
            taken.insert(positions->GetSpawn());
        }
    }
    EXPECT_EQ(positions->GetSpawn(), spots[0]);
}

TEST_F(SpawnFixture, NestedPlacementsCountAndEveryRespawnIsTheFirstPoint) {
    StartPositions* positions = Build(2);
    GameObject* nested = GameObject::Create("Nested", spots[1]);
    (void)nested;
    // Gathered when created: a point added later is not a spawn point.
    EXPECT_EQ(positions->SpawnCount(), 2);
    // One set of start positions at a time: the first goes before the second is made.
    GameObject::Destroy(holder);
    rt.Frame(0.01f);
    GameObject* other = GameObject::Create("Other");
    GameObject::Create("A", other);
    GameObject::Create("B", GameObject::Create("A2", other));
    auto* deep = other->AddComponent<StartPositions>();
    EXPECT_EQ(deep->SpawnCount(), 3) << "children, their children, in hierarchy order";
    EXPECT_EQ(deep->GetRespawn()->Name(), "A");
    EXPECT_EQ(deep->GetRespawn(), deep->GetRespawn());
}

TEST(CrownTest, KeepsItsSceneOffsetForEveryLeaderAndParksWhenStopped) {
    Runtime rt;
    GameObject* sceneTarget = GameObject::Create("SceneTarget");
    sceneTarget->SetPosition(glm::vec3(10.0f, 2.0f, 10.0f));
    GameObject* leader = GameObject::Create("Leader");
    leader->SetPosition(glm::vec3(30.0f, 2.5f, 14.0f));
    // Built from a template so the scene target is set before Awake, as scene data is.
    const Prefab crownTemplate("Crown", [sceneTarget](GameObject* parent) {
        GameObject* o = GameObject::Create("Crown", parent);
        o->SetPosition(glm::vec3(10.0f, 5.5f, 11.0f));
        o->AddComponent<King>()->target = sceneTarget;
        return o;
    });
    King* crown = crownTemplate.Instantiate()->GetComponent<King>();
    ASSERT_NE(crown, nullptr);
    EXPECT_FALSE(crown->Enabled()) << "parked from creation";
    EXPECT_EQ(crown->Owner()->Position(), glm::vec3(0.0f));

    crown->UpdateTarget(leader);
    rt.Frame(0.02f);
    EXPECT_EQ(crown->Owner()->Position(), glm::vec3(30.0f, 6.0f, 15.0f));
    leader->SetPosition(glm::vec3(40.0f, 2.5f, 20.0f));
    rt.Frame(0.02f);
    EXPECT_EQ(crown->Owner()->Position(), glm::vec3(40.0f, 6.0f, 21.0f));

    crown->StopFollow();
    rt.Frame(0.02f);
    EXPECT_FALSE(crown->Enabled());
    EXPECT_EQ(crown->Owner()->Position(), glm::vec3(0.0f));
}

TEST(FollowerTest, NewTargetKeepsTheOffsetAndLeavesTheEnabledFlagAlone) {
    Runtime rt;
    GameObject* a = GameObject::Create("A");
    a->SetPosition(glm::vec3(4.0f, 2.0f, 4.0f));
    GameObject* b = GameObject::Create("B");
    b->SetPosition(glm::vec3(20.0f, 2.0f, 8.0f));
    const Prefab followerTemplate("Follower", [a](GameObject* parent) {
        GameObject* o = GameObject::Create("Follower", parent);
        o->SetPosition(glm::vec3(4.0f, 3.0f, 6.0f));
        o->AddComponent<ObjectFollow>()->target = a;
        return o;
    });
    ObjectFollow* follower = followerTemplate.Instantiate()->GetComponent<ObjectFollow>();
    follower->SetEnabled(false);
    follower->UpdateTarget(b);
    EXPECT_FALSE(follower->Enabled());
    follower->SetEnabled(true);
    rt.Frame(0.02f);
    EXPECT_EQ(follower->Owner()->Position(), glm::vec3(20.0f, 3.0f, 10.0f));
}

}  // namespace
}  // namespace arena
