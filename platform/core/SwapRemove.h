#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ProgrammerError.h"

namespace arena {

// Removes list[at] in constant time by moving the last entry into its place, so the order of
// the others is not kept. For lists whose entries know where they stand: slotOf(entry) gives
// that record (an integer lvalue: a member of the entry, or of a side table it names), and the
// moved entry's record is set to at. The removed entry's record is left as it was; the caller
// marks it gone. Debug and sanitizer builds check the records first: at in range, the entry
// at `at` and the last entry each recording their own place.
template <class T, class SlotOf>
void SwapRemove(std::vector<T>& list, std::size_t at, SlotOf&& slotOf) {
#ifndef NDEBUG
    if (at >= list.size() || static_cast<std::size_t>(slotOf(list[at])) != at ||
        static_cast<std::size_t>(slotOf(list.back())) != list.size() - 1) {
        ProgrammerError("SWAP REMOVE index " + std::to_string(at) + " of " +
                        std::to_string(list.size()) + " disagrees with the entries' records");
        return;
    }
#endif
    if (at + 1 != list.size()) {
        list[at] = std::move(list.back());
        auto& record = slotOf(list[at]);
        record = static_cast<std::remove_reference_t<decltype(record)>>(at);
    }
    list.pop_back();
}

// The same for a list whose entries keep no record of their place (a loop over sounds that
// end, a pool of free indices).
template <class T>
void SwapRemove(std::vector<T>& list, std::size_t at) {
#ifndef NDEBUG
    if (at >= list.size()) {
        ProgrammerError("SWAP REMOVE index " + std::to_string(at) + " of " +
                        std::to_string(list.size()));
        return;
    }
#endif
    if (at + 1 != list.size()) {
        list[at] = std::move(list.back());
    }
    list.pop_back();
}

}  // namespace arena
