/*
 * Covers what happens to gems and magnets when the visible layout changes or is restored, and how
 * a path id is chosen from a list of magnets. Each test builds its own arena and calls
 * OnTriggerEnter with a tagged collider in place of a real contact. Results are read back through
 * ItemsManager, which owns the layouts, and NavigationPath, whose list has to match the visible
 * layout's magnets.
 */
#include <gtest/gtest.h>

#include "game/arena/FloorArenaFixture.h"
#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/ItemsManager.h"
#include "game/arena/NavigationPath.h"
#include "game/menus/MainMenu.h"
#include "support/Toucher.h"

namespace arena {
namespace {

using test::FloorArena;
using test::Toucher;

// Every menu reset shows another layout; the one left behind is put back fresh
// first, and the bots' path points are always the visible layout's magnets.
TEST(PickupSets, LayoutsNeverRepeatTwiceInARowAndPathsFollowTheVisibleOne) {
    // Six seeds with 30 resets each give 180 layout changes to check.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        FloorArena arena(seed);
        ItemsManager* items = ItemsManager::Instance();
        EXPECT_NE(items->CurrentVariant(), 0) << "the first layout after launch is never the first one";
        int seen[ItemsManager::kVariants] = {0, 0, 0};
        for (int round = 0; round < 30; ++round) {
            const int before = items->CurrentVariant();
            // A gem is taken first so the reset has something to put back; on an untouched layout
            // the availability check below would prove nothing.
            ItemLoot* gem = items->Loot(before)[0];
            gem->OnTriggerEnter(Toucher("1"));
            MainMenu::Instance()->Reset();
            const int now = items->CurrentVariant();
            EXPECT_NE(now, before);
            EXPECT_EQ(items->PreviousVariant(), before);
            EXPECT_TRUE(gem->IsAvailable()) << "the layout left behind was put back";
            EXPECT_FALSE(gem->IsInvoking("Restore"));
            for (int v = 0; v < ItemsManager::kVariants; ++v) {
                EXPECT_EQ(items->variants[static_cast<size_t>(v)]->ActiveSelf(), v == now) << "variant " << v;
            }
            // The whole lists are compared, order included, because a path id is an index: id 0
            // must mean the first magnet of the new layout.
            EXPECT_EQ(NavigationPath::pathGo(), items->Magnets(now));
            seen[now]++;
        }
        // Never repeating could still mean swapping between two layouts for ever, so each one has
        // to turn up, including layout 0, which launch does not show.
        for (int v = 0; v < ItemsManager::kVariants; ++v) {
            EXPECT_GT(seen[v], 0) << "variant " << v;
        }
    }
}

// RestoreFinish puts a pickup back at once, whatever its tile, and calls off its pending return.
TEST(PickupSets, RestoreItemsBringsBackEveryPickupOfTheVisibleLayoutAtOnce) {
    FloorArena arena;
    ItemsManager* items = ItemsManager::Instance();
    const auto& gems = items->Loot(items->CurrentVariant());
    const auto& magnets = items->Magnets(items->CurrentVariant());
    gems[0]->OnTriggerEnter(Toucher("2"));
    magnets[0]->OnTriggerEnter(Toucher("3"));
    gems[1]->OnTriggerEnter(Toucher("4"));
    // At 25 s the second gem's tile is touched, so it is away when that gem falls due at 30 s. At
    // 31 s the first gem is back, the second is held up and the magnet still has 4 s to go: three
    // different states for one restore.
    arena.game.Seconds(25.0);
    gems[1]->ItemBlock()->OnTriggerEnter(Toucher("4"));
    arena.game.Seconds(6.0);
    ASSERT_TRUE(gems[0]->IsAvailable());
    ASSERT_FALSE(gems[1]->IsAvailable()) << "still waiting for its tile";
    ASSERT_FALSE(magnets[0]->IsActive());
    items->RestoreItems();
    for (const ItemPickup* item : {static_cast<ItemPickup*>(gems[0]), static_cast<ItemPickup*>(gems[1]),
                                   static_cast<ItemPickup*>(magnets[0])}) {
        EXPECT_TRUE(item->IsAvailable()) << item->Owner()->Name();
        EXPECT_FALSE(item->IsInvoking()) << item->Owner()->Name();
        EXPECT_EQ(item->Owner()->Position(), item->HomePosition());
    }
    EXPECT_TRUE(magnets[0]->IsActive());
}

// Nearest available magnet, first listed on ties, a random id when none is left.
TEST(NavigationPathTest, NearestAvailableMagnetWinsTheFirstListedOnTiesAndAnyWhenNoneIsLeft) {
    FloorArena arena;
    // A copy, because the AssignPath calls below replace the list while this one is still needed.
    const std::vector<ItemMagnet*> magnets = NavigationPath::pathGo();
    ASSERT_GE(magnets.size(), 3u);
    for (size_t i = 0; i < magnets.size(); ++i) {
        EXPECT_EQ(NavigationPath::GetPathID(magnets[i]->InitPosition() + glm::vec3(0.1f, 0.0f, 0.0f)),
                  static_cast<int>(i));
        EXPECT_EQ(NavigationPath::GetPathGo(static_cast<int>(i)), magnets[i]->InitPosition());
    }

    ItemMagnet* a = magnets[0];
    ItemMagnet* b = magnets[1];
    // The midpoint is equally far from both magnets. Swapping the list order then swaps the
    // winner, which shows that position in the list decides.
    const glm::vec3 middle = (a->InitPosition() + b->InitPosition()) * 0.5f;
    NavigationPath::AssignPath({b, a});
    EXPECT_EQ(NavigationPath::GetPathID(middle), 0);
    EXPECT_EQ(NavigationPath::GetPathGo(0), b->InitPosition());
    NavigationPath::AssignPath({a, b});
    EXPECT_EQ(NavigationPath::GetPathGo(NavigationPath::GetPathID(middle)), a->InitPosition());

    // Beyond 9999 units nothing counts as near: the pick falls back to chance.
    NavigationPath::AssignPath(magnets);
    const int far = NavigationPath::GetPathID(glm::vec3(1e5f, 0.0f, 0.0f));
    EXPECT_GE(far, 0);
    EXPECT_LT(far, static_cast<int>(magnets.size()));

    // A collected magnet is skipped; with all of them gone every pick is still in range.
    a->OnTriggerEnter(Toucher("1"));
    // Asked from the magnet's own spot, where its distance of 0 would win if it were not skipped.
    EXPECT_NE(NavigationPath::GetPathID(a->InitPosition()), 0);
    for (ItemMagnet* magnet : magnets) {
        magnet->OnTriggerEnter(Toucher("1"));
    }
    // The pick is random here, so one draw could be in range by luck. VerifyPath still refuses
    // every id drawn: a valid index does not promise a magnet that can be taken.
    for (int i = 0; i < 50; ++i) {
        const int id = NavigationPath::GetPathID(a->InitPosition());
        ASSERT_GE(id, 0);
        ASSERT_LT(id, static_cast<int>(magnets.size()));
        EXPECT_FALSE(NavigationPath::VerifyPath(id));
    }
    // The nearest ids outside either end of the list.
    EXPECT_FALSE(NavigationPath::VerifyPath(-1));
    EXPECT_FALSE(NavigationPath::VerifyPath(static_cast<int>(magnets.size())));
}

}  // namespace
}  // namespace arena
