#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace arena {

class GameObject;

// Fills marker points with copies of a scenery template when created: one
// copy under this object when isEmpty is set, else one under every object
// below it at any depth. The copies belong to their markers.
class ObjectInstance : public Component {
public:
    Prefab sceneryTemplate;           // scene data
    bool isEmpty = false;             // scene data
    std::vector<GameObject*> trans;   // this object first, then every object below it

    void Awake() override;
};

}  // namespace arena
