#include <cstdio>
#include <cstdlib>
#include <utility>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/DesktopApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "DesktopWindowFixture.h"

namespace arena {
namespace {

// The desktop front end on the offscreen video driver with one name field on a screen canvas.
class DesktopKeyboard : public test::DesktopWindowFixture {
protected:
    void SetUp() override {
        runtime.AddSystem(std::make_unique<InputSystem>());
        runtime.AddSystem(std::make_unique<EventSystem>());
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* object = GameObject::Create("Name", canvas);
        RectTransform::Ensure(object)->Place({0.5f, 0.5f}, glm::vec2(0.0f), {400.0f, 100.0f});
        field = object->AddComponent<InputField>();
        field->textComponent = GameObject::Create("Text", object)->AddComponent<Text>();
        field->SetText("Mika");
        OpenWindow();
    }
    static void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", text);
        SDL_PushEvent(&e);
    }

    InputField* field = nullptr;
};

// A focused field takes the typed text and the editing keys; Escape ends the edit, not the screen.
TEST_F(DesktopKeyboard, TypingEditsTheFocusedFieldAndEscapeEndsTheEdit) {
    field->ActivateInputField();
    ASSERT_TRUE(app->Step());
    EXPECT_TRUE(SDL_IsTextInputActive());
    PushKey(SDLK_BACKSPACE);
    PushText("o");
    PushKey(SDLK_LEFT);  // edits: moves the caret instead of swiping
    PushText("\xc3\xa9");  // e acute, two bytes of UTF-8
    app->Step();
    EXPECT_EQ(field->GetText(), "Mik\xc3\xa9o");
    PushKey(SDLK_ESCAPE);
    app->Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(backPresses, 0);
    app->Step();
    EXPECT_FALSE(SDL_IsTextInputActive());

    PushText("x");  // nothing is edited any more
    PushKey(SDLK_ESCAPE);
    app->Step();
    EXPECT_EQ(field->GetText(), "Mik\xc3\xa9o");
    EXPECT_EQ(backPresses, 1);
}

// Whatever shape the window is pulled into, frames go on at that size.
TEST_F(DesktopKeyboard, ExtremeWindowShapesKeepDrawing) {
    for (const auto& [w, h] : {std::pair{1600, 40}, std::pair{24, 1400}, std::pair{1, 1}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        SDL_SetWindowSize(window, w, h);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&e);
        ASSERT_TRUE(app->Step());
        ASSERT_TRUE(app->Step());
        EXPECT_GT(Screen::Width(), 0);
        EXPECT_GT(Screen::Height(), 0);
        EXPECT_TRUE(app->Renderer()->LastFrame().gpu);
    }
}

}  // namespace
}  // namespace arena
