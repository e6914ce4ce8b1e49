#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/teardown.h"
#include "engine/input/inject.h"
#include "engine/loop/loop.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace eng::ui::testing {

// A fresh world with a 1080 x 1920 screen, an overlay canvas scaled to it (design
// units are pixels, the canvas centre is at 540, 960) and an event system.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        teardown::RunAll();
        loop::Reset();
        SetScreenSize({1080, 1920});
        RegisterComponents();
        canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        canvasObject->AddComponent<GraphicRaycaster>();
        eventSystem = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        UpdateCanvases();
    }
    void TearDown() override {
        teardown::RunAll();
        loop::Reset();
    }

    static RectTransform* MakeRect(GameObject* parent, const std::string& name, glm::vec2 pos = {0, 0},
                                   glm::vec2 size = {100, 100}) {
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = AsRect(go->GetTransform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static Image* MakeImage(GameObject* parent, const std::string& name, glm::vec2 pos = {0, 0},
                            glm::vec2 size = {100, 100}) {
        return MakeRect(parent, name, pos, size)->GetGameObject()->AddComponent<Image>();
    }
    // Screen point of a design-space offset from the canvas centre.
    static glm::vec2 Screen(glm::vec2 offset) { return glm::vec2(540, 960) + offset; }

    static void Frame() { loop::Step(1.0f / 60.0f); }
    static void Tap(glm::vec2 screen, int finger = 0) {
        input::InjectTouchBegin(finger, screen);
        input::InjectTouchEnd(finger, screen);
        Frame();
        Frame();
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};

}  // namespace eng::ui::testing
