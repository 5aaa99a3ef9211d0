/*
 * Edits one line of text as a list of UTF-8 code points. Inserting and deleting split the stored
 * string, change the list at the caret and give the joined result to Set, the one place that
 * writes text_, applies the limit, refreshes the label and notifies. The caret is an index into
 * that list, and callers settle it after Set returns. Those edits need the focus, which is kept in
 * step with the EventSystem.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

// Splits UTF-8 into code points (each kept as its bytes). Returns false when
// some bytes were not valid UTF-8; those are dropped.
bool SplitUtf8(std::string_view s, std::vector<std::string>& out) {
    bool valid = true;
    size_t i = 0;
    while (i < s.size()) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
        // comparisons.
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
        // The length test comes first, so the loop below cannot read past the end of a cut-off
        // sequence.
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        }
        if (ok && len == 2 && b < 0xC2) {
            ok = false;  // overlong
        }
        if (!ok) {
            valid = false;
            // Skips one byte only, so good text after a bad byte survives: in C3 41 the C3 is
            // dropped and the 41 is kept as "A".
            ++i;
            continue;
        }
        out.emplace_back(s.substr(i, len));
        i += len;
    }
    return valid;
}

// Tab and newline fall in this range, which keeps typed text on one line.
bool IsControl(const std::string& cp) {
    return cp.size() == 1 && (static_cast<unsigned char>(cp[0]) < 0x20 || cp[0] == 0x7F);
}

std::string Join(const std::vector<std::string>& cps) {
    std::string s;
    for (const auto& cp : cps) {
        s += cp;
    }
    return s;
}

}  // namespace

int InputField::Length() const {
    std::vector<std::string> cps;
    SplitUtf8(text_, cps);
    return static_cast<int>(cps.size());
}

void InputField::SetText(std::string_view text) {
    Set(std::string(text), true);
    // Measured after Set, since a listener may have changed the text again.
    caret_ = Length();
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Set(std::string(text), false);
    caret_ = Length();
}

void InputField::Set(std::string text, bool notify) {
    std::vector<std::string> cps;
    if (!SplitUtf8(text, cps)) {
        Log::Line("INPUT text with bad UTF-8 bytes; they were dropped");
    }
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) {
        cps.resize(static_cast<size_t>(characterLimit));
    }
    std::string clean = Join(cps);
    caret_ = std::min(caret_, static_cast<int>(cps.size()));
    if (clean == text_) {
        // The label may have been assigned or altered since the last change, so it is refreshed
        // even when the text is the same.
        UpdateLabel();
        return;
    }
    text_ = std::move(clean);
    UpdateLabel();
    if (notify) {
        // Comes last, so listeners find the text and the label already up to date.
        onValueChanged.Invoke(text_);
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) {
        return;
    }
    // Set before calling the event system, whose SetFocus would otherwise activate this field
    // again. A refusal above leaves it false, which is how SetFocus notices.
    focused_ = true;
    caret_ = Length();
    if (EventSystem* es = EventSystem::Current();
        es != nullptr && es->FocusedInputField() != this) {
        es->SetFocus(this);
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared first, so the SetFocus call below finds the field already ended and onEndEdit runs
    // once.
    focused_ = false;
    if (EventSystem* es = EventSystem::Current();
        es != nullptr && es->FocusedInputField() == this) {
        es->SetFocus(nullptr);
    }
    onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8) {
    if (!focused_) {
        return;
    }
    std::vector<std::string> typed;
    bool clean = SplitUtf8(utf8, typed);
    const size_t before = typed.size();
    typed.erase(std::remove_if(typed.begin(), typed.end(), IsControl), typed.end());
    clean = clean && typed.size() == before;
    if (!clean) {
        Log::Line("INPUT typed text held control characters or bad UTF-8; they were dropped");
    }
    std::vector<std::string> cps;
    SplitUtf8(text_, cps);
    size_t room = typed.size();
    if (characterLimit > 0) {
        // With a limit of 5, "abc", the caret at 1 and "xyz" typed, there is room for 2: the text
        // becomes "axybc" and the caret 3. The inner max matters when the limit was lowered below
        // the present length, as a negative value would turn into a huge size_t.
        room = std::min(
            room, static_cast<size_t>(std::max(0, characterLimit - static_cast<int>(cps.size()))));
    }
    if (room == 0) {
        return;
    }
    const auto at = cps.begin() + std::clamp(caret_, 0, static_cast<int>(cps.size()));
    cps.insert(at, typed.begin(), typed.begin() + static_cast<long>(room));
    const int caret = caret_ + static_cast<int>(room);
    Set(Join(cps), true);
    caret_ = caret;
}

void InputField::Backspace() {
    if (!focused_ || caret_ <= 0) {
        return;
    }
    std::vector<std::string> cps;
    SplitUtf8(text_, cps);
    // The caret sits after the character to remove: in "abc" at 2, index 1 goes, leaving "ac" with
    // the caret at 1.
    const int caret = std::min(caret_, static_cast<int>(cps.size())) - 1;
    cps.erase(cps.begin() + caret);
    Set(Join(cps), true);
    caret_ = caret;
}

void InputField::DeleteForward() {
    std::vector<std::string> cps;
    SplitUtf8(text_, cps);
    if (!focused_ || caret_ >= static_cast<int>(cps.size())) {
        return;
    }
    // The caret stays put, as the text after it moves back: "abc" at 1 becomes "ac", still at 1.
    const int caret = caret_;
    cps.erase(cps.begin() + caret);
    Set(Join(cps), true);
    caret_ = caret;
}

void InputField::MoveCaret(int characters) {
    SetCaretPosition(caret_ + characters);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, Length());
}

void InputField::Awake() {
    Selectable::Awake();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends the edit as the field goes away, so onEndEdit also runs when a focused field is
    // disabled.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // Does nothing if the field is already focused, so touching it again leaves the caret where it
    // was.
    ActivateInputField();
}

void InputField::UpdateLabel() {
    if (textComponent != nullptr) {
        // What a player typed is shown as typed, never read as markup.
        textComponent->SetRichText(false);
        textComponent->SetText(text_);
    }
    if (placeholder != nullptr) {
        // Hidden through the tint's alpha, which multiplies the colour when drawn, so the
        // placeholder's own colour is kept.
        placeholder->tint.a = text_.empty() ? 1.0f : 0.0f;
    }
}

}  // namespace arena
