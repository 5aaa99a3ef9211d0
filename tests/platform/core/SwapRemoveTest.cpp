#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/SwapRemove.h"
#include "support/ProgrammerErrorCheck.h"

namespace arena {
namespace {

struct Item {
    int id = 0;
    int slot = -1;  // where the item stands in the list
};

std::vector<Item*> ListOf(std::vector<Item>& items) {
    std::vector<Item*> list;
    for (Item& item : items) {
        item.slot = static_cast<int>(list.size());
        list.push_back(&item);
    }
    return list;
}

int& SlotOf(Item* item) { return item->slot; }

// Whatever the removals, each remaining entry's record names its place and no entry is lost
// or doubled: the first, a middle one, the last and the only one.
TEST(SwapRemove, EveryRemainingEntryRecordsItsPlace) {
    const std::vector<std::vector<int>> removals = {{0}, {2}, {4}, {4, 3, 2, 1, 0}, {0, 0, 0}, {1, 3, 0}};
    for (const std::vector<int>& order : removals) {
        std::vector<Item> items(5);
        for (int i = 0; i < 5; ++i) {
            items[static_cast<size_t>(i)].id = i;
        }
        std::vector<Item*> list = ListOf(items);
        std::vector<int> expected = {0, 1, 2, 3, 4};
        for (int at : order) {
            expected.erase(std::find(expected.begin(), expected.end(), list[static_cast<size_t>(at)]->id));
            SwapRemove(list, static_cast<size_t>(at), SlotOf);
        }
        std::vector<int> left;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->slot, static_cast<int>(i)) << "after removing " << order.size();
            left.push_back(list[i]->id);
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, expected);
    }
}

// A record that disagrees with the list (an entry removed twice, or a slot never updated) is
// the code's own slip: debug and sanitizer builds stop before the list is touched.
TEST(SwapRemove, ARecordThatDisagreesIsAProgrammerErrorInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the records are checked in debug and sanitizer builds";
#else
    std::vector<Item> items(3);
    std::vector<Item*> list = ListOf(items);
    items[2].slot = 0;  // the last entry believes it stands first
    EXPECT_DEATH(SwapRemove(list, 0, SlotOf), "disagrees with the entries' records");
    EXPECT_DEATH(SwapRemove(list, 3, SlotOf), "index 3 of 3");
    std::vector<int> plain = {1, 2};
    EXPECT_DEATH(SwapRemove(plain, 2), "index 2 of 2");
#endif
}

}  // namespace
}  // namespace arena
