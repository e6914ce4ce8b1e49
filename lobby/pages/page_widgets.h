#pragma once

#include <string_view>

#include "engine/scene/game_object.h"
#include "framework/widgets/a_button.h"

// Looking up the widgets the small lobby features' templates hold.
namespace Orvane::page_widgets {

inline AButton* ButtonAt(const eng::GameObject* root, std::string_view path) {
    eng::GameObject* o = root->FindChild(path);
    return o ? o->GetComponent<AButton>() : nullptr;
}

inline void Show(eng::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

}  // namespace Orvane::page_widgets
