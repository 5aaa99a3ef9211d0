#include "platform/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace arena {
namespace {

// The canvases of this run that are switched on, the serial the next one takes and whether
// anything draws them.
struct CanvasState {
    std::vector<Canvas*> enabled;
    long serial = 0;
    bool drawn = true;
};

CanvasState& State() { return Runtime::CurrentState().Get<CanvasState>(); }

std::vector<Canvas*>& EnabledCanvases() { return State().enabled; }

bool& DrawnFlag() { return State().drawn; }

long& Serial() { return State().serial; }

// Whether a component is a graphic, learnt once for each component type. The draw order is
// gathered for every drawn frame and every touch, and a dynamic_cast for each component of the
// interface was most of that walk. A type met by another type_info object, or met once the
// table is full, is simply asked again.
Graphic* AsGraphic(Component* c) {
    struct Known {
        const std::type_info* type;
        bool graphic;
    };
    thread_local std::array<Known, 64> known{};
    thread_local size_t count = 0;
    if (c == nullptr) {
        return nullptr;
    }
    const std::type_info* type = &typeid(*c);
    for (size_t i = 0; i < count; ++i) {
        if (known[i].type == type) {
            return known[i].graphic ? static_cast<Graphic*>(c) : nullptr;
        }
    }
    Graphic* g = dynamic_cast<Graphic*>(c);
    if (count < known.size()) {
        known[count++] = Known{type, g != nullptr};
    }
    return g;
}

void Collect(const GameObject* o, const GameObject* root, std::vector<Graphic*>& out) {
    if (!o->ActiveInHierarchy()) {
        return;
    }
    if (o != root) {
        // A switched-off inner canvas hides its whole subtree.
        if (const Canvas* inner = o->GetComponent<Canvas>();
            inner != nullptr && !inner->Enabled()) {
            return;
        }
    }
    for (int i = 0; i < o->ComponentCount(); ++i) {
        if (Graphic* g = AsGraphic(o->ComponentAt(i)); g != nullptr && g->IsActiveAndEnabled()) {
            out.push_back(g);
        }
    }
    for (int i = 0; i < o->ChildCount(); ++i) {
        Collect(o->Child(i), root, out);
    }
}

}  // namespace

bool Canvas::Drawn() { return DrawnFlag(); }

void Canvas::SetDrawn(bool drawn) { DrawnFlag() = drawn; }

const bool& Canvas::DrawnFlagOfRun() { return DrawnFlag(); }

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) {
        return 1.0f;
    }
    const CanvasScaler* scaler = Owner()->GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->Enabled() ? scaler->ScaleFactor() : 1.0f;
}

glm::vec2 Canvas::CanvasSize() const {
    if (renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = Owner()->GetComponent<RectTransform>();
        return rt != nullptr ? rt->sizeDelta : glm::vec2(0.0f);
    }
    const float s = ScaleFactor();
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           (s > 0.0f ? s : 1.0f);
}

glm::mat4 Canvas::CanvasToWorld() const {
    return renderMode == RenderMode::WorldSpace ? Owner()->LocalToWorld() : glm::mat4(1.0f);
}

bool Canvas::IsRoot() const {
    for (const GameObject* p = Owner()->Parent(); p != nullptr; p = p->Parent()) {
        if (p->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    enableSerial_ = ++Serial();
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::RootCanvases(std::vector<Canvas*>& out, RenderMode mode) {
    out.clear();
    for (Canvas* c : EnabledCanvases()) {
        if (c->renderMode == mode && c->IsRoot() && c->IsActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    // Serials are unique, so the order is total and an in-place sort gives the stable order.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enableSerial_ < b->enableSerial_;
    });
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    Collect(Owner(), Owner(), out);
}

void Canvas::CollectDrawOrder(std::vector<Graphic*>& out) {
    std::vector<Canvas*> roots;
    CollectDrawOrder(out, roots);
}

void Canvas::CollectDrawOrder(std::vector<Graphic*>& out, std::vector<Canvas*>& roots) {
    out.clear();
    RootCanvases(roots);
    for (const Canvas* c : roots) {
        c->CollectGraphics(out);
    }
}

}  // namespace arena
