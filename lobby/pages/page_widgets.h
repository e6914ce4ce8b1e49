#pragma once

#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "framework/widgets/a_button.h"

// Looking up the widgets the small lobby features' templates hold.
namespace Orvane::page_widgets {

inline AButton* ButtonAt(const eng::GameObject* root, std::string_view path) {
    eng::GameObject* o = root->FindChild(path);
    return o ? o->GetComponent<AButton>() : nullptr;
}

// The first text at or below `path` under root, inactive ones included.
inline eng::ui::Text* TextAt(const eng::GameObject* root, std::string_view path) {
    eng::GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
}

inline void Show(eng::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

}  // namespace Orvane::page_widgets
