/*
 * Turns the frame's touches into calls on widgets. OnFrameBegin matches touches by finger id to
 * Pointer records that live from press to lift, and passes them to Began, Moved or Finished. Began
 * chooses the press and drag handlers once, by climbing from the topmost graphic hit; the later
 * steps keep to those two wherever the finger goes. Focus is recorded both here and in the input
 * field, so SetFocus and the field's activate and deactivate calls reach each other and depend on
 * flags being set first.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"

namespace arena {
namespace {

// Null when the component is not a PointerHandler. The two classes are unrelated bases, so it
// takes a dynamic cast to cross from one to the other.
PointerHandler* AsHandler(Component* c) {
    return dynamic_cast<PointerHandler*>(c);
}

}  // namespace

// The first touch of a match looks up what lies under the finger; the room for that
// is taken here so it does not allocate in play.
EventSystem::EventSystem() {
    pointers_.reserve(kReservedPointers);
    scratch_.reserve(kReservedGraphics);
    rootsScratch_.reserve(kReservedCanvases);
}

EventSystem* EventSystem::Current() { return Runtime::CurrentSystem<EventSystem>(); }

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<Graphic*>& out) const {
    out.clear();
    Canvas::CollectDrawOrder(scratch_, rootsScratch_);
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        if ((*it)->Raycast(screen)) {
            out.push_back(*it);
        }
    }
}

// The first hit ends the search even when nothing handles it: HandlerAbove climbs only through
// parents, so a plain raycast target blocks widgets drawn beneath it.
Graphic* EventSystem::RaycastTop(glm::vec2 screen) const {
    Canvas::CollectDrawOrder(scratch_, rootsScratch_);
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        if ((*it)->Raycast(screen)) {
            return *it;
        }
    }
    return nullptr;
}

// Answers from the hit test made at touch down, so sliding on or off a widget changes nothing.
// Once the finger's end is processed its record is gone and this returns false.
bool EventSystem::IsPointerOverUi(int fingerId) const {
    for (const Pointer& p : pointers_) {
        if (p.fingerId == fingerId) {
            return p.overUi;
        }
    }
    return false;
}

void EventSystem::SetFocus(InputField* field) {
    if (focused_ == field) {
        return;
    }
    // The new value is stored before either field is called. A field calls back only if
    // FocusedInputField() does not yet match its own state, so this order ends the recursion. When
    // ActivateInputField calls in first, the field is already focused and only the old one is left
    // to end.
    InputField* old = focused_;
    focused_ = field;
    if (old != nullptr && old->IsFocused()) {
        old->DeactivateInputField();
    }
    if (field != nullptr && !field->IsFocused()) {
        field->ActivateInputField();
        if (!field->IsFocused()) {
            focused_ = nullptr;  // it refused (not interactable)
        }
    }
}

bool EventSystem::Alive(Component* c) {
    return c != nullptr && c->IsActiveAndEnabled();
}

// The nearest match wins. A disabled handler, or one without the wanted capability, is passed over
// and the climb goes on, so a button inside a scroll view takes the press while the view takes the
// drag.
Component* EventSystem::HandlerAbove(Graphic* graphic, unsigned capability) {
    for (GameObject* o = graphic != nullptr ? graphic->Owner() : nullptr; o != nullptr;
         o = o->Parent()) {
        for (int i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            PointerHandler* h = AsHandler(c);
            if (h != nullptr && (h->PointerCapabilities() & capability) != 0 &&
                c->IsActiveAndEnabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

Component* EventSystem::HandlerAt(glm::vec2 screen, unsigned capability, bool* overUi) const {
    Graphic* top = RaycastTop(screen);
    if (overUi != nullptr) {
        *overUi = top != nullptr;
    }
    return HandlerAbove(top, capability);
}

EventSystem::Pointer* EventSystem::Find(int fingerId) {
    for (Pointer& p : pointers_) {
        if (p.fingerId == fingerId) {
            return &p;
        }
    }
    return nullptr;
}

// Finished records are marked with finger id -1 and erased only at the end, so no record is
// removed while the loops or the callbacks are still using the list.
void EventSystem::OnFrameBegin() {
    for (Pointer& p : pointers_) {
        p.seen = false;
    }
    for (const Touch& t : Input::Touches()) {
        PointerEvent e;
        e.fingerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        Pointer* p = Find(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            if (p != nullptr) {
                Finished(*p, e, true);  // a stale press of a reused finger id
                // Hides the old record from Find, so later touches with this id reach the fresh
                // one.
                p->fingerId = -1;
            }
            Pointer fresh;
            fresh.fingerId = t.fingerId;
            fresh.pressPosition = t.position;
            fresh.seen = true;
            // Stored before Began runs, so OnObjectDestroyed can clear its handlers if a callback
            // destroys their object.
            pointers_.push_back(fresh);
            e.pressPosition = t.position;
            Began(pointers_.back(), e);
            continue;
        }
        if (p == nullptr) {
            continue;  // a finger that went down before this system existed
        }
        p->seen = true;
        e.pressPosition = p->pressPosition;
        if (t.phase == TouchPhase::Moved) {
            Moved(*p, e);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Finished(*p, e, t.phase == TouchPhase::Canceled);
            p->fingerId = -1;
        }
    }
    // A finger that vanished from the touches without an end is let go without a click.
    for (Pointer& p : pointers_) {
        // The id test skips records already finished above, such as a stale press, which was not
        // marked seen.
        if (!p.seen && p.fingerId >= 0) {
            PointerEvent e;
            e.fingerId = p.fingerId;
            e.pressPosition = p.pressPosition;
            e.position = p.pressPosition;
            Finished(p, e, true);
            p.fingerId = -1;
        }
    }
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return p.fingerId < 0; }),
                    pointers_.end());
}

void EventSystem::Began(Pointer& p, const PointerEvent& e) {
    Graphic* top = RaycastTop(e.position);
    p.overUi = top != nullptr;
    p.press = HandlerAbove(top, PointerHandler::kPress);
    p.drag = HandlerAbove(top, PointerHandler::kDrag);
    // A touch anywhere but on the field being edited ends its edit.
    if (focused_ != nullptr && p.press != focused_) {
        // Runs onEndEdit before the new widget hears of its press. A listener that destroys that
        // widget's object can clear p.press through OnObjectDestroyed, hence the null test below.
        SetFocus(nullptr);
    }
    if (p.press != nullptr) {
        p.inside = true;
        AsHandler(p.press)->OnPointerDown(e);
    }
    if (Alive(p.drag) && AsHandler(p.drag)->DragsImmediately()) {
        p.dragging = true;
        PointerEvent d = e;
        d.dragging = true;
        AsHandler(p.drag)->OnBeginDrag(d);
    }
}

void EventSystem::Moved(Pointer& p, PointerEvent& e) {
    // Distance is taken straight from the press point, not summed along the path. With a threshold
    // of 10, a press at (100, 100) that reaches (106, 108) is exactly 10 pixels away and starts
    // the drag.
    if (!p.dragging && Alive(p.drag) &&
        glm::length(e.position - p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        e.dragging = true;
        // The drag takes the finger over from a press of another widget: no click follows.
        if (p.press != nullptr && p.press != p.drag) {
            if (Alive(p.press)) {
                AsHandler(p.press)->OnPointerUp(e);
            }
            p.press = nullptr;
        }
        AsHandler(p.drag)->OnBeginDrag(e);
    }
    e.dragging = p.dragging;
    // Also runs in the frame the drag starts, so OnBeginDrag is followed at once by OnDrag.
    if (p.dragging && Alive(p.drag)) {
        AsHandler(p.drag)->OnDrag(e);
    }
    if (Alive(p.press)) {
        // Another press handler lying on top counts as outside, even within the widget's own
        // rectangle.
        const bool inside = HandlerAt(e.position, PointerHandler::kPress, nullptr) == p.press;
        if (inside != p.inside) {
            p.inside = inside;
            AsHandler(p.press)->OnPointerInside(inside);
        }
    }
}

// The drag ends first, then the press, then comes the click. A handler that both presses and drags
// keeps its press, so lifting over it still clicks; a press given up in Moved is null here and
// gets nothing more.
void EventSystem::Finished(Pointer& p, PointerEvent& e, bool canceled) {
    e.dragging = p.dragging;
    if (p.dragging && Alive(p.drag)) {
        AsHandler(p.drag)->OnEndDrag(e);
    }
    if (Alive(p.press)) {
        PointerHandler* h = AsHandler(p.press);
        h->OnPointerUp(e);
        if (!canceled && HandlerAt(e.position, PointerHandler::kPress, nullptr) == p.press) {
            h->OnPointerClick(e);
        }
    }
    p.press = nullptr;
    p.drag = nullptr;
    p.dragging = false;
}

// Drops raw pointers into the dying object, since Alive can only test a component that still
// exists. The components must still be readable when this is called. Focus is cleared without
// ending the edit, so onEndEdit does not run from here.
void EventSystem::OnObjectDestroyed(GameObject* object) {
    for (Pointer& p : pointers_) {
        if (p.press != nullptr && p.press->Owner() == object) {
            p.press = nullptr;
        }
        if (p.drag != nullptr && p.drag->Owner() == object) {
            p.drag = nullptr;
        }
    }
    if (focused_ != nullptr && focused_->Owner() == object) {
        focused_ = nullptr;
    }
}

}  // namespace arena
