/*
 * Drops bodies through holes in the running arena and follows each fall from the kill volume to
 * the respawn or to an early finish. The fixture sinks one tile before each test; a test then
 * starts the human above it and advances frames until isFall changes. Two ways of waiting are
 * mixed: RunUntil only watches a condition, while Run also counts the falls that begin during its
 * own frames. The last test sends strays with odd tags into the volume and reads the log instead.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/arena/PhysicsLayers.h"
#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "game/arena/BodyArena.h"

namespace arena::test {
namespace {

const std::string& BoomState() {
    // Static because the function returns a reference, which must outlive the call. The text
    // matches neither "show" nor "hide", so a missing screen fails the comparison instead of
    // crashing.
    static const std::string none = "(no Boom screen)";
    UIAnimation* boom = UIManager::uiAnim().size() > 13 ? UIManager::uiAnim()[13] : nullptr;
    return boom != nullptr && boom->anim != nullptr ? boom->anim->CurrentStateName() : none;
}

// Tile (9, 9) sinks under a touch by player 4, then the human is started above the hole.
class FallFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Block* tile = arena.Tile(9, 9);
        ASSERT_NE(tile, nullptr);
        // Calling the trigger handler directly sinks the tile without moving player 4 there. The
        // tile takes time to go, so the hole has to be waited for before anyone is started above
        // it.
        tile->OnTriggerEnter(BodyArena::Body(4)->Spheres().at(0));
        ASSERT_TRUE(arena.RunUntil([&] { return !tile->isActive; }, 4.0));
        falls = 0;
    }
    // Runs frames, counting the starts of falls of body 0.
    void Run(double seconds) {
        PlayerMove* body = BodyArena::Body(0);
        const double end = Time::Now() + seconds;
        while (Time::Now() < end) {
            // Comparing isFall before and after the frame counts a fall once however many frames
            // it lasts. A fall already under way when Run is called is not counted.
            const bool was = body->isFall;
            arena.game.Frames(1);
            if (body->isFall && !was) {
                ++falls;
                fellAt = Time::Now();
            }
        }
    }

    BodyArena arena;
    int falls = 0;
    double fellAt = 0.0;
};

TEST_F(FallFixture, FallThroughASunkTileReachesTheVolumeOnceAndRespawnsAboveTheFirstPointAfterThreeSeconds) {
    PlayerMove* body = BodyArena::Body(0);
    BodyArena::Start(0, BodyArena::OnTile(9, 9), glm::vec2(0.0f));
    const double begin = Time::Now();
    ASSERT_TRUE(arena.RunUntil([&] { return body->isFall; }, 1.0));
    fellAt = Time::Now();
    EXPECT_LT(fellAt - begin, 0.5);
    EXPECT_EQ(BoomState(), "show");
    EXPECT_FALSE(body->Enabled());
    EXPECT_TRUE(body->IsInvoking("FallOut"));
    // RunUntil saw this fall but does not count, so it is entered by hand; the Run below would
    // raise it to 2 if the volume reported again.
    falls = 1;

    const glm::vec3 respawn = StartPositions::Instance()->GetRespawn()->Position() + glm::vec3(0.0f, 3.0f, 0.0f);
    double back = 0.0;
    // A back of 0.0 means not yet returned. The position is read in the very frame isFall clears,
    // since the body starts dropping at once; that is why height gets a wider tolerance than x and
    // z.
    while (Time::Now() - fellAt < 3.5 && back == 0.0) {
        arena.game.Frames(1);
        if (!body->isFall) {
            back = Time::Now();
            EXPECT_NEAR(body->ThisTransform()->Position().x, respawn.x, 1e-4f);
            EXPECT_NEAR(body->ThisTransform()->Position().z, respawn.z, 1e-4f);
            EXPECT_NEAR(body->ThisTransform()->Position().y, respawn.y, 0.1f);
        }
    }
    EXPECT_NEAR(back - fellAt, 3.0, 0.02);
    EXPECT_TRUE(body->Enabled());
    EXPECT_EQ(BoomState(), "hide");
    Run(1.0);
    EXPECT_EQ(falls, 1) << "the volume reported the fall once";
    EXPECT_FALSE(body->isFall);
    EXPECT_GT(body->ThisTransform()->Position().y, 2.0f) << "back on the floor";
}

// A body that drops out soon after its last jump (here at once: its jump clock
// starts with Begin) comes back able to jump, so a hole at the respawn point
// throws it up instead of swallowing it before anyone can steer.
TEST_F(FallFixture, BodyBackFromAFallJumpsOutOfAHoleAtTheRespawnPoint) {
    const glm::vec3 respawn = StartPositions::Instance()->GetRespawn()->Position();
    const glm::vec3 origin = BodyArena::Layout().TilePosition(0, 0);
    // Tiles are 2 units apart, so half the offset from tile (0, 0) is the index. Rounding keeps a
    // slightly short offset on the right tile: 17.9 / 2 = 8.95 becomes 9, where truncation would
    // give 8.
    Block* under = arena.Tile(static_cast<int>(std::lround((respawn.x - origin.x) / 2.0f)),
                              static_cast<int>(std::lround((respawn.z - origin.z) / 2.0f)));
    ASSERT_NE(under, nullptr);
    under->OnTriggerEnter(BodyArena::Body(4)->Spheres().at(0));
    ASSERT_TRUE(arena.RunUntil([&] { return !under->isActive; }, 4.0));

    PlayerMove* body = BodyArena::Body(0);
    BodyArena::Start(0, BodyArena::OnTile(9, 9), glm::vec2(0.0f));
    ASSERT_TRUE(arena.RunUntil([&] { return body->isFall; }, 0.5)) << "locked at the start, it drops through";
    ASSERT_TRUE(arena.RunUntil([&] { return !body->isFall; }, 3.1));
    const double back = Time::Now();
    EXPECT_TRUE(arena.RunUntil([&] { return body->IsJumping(); }, 0.3)) << "jumped over the hole it came back to";
    EXPECT_LT(Time::Now() - back, 0.3);
    Run(1.0);
    // Zero, not one, because the first fall was watched by RunUntil; only a second drop during the
    // Run above would count.
    EXPECT_EQ(falls, 0) << "not dropped straight back into the kill volume";
    EXPECT_FALSE(under->isActive) << "the hole was still there";
}

TEST_F(FallFixture, FinishDuringAFallFreezesTheBodyWhereItIsAndHidesTheBoomScreen) {
    PlayerMove* body = BodyArena::Body(0);
    BodyArena::Start(0, BodyArena::OnTile(9, 9), glm::vec2(0.0f));
    ASSERT_TRUE(arena.RunUntil([&] { return body->isFall; }, 1.0));
    // One second into the three-second respawn delay, so FallOut is still pending when Finish is
    // called.
    arena.game.Seconds(1.0);
    body->Finish();
    EXPECT_FALSE(body->isFall);
    EXPECT_FALSE(body->IsInvoking("FallOut"));
    EXPECT_EQ(BoomState(), "hide");
    EXPECT_EQ(body->ThisTransform()->Layer(), 15);
    const glm::vec3 frozen = body->ThisTransform()->Position();
    // Four seconds outlast what was left of the delay, so a FallOut that survived Finish would
    // have moved the body by now.
    Run(4.0);
    EXPECT_EQ(body->ThisTransform()->Position(), frozen) << "not moved to the respawn point";
    EXPECT_EQ(falls, 0);
}

// Anything with a tag that is not a bare player id (or a body already falling) is logged and ignored.
TEST_F(FallFixture, VolumeLogsAndIgnoresTagsThatAreNotPlayerIds) {
    const char* tags[] = {"mag3", "7", "-1", "", "Untagged", "1x"};
    float x = 10.0f;
    for (const char* tag : tags) {
        GameObject* stray = GameObject::Create(std::string("Stray") + tag);
        stray->SetTag(tag);
        stray->SetLayer(PhysicsLayers::kBodies);
        stray->SetPosition(glm::vec3(x, 0.5f, -20.0f));  // off the floor, over the volume
        x += 4.0f;
        stray->AddComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f, -60.0f, 0.0f));
        stray->AddComponent<SphereCollider>();
        // Taken after the stray is set up, so lines logged by its creation are not mistaken for
        // the volume's answer.
        const int before = Log::LineCount();
        std::string last;
        arena.RunUntil(
            [&] {
                last = Log::LastLine();
                return Log::LineCount() > before;
            },
            1.0);
        EXPECT_NE(last.find("FALL VOLUME ignored"), std::string::npos) << "tag \"" << tag << "\": " << last;
        // Removed before the next tag is tried, so a later line cannot come from this stray.
        GameObject::Destroy(stray);
    }
    // Catches tags read too loosely: a parser that stops at the first bad character would take
    // "1x" as 1 and drop player 1.
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        EXPECT_FALSE(BodyArena::Body(id)->isFall) << "player " << id;
    }
}

}  // namespace
}  // namespace arena::test
