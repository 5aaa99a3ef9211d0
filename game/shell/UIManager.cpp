/*
 * Keeps two parallel tables, screens and their scalers, and turns a screen id into an index into
 * both. Awake fills them from the child objects, and the static methods work on whatever registry
 * is current, so before Awake or after OnDestroy they find no screens.
 */
#include "game/shell/UIManager.h"

#include <algorithm>
#include <string>

#include "game/shell/UIAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace arena {

void UIManager::Awake() {
    Screens& tables = Tables::Take(this);
    Owner()->GetComponentsInChildren(tables.anim, true);
    // Sized up front so that a screen without a scaler keeps a null entry and later indexes still
    // match.
    tables.scale.assign(tables.anim.size(), nullptr);
    for (size_t i = 0; i < tables.anim.size(); ++i) {
        tables.scale[i] = tables.anim[i]->Owner()->GetComponent<CanvasScaler>();
    }
}

void UIManager::OnDestroy() {
    // The screens go with this object; tables pointing at them must not outlive it.
    Tables::Release(this);
}

UIAnimation* UIManager::Screen(id screen) {
    const std::vector<UIAnimation*>& screens = uiAnim();
    const auto index = static_cast<int32_t>(screen);
    // The range check comes first, so the null test never reads past the table; an empty table
    // fails it for every id.
    if (index < 0 || index >= static_cast<int32_t>(screens.size()) ||
        screens[static_cast<size_t>(index)] == nullptr) {
        Log::Line("SCREEN " + std::to_string(index) + " is not in the registry");
        return nullptr;
    }
    return screens[static_cast<size_t>(index)];
}

void UIManager::ShowUI(id screen) {
    if (UIAnimation* ui = Screen(screen)) {
        ui->ShowUI();
    }
}

void UIManager::HideUI(id screen) {
    if (UIAnimation* ui = Screen(screen)) {
        ui->HideUI();
    }
}

void UIManager::SetScreen(bool isTab) {
    for (CanvasScaler* scaler : uiScale()) {
        if (scaler != nullptr) {
            scaler->matchWidthOrHeight = isTab ? 1.0f : 0.0f;
        }
    }
}

void UIManager::ShownScreens(std::vector<id>& out) {
    out.clear();
    const std::vector<UIAnimation*>& screens = uiAnim();
    for (size_t i = 0; i < screens.size(); ++i) {
        if (screens[i] != nullptr && screens[i]->IsShown()) {
            out.push_back(static_cast<id>(i));
        }
    }
    auto order = [&screens](id screen) {
        const Canvas* canvas = screens[static_cast<size_t>(screen)]->Owner()->GetComponent<Canvas>();
        return canvas != nullptr ? canvas->sortingOrder : 0;
    };
    // Screens without a canvas count as order 0, and ties stay in id order. Shown screens 0, 3 and
    // 7 with orders 0, 10 and 0 come out as 3, 0, 7.
    std::stable_sort(out.begin(), out.end(), [&](id a, id b) { return order(a) > order(b); });
}

}  // namespace arena
