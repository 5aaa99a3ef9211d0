#include "platform/ui/DisabledLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace arena {

void DisabledLook::Awake() {
    if (selectable == nullptr) {
        selectable = Owner()->GetComponent<Selectable>();
    }
}

void DisabledLook::LateUpdate() {
    if (selectable == nullptr) {
        return;
    }
    const bool off = !selectable->Interactable();
    if (off && !applied_) {
        Apply();
    } else if (!off && applied_) {
        Restore();
    }
}

void DisabledLook::Apply() {
    Graphic* target = face != nullptr ? face : selectable->targetGraphic;
    // Collected now rather than when made: labels and icons are often added after the button.
    saved_.clear();
    for (Graphic* graphic : Owner()->GetComponentsInChildren<Graphic>(true)) {
        saved_.push_back({graphic, graphic->color});
        // Ink keeps its own alpha: a part that is faded out on purpose stays so.
        graphic->color = graphic == target ? faceColor : glm::vec4(glm::vec3(inkColor), graphic->color.a);
    }
    applied_ = true;
}

void DisabledLook::Restore() {
    for (const Saved& s : saved_) {
        s.graphic->color = s.color;
    }
    saved_.clear();
    applied_ = false;
}

}  // namespace arena
