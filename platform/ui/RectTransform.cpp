#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace arena {
namespace {

glm::mat3 Translation(glm::vec2 p) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(p, 1.0f);
    return m;
}

// The object's own rotation and scale projected onto the canvas plane.
glm::mat3 LinearPart(const GameObject* o) {
    const glm::mat3 r = glm::mat3_cast(o->LocalRotation());
    const glm::vec3& s = o->LocalScale();
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(glm::vec2(r[0]) * s.x, 0.0f);
    m[1] = glm::vec3(glm::vec2(r[1]) * s.y, 0.0f);
    return m;
}

Rect PivotRect(glm::vec2 size, glm::vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The rectangle of a root canvas in its own local space, and its local-to-canvas matrix.
void CanvasFrame(const GameObject* o, const Canvas* canvas, Rect& local, glm::mat3& toCanvas) {
    const RectTransform* rt = o->GetComponent<RectTransform>();
    const glm::vec2 pivot = rt != nullptr ? rt->pivot : glm::vec2(0.5f);
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace) {
        local = PivotRect(rt != nullptr ? rt->sizeDelta : glm::vec2(0.0f), pivot);
        toCanvas = glm::mat3(1.0f);
        return;
    }
    const glm::vec2 size = canvas->CanvasSize();
    local = PivotRect(size, pivot);
    toCanvas = Translation(pivot * size);
}

// One level down: the child's rectangle within its parent's (origin at the
// child's pivot) and its matrix. Objects without a RectTransform fill their
// parent, untransformed.
void Descend(const GameObject* o, Rect& local, glm::mat3& toCanvas) {
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt == nullptr) {
        return;
    }
    const Rect parentLocal = local;
    const glm::vec2 aMin = parentLocal.Min() + rt->anchorMin * parentLocal.Size();
    const glm::vec2 aMax = parentLocal.Min() + rt->anchorMax * parentLocal.Size();
    const glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
    const glm::vec2 pivotInParent = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    local = PivotRect(size, rt->pivot);
    toCanvas = toCanvas * Translation(pivotInParent) * LinearPart(o);
}

// The layouts worked out while a HeldLayout lives, by object: open addressing over a table
// that is kept (and only grows) from pass to pass, so a pass allocates nothing.
struct HeldLayouts {
    struct Slot {
        const GameObject* object = nullptr;
        uint32_t pass = 0;         // the pass that filled it; older slots are empty
        bool canvasAbove = false;  // the object or one above it has a canvas
        Rect local;
        glm::mat3 toCanvas{1.0f};
    };
    std::vector<Slot> slots = std::vector<Slot>(256);
    uint32_t pass = 0;
    size_t used = 0;
    int holders = 0;

    size_t Home(const GameObject* o) const {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o));
        return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (slots.size() - 1);
    }
    Slot* Find(const GameObject* o) {
        for (size_t at = Home(o);; at = (at + 1) & (slots.size() - 1)) {
            Slot& slot = slots[at];
            if (slot.pass != pass) {
                return nullptr;
            }
            if (slot.object == o) {
                return &slot;
            }
        }
    }
    void Keep(const Slot& kept) {
        if (2 * (used + 1) > slots.size()) {
            Grow();
        }
        size_t at = Home(kept.object);
        while (slots[at].pass == pass) {
            at = (at + 1) & (slots.size() - 1);
        }
        slots[at] = kept;
        slots[at].pass = pass;
        used++;
    }
    void Grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        used = 0;
        for (const Slot& slot : old) {
            if (slot.pass == pass) {
                Keep(slot);
            }
        }
    }
};

HeldLayouts& Held() { return Runtime::CurrentState().Get<HeldLayouts>(); }

// Resolve's walk, one level at a time from the parent's layout: the outermost canvas frames
// itself, everything else descends from what is above it (the screen at the top).
void ResolveHeld(HeldLayouts& held, const GameObject* o, Rect& local, glm::mat3& toCanvas, bool& canvasAbove) {
    if (const HeldLayouts::Slot* slot = held.Find(o)) {
        local = slot->local;
        toCanvas = slot->toCanvas;
        canvasAbove = slot->canvasAbove;
        return;
    }
    bool above = false;
    if (const GameObject* parent = o->Parent()) {
        ResolveHeld(held, parent, local, toCanvas, above);
    } else {
        local = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        toCanvas = glm::mat3(1.0f);
    }
    const Canvas* canvas = o->GetComponent<Canvas>();
    if (canvas != nullptr && !above) {
        CanvasFrame(o, canvas, local, toCanvas);
    } else {
        Descend(o, local, toCanvas);
    }
    canvasAbove = above || canvas != nullptr;
    HeldLayouts::Slot kept;
    kept.object = o;
    kept.canvasAbove = canvasAbove;
    kept.local = local;
    kept.toCanvas = toCanvas;
    held.Keep(kept);
}

