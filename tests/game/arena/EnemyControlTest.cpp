#include <gtest/gtest.h>

#include "game/arena/PhysicsLayers.h"
#include "game/arena/BodyArena.h"
#include "game/arena/EnemyControl.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/NavigationPath.h"
#include "game/arena/PlayerMove.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Runtime.h"
#include "platform/physics/SphereCollider.h"

namespace arena {
namespace {

// One bot steering a stand-in body, with no physics: the test moves the bot
// and reads the input it sends. Steering steps come every second frame.
class SteeringFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.06f;

    void SetUp() override {
        body = GameObject::Create("Body")->AddComponent<PlayerMove>();
        const Prefab botTemplate("Bot", [this](GameObject* parent) {
            GameObject* o = GameObject::Create("Bot", parent);
            o->AddComponent<EnemyControl>()->move = body;
            return o;
        });
        bot = botTemplate.Instantiate()->GetComponent<EnemyControl>();
        bot->SetEnabled(false);
    }

    void Place(float x, float z) { bot->Owner()->SetPosition(glm::vec3(x, 2.5f, z)); }
    // Something the sensor reports, at position.
    Collider* Sensed(const glm::vec3& position) {
        GameObject* o = GameObject::Create("Sensed");
        o->SetPosition(position);
        return o->AddComponent<SphereCollider>();
    }
    // One steering step; returns what it sent (the sentinel when it sent nothing).
    glm::vec2 Step() {
        body->SetInput(kNothing);
        rt.Frame(kFrame);
        rt.Frame(kFrame);
        return body->Input();
    }

    static constexpr glm::vec2 kNothing{-1.0f, -1.0f};
    Runtime rt;
    PlayerMove* body = nullptr;
    EnemyControl* bot = nullptr;
};

TEST_F(SteeringFixture, FarDestinationCountsAsReachedWithinSixUnitsANearOneWithinThreeQuarters) {
    struct Check {
        float x;
        glm::vec2 sent;
    };
    const struct {
        float destination;
        Check checks[3];
    } cases[] = {
        {20.0f, {{0.0f, {45.0f, 0.0f}}, {13.9f, {45.0f, 0.0f}}, {14.1f, {0.0f, 45.0f}}}},
        {8.0f, {{0.0f, {45.0f, 0.0f}}, {7.2f, {45.0f, 0.0f}}, {7.3f, {0.0f, 45.0f}}}},
        {-20.0f, {{0.0f, {-45.0f, 0.0f}}, {-13.9f, {-45.0f, 0.0f}}, {-14.1f, {0.0f, 45.0f}}}},
    };
    for (const auto& c : cases) {
        Place(0.0f, 0.0f);
        bot->Begin();
        bot->OnTriggerEnter(Sensed(glm::vec3(c.destination, 2.0f, 10.0f)));
        EXPECT_EQ(bot->TargetID(), -1);
        for (const Check& check : c.checks) {
            Place(check.x, 0.0f);
            EXPECT_EQ(Step(), check.sent) << "destination " << c.destination << ", bot at " << check.x;
        }
        bot->Stop();
    }
}

TEST_F(SteeringFixture, OffCourseOnXWhileTravellingAlongZPicksANewDestinationAndSendsNothingNew) {
    Place(0.0f, 0.0f);
    bot->Begin();
    bot->OnTriggerEnter(Sensed(glm::vec3(5.0f, 2.0f, 10.0f)));
    Place(5.0f, 0.0f);
    ASSERT_EQ(Step(), glm::vec2(0.0f, 45.0f));
    Place(7.0f, 4.0f);  // pushed off course
    EXPECT_EQ(Step(), glm::vec2(0.0f, 0.0f)) << "both inputs cleared by the new choice";
    Place(0.0f, 0.0f);
    bot->OnTriggerEnter(Sensed(glm::vec3(0.3f, 2.0f, 0.5f)));
    EXPECT_EQ(Step(), glm::vec2(0.0f, 0.0f)) << "arrived: a new destination, the body keeps going";
}

TEST_F(SteeringFixture, LandingGoesToTheNearestSpotFirstOnTiesAndNothingRecordedKeepsTheDestination) {
    Place(0.0f, 0.0f);
    bot->Begin();
    bot->OnTriggerEnter(Sensed(glm::vec3(30.0f, 2.0f, 30.0f)));
    const glm::vec3 destination = bot->CurrentPath();

    bot->JumpTrack();
    EXPECT_TRUE(bot->IsJumpingNow());
    bot->Jump();
    EXPECT_EQ(bot->CurrentPath(), destination) << "no spot recorded";
    for (int i = 0; i < 4; ++i) {
        rt.Frame(0.3f);
    }
    EXPECT_FALSE(bot->IsJumpingNow()) << "StopJump 1 s after Jump";

    bot->JumpTrack();
    // Reports while rising are landing candidates, not destinations.
    bot->OnTriggerEnter(Sensed(glm::vec3(3.0f, 2.5f, 0.0f)));
    bot->OnTriggerEnter(Sensed(glm::vec3(0.0f, 2.5f, 1.5f)));
    bot->OnTriggerEnter(Sensed(glm::vec3(-1.5f, 2.5f, 0.0f)));
    EXPECT_EQ(bot->CurrentPath(), destination);
    EXPECT_EQ(bot->TargetID(), -1);
    bot->Jump();
    EXPECT_EQ(bot->CurrentPath(), glm::vec3(0.0f, 2.5f, 1.5f));
    // Between the turn and StopJump a report is only recorded.
    bot->OnTriggerEnter(Sensed(glm::vec3(0.2f, 2.5f, 0.0f)));
    EXPECT_EQ(bot->CurrentPath(), glm::vec3(0.0f, 2.5f, 1.5f));
}

}  // namespace

