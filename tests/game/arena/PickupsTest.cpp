/*
 * Follows single pickups through being taken, pulled by a magnet field and returned to their
 * place. Most tests call OnTriggerEnter directly and then run game time until the pickup is
 * available again; the magnet field test moves roster bodies instead and lets physics report the
 * overlaps. Two helpers judge the whole state of a pickup, so a flag that disagrees with its
 * colliders or sparkle fails the test. Scores and the saved counters are read as well, since a
 * contact has to credit the right player once.
 */
#include <gtest/gtest.h>

#include "game/arena/FloorArenaFixture.h"
#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/ItemsManager.h"
#include "game/arena/NavigationPath.h"
#include "game/arena/PlayerMove.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "platform/particles/ParticleSystem.h"
#include "support/Toucher.h"

namespace arena {
namespace {

using test::FloorArena;

// The id is used as an index without a check, so it must be from 0 to kPlayers - 1.
int Score(int id) { return PlayersManager::playerDatas()[static_cast<size_t>(id)]->score; }

using test::Toucher;

// Looks up the visible layout on each call, so the result belongs to whichever layout is showing
// at that moment.
const std::vector<ItemLoot*>& Gems() { return ItemsManager::Instance()->Loot(ItemsManager::Instance()->CurrentVariant()); }
const std::vector<ItemMagnet*>& Magnets() {
    return ItemsManager::Instance()->Magnets(ItemsManager::Instance()->CurrentVariant());
}

// Needs the flag, both colliders, the sparkle and the home position to agree. Each pickup must
// have two colliders and a particle system on itself or below it, as neither is checked for here.
bool LooksAvailable(const ItemPickup* item) {
    const auto* sparkle = item->Owner()->GetComponentInChildren<ParticleSystem>();
    return item->IsAvailable() && item->Colliders()[0]->Enabled() && item->Colliders()[1]->Enabled() &&
           sparkle->IsPlaying() && item->Owner()->Position() == item->HomePosition();
}

// Not the plain opposite of LooksAvailable: a half-taken pickup fails both. The particle count
// must be 0 as well, so that no sparkle lingers after the emitter stops. Position is left out
// because a taken pickup stays where it was collected.
bool LooksGone(const ItemPickup* item) {
    const auto* sparkle = item->Owner()->GetComponentInChildren<ParticleSystem>();
    return !item->IsAvailable() && !item->Colliders()[0]->Enabled() && !item->Colliders()[1]->Enabled() &&
           !sparkle->IsPlaying() && sparkle->ParticleCount() == 0 && !item->IsFlying();
}

TEST(Pickups, EveryPickupFoundTheTileItLiesOn) {
    FloorArena arena;
    for (int v = 0; v < ItemsManager::kVariants; ++v) {
        const auto& gems = ItemsManager::Instance()->Loot(v);
        const auto& magnets = ItemsManager::Instance()->Magnets(v);
        // The sum shows that no item of the layout was dropped; hidden layouts are checked too.
        EXPECT_EQ(gems.size() + magnets.size(), arena.Layout().variants[static_cast<size_t>(v)].items.size());
        for (const ItemPickup* item : gems) {
            ASSERT_NE(item->ItemBlock(), nullptr) << item->Owner()->Name();
            const glm::vec3 tile = item->ItemBlock()->Owner()->Position();
            // Only x and z are compared, exactly and without a tolerance; height plays no part in
            // the match.
            EXPECT_EQ(glm::vec2(tile.x, tile.z), glm::vec2(item->HomePosition().x, item->HomePosition().z));
        }
        for (const ItemPickup* item : magnets) {
            EXPECT_NE(item->ItemBlock(), nullptr) << item->Owner()->Name();
        }
    }
}

// A gem on a tile in place is back 30 s after it was taken; one whose tile is
// away looks again every 5 s and comes back at the first look that finds it.
TEST(Pickups, GemReturnsAfter30sOrAtTheFirstCheckThatFindsItsTileBack) {
    FloorArena arena;
    ItemLoot* plain = Gems()[0];
    ItemLoot* waiting = Gems()[1];
    // On a shared tile, sinking it would hold back both gems and the 30 s case would be lost.
    ASSERT_NE(plain->ItemBlock(), waiting->ItemBlock());
    const int gemsBefore = GameData::data()->stat_gems;

    plain->OnTriggerEnter(Toucher("0"));
    waiting->OnTriggerEnter(Toucher("5"));
    const double taken = Time::Now();
    EXPECT_EQ(Score(0), 1);
    EXPECT_EQ(Score(5), 1);
    EXPECT_EQ(GameData::data()->stat_gems, gemsBefore + 1) << "only the human's gems are counted";
    EXPECT_TRUE(LooksGone(plain));
    EXPECT_TRUE(LooksGone(waiting));

    // The waiting gem's tile goes 24 s later: sunk from about 26.6 s to 36.6 s, ready about 38 s.
    arena.game.Seconds(24.0);
    waiting->ItemBlock()->OnTriggerEnter(Toucher("6"));
    // The limit ends at 31 s, past the expected 30 s. RunUntil also returns on a timeout, so a gem
    // that never came back would give about 31 and fail the check below.
    const double plainBack = arena.RunUntil([&] { return plain->IsAvailable(); }, 7.0);
    EXPECT_NEAR(plainBack - taken, 30.0, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(LooksAvailable(plain));

    // Looks fall at 30, 35 and 40 s. The tile is ready at about 38 s, so the gem comes back at 40
    // s, not the moment its tile does.
    const double waitingBack = arena.RunUntil([&] { return waiting->IsAvailable(); }, 12.0);
    EXPECT_NEAR(waitingBack - taken, 40.0, 1.0 / 60.0 + 1e-6) << "checks at 30 and 35 s found the tile away";
    EXPECT_TRUE(LooksAvailable(waiting));
}

TEST(Pickups, MagnetIsInactiveUntilItReturns35sLater) {
    FloorArena arena;
    ItemMagnet* magnet = Magnets()[0];
    const int id = 0;
    // Ties path id 0 to this magnet, so the VerifyPath calls below speak about the same object.
    ASSERT_EQ(NavigationPath::pathGo()[static_cast<size_t>(id)], magnet);
    ASSERT_TRUE(NavigationPath::VerifyPath(id));
    const int magnetsBefore = GameData::data()->stat_magnets;

    magnet->OnTriggerEnter(Toucher("0"));
    const double taken = Time::Now();
    EXPECT_EQ(Score(0), 1);
    EXPECT_EQ(GameData::data()->stat_magnets, magnetsBefore + 1);
    EXPECT_TRUE(LooksGone(magnet));
    EXPECT_FALSE(magnet->IsActive());
    EXPECT_FALSE(NavigationPath::VerifyPath(id));
    // The test never calls Magnet() for this player; taking the pickup alone has to switch the
    // field on.
    EXPECT_TRUE(PlayersManager::Instance()->playerMoves[0]->Spheres()[1]->Enabled()) << "the holder's field is on";

    const double back = arena.RunUntil([&] { return magnet->IsActive(); }, 40.0);
    EXPECT_NEAR(back - taken, 35.0, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(NavigationPath::VerifyPath(id));
    EXPECT_TRUE(LooksAvailable(magnet));
}

// Through the real physics: a body's magnet field reaches a gem, which flies to
// the body and sticks to it; a second field takes it over and it follows that
// body anywhere, even below the floor; that body's contact collects it.
TEST(Pickups, MagnetFieldPullsAGemAndASecondFieldTakesItOver) {
    FloorArena arena;
    PlayersManager* roster = PlayersManager::Instance();
    ItemLoot* gem = Gems()[0];
    const glm::vec3 home = gem->HomePosition();
    PlayerMove* first = roster->playerMoves[2];
    PlayerMove* second = roster->playerMoves[4];
    // Placed 4 units to the side so the gem has a distance to fly.
    first->ThisTransform()->SetPosition(home + glm::vec3(4.0f, 0.0f, 0.0f));
    first->Magnet();
    // The overlap comes from physics, so frames must run before the gem can know of it.
    arena.game.Frames(2);
    ASSERT_TRUE(gem->IsFlying());
    EXPECT_EQ(gem->TargetMagnet(), 2);
    EXPECT_TRUE(gem->IsAvailable());

    arena.game.Seconds(0.6);
    EXPECT_LT(glm::distance(gem->Owner()->Position(), roster->PlayerPos(2)), 1e-3f) << "it sticks to its puller";
    EXPECT_EQ(Score(2), 0) << "the parked body's contact is off: nothing collected yet";

    second->ThisTransform()->SetPosition(roster->PlayerPos(2) + glm::vec3(0.0f, 0.0f, 5.0f));
    second->Magnet();
    arena.game.Frames(2);
    EXPECT_EQ(gem->TargetMagnet(), 4);
    // The body moves 6 units below the gem's home, so a gem held to floor height would fail the
    // distance check.
    second->ThisTransform()->SetPosition(home + glm::vec3(0.0f, -6.0f, 2.0f));
    arena.game.Seconds(0.5);
    EXPECT_LT(glm::distance(gem->Owner()->Position(), roster->PlayerPos(4)), 1e-3f) << "it follows below the floor";

    // The field pulls every pickup it reaches: each one on the body is collected once.
    int pulled = 0;
    // How many pickups lie within reach depends on the layout, so the expected score is counted.
    // It has to be done before the contact is switched on, because a collected pickup no longer
    // flies.
    for (const ItemLoot* item : Gems()) {
        pulled += item->IsFlying() && item->TargetMagnet() == 4 ? 1 : 0;
    }
    for (const ItemMagnet* item : Magnets()) {
        pulled += item->IsFlying() && item->TargetMagnet() == 4 ? 1 : 0;
    }
    // The field only pulls; this other sphere is the contact that collects.
    second->Spheres()[0]->SetEnabled(true);
    arena.game.Frames(2);
    EXPECT_EQ(Score(4), pulled);
    EXPECT_EQ(Score(2), 0);
    EXPECT_TRUE(LooksGone(gem));
    EXPECT_EQ(gem->Owner()->Position(), roster->PlayerPos(4)) << "it stays where it was taken";
}

TEST(Pickups, TagThatIsNotAPlayerIsLoggedAndIgnored) {
    FloorArena arena;
    ItemPickup* items[] = {Gems()[0], Magnets()[0]};
    for (ItemPickup* item : items) {
        // "7" is one past the last player id. "mag7" and "magX" have the prefix of a field's tag
        // but no valid id after it, and "ab" is shorter than the prefix itself.
        for (const char* tag : {"7", "x", "", "Untagged", "mag", "mag7", "magX", "ab"}) {
            SCOPED_TRACE(std::string(item->Owner()->Name()) + " / " + tag);
            const int lines = Log::LineCount();
            item->OnTriggerEnter(Toucher(tag));
            EXPECT_EQ(Log::LineCount(), lines + 1);
            // The tag is searched for with its quotes, so even the empty tag has something to
            // match.
            EXPECT_NE(Log::LastLine().find(std::string("\"") + tag + "\""), std::string::npos) << Log::LastLine();
            EXPECT_TRUE(LooksAvailable(item));
            EXPECT_FALSE(item->IsFlying());
        }
    }
    // Checked after all 16 contacts, two pickups with eight tags each, so a point given to any
    // player by any of them would show.
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        EXPECT_EQ(Score(id), 0);
    }
}

}  // namespace
}  // namespace arena
