#pragma once

#include <string>
#include <typeinfo>

#include "platform/core/ProgrammerError.h"
#include "platform/core/Runtime.h"

namespace arena {

// A table the game's design keeps as a static of one of its classes (the live profile, the
// roster's entries, the screen registry): one object of the scene fills it when it is
// created and it empties when that object goes, so nobody reads pointers into a scene that
// is gone. The table is the current run's (kept in its state), so a run made inside another
// has tables of its own and nothing one run filled reaches the next. A second object taking
// the table while the first lives is a slip of the scene builder: debug and sanitizer
// builds stop there, a release build says so and the newer one takes over. Tag names the
// table (its owner's class). Main thread only.
template <class Tag, class Value>
class OwnedTable {
public:
    // The table as its owner filled it; start-up values while no owner lives.
    static const Value& Get() { return Slot().value; }

    // Hands the table, at start-up values, to owner to fill.
    static Value& Take(const void* owner) {
        Held& held = Slot();
        if (held.owner != nullptr && held.owner != owner) {
            ProgrammerError(std::string("OWNED TABLE a second owner took the table of ") +
                            typeid(Tag).name() + " while the first lives");
        }
        held.owner = owner;
        held.value = Value{};
        return held.value;
    }

    // The table's owner goes: the table goes back to start-up values. Another object's
    // leaving (a copy that removed itself) leaves the table alone.
    static void Release(const void* owner) {
        Held& held = Slot();
        if (held.owner == owner) {
            held = Held{};
        }
    }

private:
    struct Held {
        Value value{};
        const void* owner = nullptr;
    };
    static Held& Slot() { return Runtime::CurrentState().Get<Held>(); }
};

}  // namespace arena
