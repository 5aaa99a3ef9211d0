#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class Graphic;
class Text;

// A one-line text entry. A touch focuses it; while focused the front end
// feeds typed text and editing keys through the calls below (see
// EventSystem::FocusedInputField). The label shows the text exactly as typed
// (no markup); the placeholder shows while the text is empty. Lengths and
// the caret count characters (UTF-8 code points), not bytes.
class InputField : public Selectable {
public:
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0;  // 0 means no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Sets the text (cut to the limit); onValueChanged runs when it changes. The caret goes to the
    // end.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool IsFocused() const { return focused_; }
    // Starts editing (the caret goes to the end); the event system tracks the focus.
    void ActivateInputField();
    // Stops editing; onEndEdit runs with the text.
    void DeactivateInputField();

    // --- Editing while focused (the front end's keyboard) -------------------
    // Inserts typed text at the caret; control characters and bad UTF-8 are
    // dropped (with one log line), and nothing beyond the limit is taken.
    void InsertText(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    void MoveCaret(int characters);
    // Enter: stops editing.
    void Submit() { DeactivateInputField(); }
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    int Length() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;

private:
    void Set(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace arena