namespace test {
namespace {

// On the real arena: a bot heads for a magnet of the visible layout, gives it
// up the step after somebody else collects it, and on a real jump its sensor
// picks a tile of its lane to land on.
TEST(BotOnArena, CollectedDestinationIsDroppedAtTheNextStepWithoutInput) {
    BodyArena arena;
    ASSERT_FALSE(NavigationPath::pathGo().empty());
    EnemyControl* bot = BodyArena::Bot(1);
    PlayerMove* body = BodyArena::Body(1);
    body->ThisTransform()->SetPosition(BodyArena::OnTile(6, 6));
    bot->FollowRandom = true;  // no sensor: only the path decides
    bot->Begin();
    const int target = bot->TargetID();
    ASSERT_GE(target, 0);
    EXPECT_EQ(bot->CurrentPath(), NavigationPath::GetPathGo(target));
    NavigationPath::pathGo().at(static_cast<size_t>(target))->PickUp();
    ASSERT_FALSE(NavigationPath::VerifyPath(target));
    body->SetInput(glm::vec2(-1.0f));
    arena.RunUntil([&] { return bot->TargetID() != target || bot->CurrentPath() != NavigationPath::GetPathGo(target); },
                   0.2);
    EXPECT_EQ(body->Input(), glm::vec2(-1.0f)) << "the step that re-chooses sends nothing";
}

TEST(BotOnArena, SensorDivertsTheBotToAPickupItSensesAndThenSensesNothingMore) {
    BodyArena arena;
    EnemyControl* bot = BodyArena::Bot(3);
    PlayerMove* body = BodyArena::Body(3);
    // Beside the floor, out of reach of the layout's own pickups; the body is not started.
    const glm::vec3 at(-30.0f, 2.5f, -30.0f);
    body->ThisTransform()->SetPosition(at);
    bot->FollowRandom = false;
    bot->FollowPlayer = false;
    bot->Begin();
    ASSERT_TRUE(bot->Sensor()->Enabled()) << "the nearest-magnet habit senses";
    // A pickup's mark two tiles away, as the floor gives every gem and magnet.
    const glm::vec3 mark = at + glm::vec3(4.0f, 0.5f, 0.0f);
    GameObject* pickup = GameObject::Create("Mark");
    pickup->SetLayer(PhysicsLayers::kPickupMarks);
    pickup->SetPosition(mark);
    auto* volume = pickup->AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    EXPECT_TRUE(arena.RunUntil([&] { return bot->TargetID() == -1; }, 0.5));
    EXPECT_EQ(bot->CurrentPath(), mark);
    EXPECT_FALSE(bot->Sensor()->Enabled());
}

TEST(BotOnArena, JumpSensorRecordsTheTilesPassedAndTheBotLandsOnTheNearest) {
    BodyArena arena;
    EnemyControl* bot = BodyArena::Bot(2);
    PlayerMove* body = BodyArena::Body(2);
    BodyArena::Start(2, BodyArena::OnTile(3, 14), glm::vec2(45.0f, 0.0f));
    arena.game.Frames(2);
    body->Jump();  // tells the bot through the roster
    EXPECT_TRUE(bot->IsJumpingNow());
    arena.RunUntil([&] { return !body->IsInvoking("JumpDown"); }, 1.0);
    const glm::vec3 landing = bot->CurrentPath();
    const glm::vec3 at = bot->Owner()->Position();
    EXPECT_FLOAT_EQ(landing.z, BodyArena::Layout().TilePosition(0, 14).z) << "a tile of its own lane";
    EXPECT_FLOAT_EQ(landing.y, 2.0f) << "a tile's landing volume, at the tile top";
    EXPECT_LT(std::abs(landing.x - at.x), 3.0f) << "the nearest of the tiles passed";
}

}  // namespace
}  // namespace test
}  // namespace arena
