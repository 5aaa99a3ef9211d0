#include "platform/ui/RectTransform.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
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

// The local rectangle of o and its local-to-canvas matrix, worked out from
// the outermost canvas down (or from the screen when no canvas is above).
void Resolve(const GameObject* o, Rect& local, glm::mat3& toCanvas) {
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
