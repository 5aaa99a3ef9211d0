#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Graphic;
class Selectable;

// One plain look for a widget that cannot be used: while its selectable's interactable flag is
// off, the face takes faceColor and every other graphic under the widget takes inkColor, both
// the face opaque and the ink keeping each part's own alpha, whatever the widget's colours; they come back when the flag is on again. Fading
// screens do not count: only the widget's own flag does. Sits on the widget's object.
class DisabledLook : public Component {
public:
    Selectable* selectable = nullptr;  // the widget followed; the one on this object when null
    Graphic* face = nullptr;           // its face; the selectable's target graphic when null
    glm::vec4 faceColor{0.29f, 0.31f, 0.37f, 1.0f};
    glm::vec4 inkColor{0.64f, 0.67f, 0.74f, 1.0f};

    bool Applied() const { return applied_; }

    void Awake() override;
    void LateUpdate() override;

private:
    struct Saved {
        Graphic* graphic;
        glm::vec4 color;
    };

    void Apply();
    void Restore();

    bool applied_ = false;
    std::vector<Saved> saved_;
};

}  // namespace arena
