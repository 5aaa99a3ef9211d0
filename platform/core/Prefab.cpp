/*
 * Runs a prefab's recipe between BeginBuild and EndBuild, so a copy made inside another build is
 * woken only when the outermost build ends.
 */
#include "platform/core/Prefab.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace arena {

GameObject* Prefab::Instantiate(GameObject* parent) const {
    Runtime* rt = Runtime::Current();
    if (!recipe_ || rt == nullptr) {
        Log::Line("PREFAB " + name_ + " has no recipe or no runtime");
        return nullptr;
    }
    rt->BeginBuild();
    GameObject* copy = recipe_(parent);
    rt->EndBuild(copy);
    return copy;
}

}  // namespace arena
