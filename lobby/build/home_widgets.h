#pragma once

#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/a_button.h"
#include "lobby/build/build_home_controller.h"

// Small helpers the home pages share for the widgets their templates hold.
namespace Orvane::home_widgets {

inline BuildHomeController& Homes() {
    return BuildHomeController::instance();
}

inline void SetText(eng::ui::Text* text, int languageId) {
    if (text != nullptr) text->SetText(LanguageManager::GetLanguageTxt(languageId));
}

template <typename T>
void Show(T* c, bool on) {
    if (c != nullptr) c->GetGameObject()->SetActive(on);
}

inline void Show(eng::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

// The first text at or below `path` under root, inactive ones included.
inline eng::ui::Text* TextAt(const eng::GameObject* root, std::string_view path) {
    eng::GameObject* o = root->FindChild(path);
    return o ? o->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
}

inline AButton* ButtonAt(const eng::GameObject* root, std::string_view path) {
    eng::GameObject* o = root->FindChild(path);
    return o ? o->GetComponent<AButton>() : nullptr;
}

}  // namespace Orvane::home_widgets
