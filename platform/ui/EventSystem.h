#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/ui/PointerHandler.h"

namespace arena {

class Component;
class Canvas;
class Graphic;
class InputField;

// Routes the frame's touches to the widgets: hit-tests the graphics of the
// screen canvases in drawing order (the last drawn, on top, is hit first),
// presses, clicks, drags, and keeps the input focus. Add it to the runtime
// after the InputSystem. The runtime owns it; Current() finds it among the
// current runtime's systems.
class EventSystem : public EngineSystem {
public:
    EventSystem();
    // The current runtime's event system, or null.
    static EventSystem* Current();

    // Pixels a finger travels before a press turns into a drag.
    float dragThreshold = 10.0f;

    // The top graphic under a screen pixel, or null.
    Graphic* RaycastTop(glm::vec2 screen) const;
    // Every graphic under a screen pixel, top first.
    void RaycastAll(glm::vec2 screen, std::vector<Graphic*>& out) const;
    // True when the finger went down on a raycast target (the game may then ignore it).
    bool IsPointerOverUi(int fingerId) const;

    // The input field being edited, or null; the front end sends typed text to it.
    InputField* FocusedInputField() const { return focused_; }
    // True while an input field is focused (the front end opens its text entry).
    bool WantsTextInput() const { return focused_ != nullptr; }
    // Moves the focus (null clears it); the old field ends its edit.
    void SetFocus(InputField* field);

    void OnFrameBegin() override;
    void OnObjectDestroyed(GameObject* object) override;

private:
    struct Pointer {
        int fingerId = 0;
        glm::vec2 pressPosition{0.0f};
        bool overUi = false;
        bool dragging = false;
        bool inside = false;
        Component* press = nullptr;  // the handler that took the press
        Component* drag = nullptr;   // the handler that drags
        bool seen = false;
    };
    Pointer* Find(int fingerId);
    void Began(Pointer& p, const PointerEvent& e);
    void Moved(Pointer& p, PointerEvent& e);
    void Finished(Pointer& p, PointerEvent& e, bool canceled);
    Component* HandlerAt(glm::vec2 screen, unsigned capability, bool* overUi) const;
    static Component* HandlerAbove(Graphic* graphic, unsigned capability);
    static bool Alive(Component* c);

    std::vector<Pointer> pointers_;
    InputField* focused_ = nullptr;
    mutable std::vector<Graphic*> scratch_;
    mutable std::vector<Canvas*> rootsScratch_;
    static constexpr size_t kReservedPointers = 10;
    static constexpr size_t kReservedCanvases = 32;
    static constexpr size_t kReservedGraphics = 1024;
};

}  // namespace arena