// The local rectangle of o and its local-to-canvas matrix, worked out from
// the outermost canvas down (or from the screen when no canvas is above).
void Resolve(const GameObject* o, Rect& local, glm::mat3& toCanvas) {
    if (HeldLayouts& held = Held(); held.holders > 0 && o != nullptr) {
        bool canvasAbove = false;
        ResolveHeld(held, o, local, toCanvas, canvasAbove);
        return;
    }
    constexpr int kMaxDepth = 64;
    const GameObject* chain[kMaxDepth];
    int depth = 0;
    int root = -1;
    const Canvas* rootCanvas = nullptr;
    for (const GameObject* p = o; p != nullptr && depth < kMaxDepth; p = p->Parent()) {
        if (const Canvas* c = p->GetComponent<Canvas>()) {
            root = depth;
            rootCanvas = c;
        }
        chain[depth++] = p;
    }
    int first = depth - 1;
    if (rootCanvas != nullptr) {
        CanvasFrame(chain[root], rootCanvas, local, toCanvas);
        first = root - 1;
    } else {
        local = {0.0f, 0.0f, static_cast<float>(Screen::Width()),
                 static_cast<float>(Screen::Height())};
        toCanvas = glm::mat3(1.0f);
    }
    for (int i = first; i >= 0; --i) {
        Descend(chain[i], local, toCanvas);
    }
}

float ScaleOf(const RectTransform* rt) {
    const Canvas* c = rt->RootCanvas();
    return c != nullptr && c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay
               ? c->ScaleFactor()
               : 1.0f;
}

}  // namespace

RectTransform::HeldLayout::HeldLayout() {
    HeldLayouts& held = Held();
    if (held.holders++ == 0) {
        held.pass++;
        held.used = 0;
        if (held.pass == 0) {
            // After 2^32 passes the stamps come round: every slot starts empty again.
            std::fill(held.slots.begin(), held.slots.end(), HeldLayouts::Slot{});
            held.pass = 1;
        }
    }
}

RectTransform::HeldLayout::~HeldLayout() { Held().holders--; }

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (RectTransform* rt = object->GetComponent<RectTransform>()) {
        return rt;
    }
    return object->AddComponent<RectTransform>();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(-(left + right), -(bottom + top));
    // The reference point of stretched anchors is the pivot's place in the
    // parent, so the insets move it by their pivot-weighted difference.
    anchoredPosition = glm::vec2(left * (1.0f - pivot.x) - right * pivot.x,
                                 bottom * (1.0f - pivot.y) - top * pivot.y);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::LocalRect() const {
    Rect local;
    glm::mat3 m;
    Resolve(Owner(), local, m);
    return local;
}

glm::mat3 RectTransform::LocalToCanvas() const {
    Rect local;
    glm::mat3 m;
    Resolve(Owner(), local, m);
    return m;
}

Rect RectTransform::CanvasRect() const {
    Rect local;
    glm::mat3 m;
    Resolve(Owner(), local, m);
    const glm::vec2 corners[4] = {
        local.Min(), {local.XMin(), local.YMax()}, local.Max(), {local.XMax(), local.YMin()}};
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec2& c : corners) {
        const glm::vec2 p = glm::vec2(m * glm::vec3(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const float s = ScaleOf(this);
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::ScreenCorners(glm::vec2 out[4]) const {
    Rect local;
    glm::mat3 m;
    Resolve(Owner(), local, m);
    const float s = ScaleOf(this);
    const glm::vec2 corners[4] = {
        local.Min(), {local.XMin(), local.YMax()}, local.Max(), {local.XMax(), local.YMin()}};
    for (int i = 0; i < 4; ++i) {
        out[i] = glm::vec2(m * glm::vec3(corners[i], 1.0f)) * s;
    }
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    Rect local;
    glm::mat3 m;
    Resolve(Owner(), local, m);
    const float s = ScaleOf(this);
    if (std::fabs(glm::determinant(m)) < 1e-12f || s <= 0.0f) {
        return glm::vec2(std::numeric_limits<float>::quiet_NaN());
    }
    return glm::vec2(glm::inverse(m) * glm::vec3(screen / s, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    return LocalRect().Contains(ScreenToLocal(screen));
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* o = Owner(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            found = c;
        }
    }
    return found;
}

RectTransform* RectTransform::ParentRect() const {
    return Owner()->Parent() != nullptr ? Owner()->Parent()->GetComponent<RectTransform>()
                                        : nullptr;
}

}  // namespace arena
