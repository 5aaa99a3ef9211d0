#include "game/presentation/ObjectInstance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace arena {

namespace {

void CollectBelow(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (int i = 0; i < object->ChildCount(); ++i) {
        CollectBelow(object->Child(i), out);
    }
}

}  // namespace

void ObjectInstance::Awake() {
    if (!sceneryTemplate.IsSet()) {
        Log::Line("ObjectInstance on " + Owner()->Name() + " has no scenery template");
        return;
    }
    if (isEmpty) {
        sceneryTemplate.Instantiate(Owner());
        return;
    }
    trans.clear();
    CollectBelow(Owner(), trans);
    // The markers are gathered before any copy is made, so copies never get copies of their own.
    for (size_t i = 1; i < trans.size(); ++i) {
        sceneryTemplate.Instantiate(trans[i]);
    }
}

}  // namespace arena
