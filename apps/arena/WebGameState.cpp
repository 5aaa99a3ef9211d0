// What the browser build's tests read of the game itself (not of its pixels): the screens
// shown with their live buttons and text fields, whether a field is being edited, the human's
// steering and place, the profile.
#include <cstddef>
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "game/arena/PlayerMove.h"
#include "game/shell/GameData.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace {

// The widgets of type T a finger can use, with their centres in page coordinates (canvas pixels
// from the top-left).
template <typename T>
nlohmann::json Live(arena::GameObject* screen) {
    // Starts as an explicit array so that a screen with no usable widget gives [] rather than
    // null.
    nlohmann::json widgets = nlohmann::json::array();
    for (T* widget : screen->GetComponentsInChildren<T>()) {
        if (widget->IsInteractable() && widget->Owner()->ActiveInHierarchy()) {
            const arena::Rect r = arena::RectTransform::Ensure(widget->Owner())->ScreenRect();
            // ScreenRect counts y up from the bottom while the page counts down from the top,
            // hence the flip: on a screen 720 high, a centre at y 700 is reported as 20.
            widgets.push_back({{"name", widget->Owner()->Name()},
                               {"x", r.Center().x},
                               {"y", static_cast<float>(arena::Screen::Height()) - r.Center().y}});
        }
    }
    return widgets;
}

nlohmann::json Screens() {
    nlohmann::json screens = nlohmann::json::array();
    const std::vector<arena::UIAnimation*>& registry = arena::UIManager::uiAnim();
    // The id is the slot in the registry, not the place in the output: with only slots 0 and 3
    // shown, the ids are 0 and 3. Empty and hidden slots are skipped without renumbering the rest.
    for (std::size_t index = 0; index < registry.size(); ++index) {
        arena::UIAnimation* screen = registry[index];
        if (screen == nullptr || !screen->IsShown()) {
            continue;
        }
        screens.push_back({{"id", index},
                           {"buttons", Live<arena::Button>(screen->Owner())},
                           {"fields", Live<arena::InputField>(screen->Owner())}});
    }
    return screens;
}

nlohmann::json Human() {
    const arena::PlayersManager* roster = arena::PlayersManager::Instance();
    // Slot 0 is taken as the human. With no roster, an empty one or an empty slot, the state
    // carries "human": null, so a reader must check for that before using its fields.
    if (roster == nullptr || roster->playerMoves.empty() || roster->playerMoves[0] == nullptr) {
        return nullptr;
    }
    const arena::PlayerMove* body = roster->playerMoves[0];
    const glm::vec3 at = body->ThisTransform()->Position();
    return {{"input", {body->Input().x, body->Input().y}},
            {"heading", {body->Heading().x, body->Heading().y}},
            {"position", {at.x, at.y, at.z}},
            {"falling", body->isFall}};
}

}  // namespace

// Gathers everything afresh on each call and returns it as JSON text. The static string owns the
// characters, so the pointer outlives the call but holds only until the next one, which overwrites
// the text; the caller copies it and must not free it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arena_web_state() {
    static std::string text;
    nlohmann::json state;
    state["screens"] = Screens();
    state["human"] = Human();
    const arena::IngameInfo* clock = arena::IngameInfo::Instance();
    const arena::EventSystem* events = arena::EventSystem::Current();
    state["editing"] = events != nullptr && events->FocusedInputField() != nullptr;
    // -1 stands for no running clock: either there is no IngameInfo or it is disabled.
    state["clock"] = clock != nullptr && clock->Enabled() ? clock->timeLeft : -1;
    const arena::GameData* profile = arena::GameData::data();
    // Both branches are spelled as json because the conditional needs one common type.
    state["profile"] = profile == nullptr ? nlohmann::json(nullptr)
                                          : nlohmann::json{{"name", profile->player_name}, {"rank", profile->rank}};
    text = state.dump();
    return text.c_str();
}
