// A template file (a page, a level model, a home) as the game loads it: parsed, built
// into objects with the UI and animation classes registered, laid out and stepped for a
// few frames, then thrown away with the rest of the world.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/registration.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"
#include "engine/ui/screen.h"

namespace {

// The world a page is built into: a screen and a canvas for it to sit under.
eng::GameObject* FreshWorld() {
    eng::teardown::RunAll();
    eng::loop::Reset();
    eng::ui::SetScreenSize({1080, 1920});
    eng::ui::RegisterComponents();
    eng::anim::RegisterComponents();  // after ui: clips drive UI graphics
    // no font files: every glyph is as wide as the next
    eng::ui::fonts::SetDefault(std::make_shared<eng::ui::FixedAdvanceFont>(10.0f));
    eng::GameObject* canvas = eng::GameObject::CreateWith<eng::ui::RectTransform>("Canvas");
    canvas->AddComponent<eng::ui::Canvas>();
    canvas->AddComponent<eng::ui::CanvasScaler>();
    return canvas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::shared_ptr<eng::tmpl::Template> parsed = eng::tmpl::Template::Parse(text, &error);
    if (!parsed) return 0;
    eng::GameObject* canvas = FreshWorld();
    parsed->InstantiateAll(canvas, &error);
    parsed->InstantiateAll(nullptr, &error);
    // a long frame too, so clips, skeletons and particle cycles reach their ends
    for (const float dt : {1.0f / 60.0f, 1.0f / 60.0f, 0.5f}) eng::loop::Step(dt);
    eng::teardown::RunAll();
    eng::loop::Reset();
    return 0;
}
