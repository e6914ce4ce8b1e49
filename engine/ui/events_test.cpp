#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

// Records the pointer events it receives, by object name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    glm::vec2 lastDelta{0.0f};

private:
    void Add(const char* what) { log_->push_back(GetGameObject()->Name() + ":" + what); }
    std::vector<std::string>* log_;
};

class EventsTest : public UiTest {
protected:
    std::string TopAt(glm::vec2 offset) {
        std::vector<RaycastResult> hits;
        eventSystem->RaycastAll(Screen(offset), hits);
        return hits.empty() ? std::string("-") : hits.front().gameObject->Name();
    }
    std::vector<std::string> log;
};

TEST_F(EventsTest, TopmostHitFollowsSortingOrderThenHierarchy) {
    MakeImage(canvasObject, "Back");
    MakeImage(canvasObject, "Front");
    EXPECT_EQ(TopAt({0, 0}), "Front");

    // a page canvas sorting above pulls its whole subtree over later siblings
    auto* page = MakeRect(canvasObject, "PageRoot", {0, 0}, {400, 400})->GetGameObject();
    page->SetActive(false);
    auto* pageCanvas = page->AddComponent<Canvas>();
    pageCanvas->SetOverrideSorting(true);
    pageCanvas->SetSortingOrder(440);
    MakeImage(page, "OnPage");
    page->SetActive(true);
    MakeImage(canvasObject, "Later");
    // no raycaster yet: the page is seen but its graphics answer for the root canvas
    EXPECT_EQ(TopAt({0, 0}), "OnPage");
    page->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(TopAt({0, 0}), "OnPage");

    // a second page below in sorting order loses even though it comes later
    auto* low = MakeRect(canvasObject, "LowPage", {0, 0}, {400, 400})->GetGameObject();
    auto* lowCanvas = low->AddComponent<Canvas>();
    lowCanvas->SetOverrideSorting(true);
    lowCanvas->SetSortingOrder(400);
    low->AddComponent<GraphicRaycaster>();
    MakeImage(low, "OnLowPage");
    EXPECT_EQ(TopAt({0, 0}), "OnPage");
    lowCanvas->SetSortingOrder(480);
    EXPECT_EQ(TopAt({0, 0}), "OnLowPage");
}

TEST_F(EventsTest, CanvasGroupsAndTargetsDecideWhatCanBeHit) {
    auto* under = MakeImage(canvasObject, "Under");
    auto* panel = MakeRect(canvasObject, "Panel", {0, 0}, {300, 300})->GetGameObject();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* over = MakeImage(panel, "Over");
    EXPECT_EQ(TopAt({0, 0}), "Over");
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopAt({0, 0}), "Under");
    // a group that ignores its parents takes hits again
    auto* inner = over->GetGameObject()->AddComponent<CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(TopAt({0, 0}), "Over");
    over->SetRaycastTarget(false);
    EXPECT_EQ(TopAt({0, 0}), "Under");
    under->GetGameObject()->SetActive(false);
    EXPECT_EQ(TopAt({0, 0}), "-");
    EXPECT_EQ(TopAt({400, 0}), "-");
}

TEST_F(EventsTest, GroupAlphaMultipliesDownTheTree) {
    auto* a = MakeRect(canvasObject, "A")->GetGameObject();
    a->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* b = MakeRect(a, "B")->GetGameObject();
    b->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* img = MakeImage(b, "Img");
    img->SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(GroupAlpha(img->GetGameObject()), 0.25f);
    std::vector<UiElement> seen;
    CollectUi(seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].alpha, 0.2f);
}

TEST_F(EventsTest, ClickComesOnlyOnReleaseOverThePressedObject) {
    auto* a = MakeImage(canvasObject, "A", {-200, 0});
    auto* b = MakeImage(canvasObject, "B", {200, 0});
    a->GetGameObject()->AddComponent<Recorder>(&log);
    b->GetGameObject()->AddComponent<Recorder>(&log);

    struct Case {
        const char* name;
        glm::vec2 press, release;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"press and release on A", {-200, 0}, {-200, 0}, {"A:enter", "A:down", "A:up", "A:click", "A:exit"}},
        {"release on B: no click anywhere", {-200, 0}, {200, 0}, {"A:enter", "A:down", "A:up", "A:exit"}},
        {"release on nothing", {-200, 0}, {0, 400}, {"A:enter", "A:down", "A:up", "A:exit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        input::InjectTouchBegin(0, Screen(c.press));
        Frame();
        input::InjectTouchMove(0, Screen(c.release));
        input::InjectTouchEnd(0, Screen(c.release));
        Frame();
        Frame();
        EXPECT_EQ(log, c.expected);
    }
    // the system taking the touch away is no tap
    log.clear();
    input::InjectTouchBegin(0, Screen({-200, 0}));
    Frame();
    input::InjectTouchCancel(0);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:exit"}));
}

// A finger already down when a page opens must not click the page's button on release:
// only a press that began on the button, while it was there, is a press of it.
TEST_F(EventsTest, AClickNeedsAPressThatBeganOnTheButtonWhileItWasThere) {
    struct Case {
        const char* name;
        // what happens while the finger is down over the button's place
        std::function<void(GameObject* button, GameObject* page)> meanwhile;
        bool pressOnButton;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on the button", [](GameObject*, GameObject*) {}, true, 1},
        {"the button's page opens under a finger already down",
         [](GameObject*, GameObject* page) { page->SetActive(true); }, false, 0},
        {"the page closes and opens again while the button is held",
         [](GameObject*, GameObject* page) {
             page->SetActive(false);
             Frame();
             page->SetActive(true);
         },
         true, 0},
        {"the button itself goes and comes back while held",
         [](GameObject* button, GameObject*) {
             button->SetActive(false);
             Frame();
             button->SetActive(true);
         },
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = MakeRect(canvasObject, "Page", {0, 0}, {1080, 1920})->GetGameObject();
        auto* go = MakeImage(page, "Btn")->GetGameObject();
        auto* button = go->AddComponent<Button>();
        int clicks = 0;
        button->OnClick().AddListener(Delegate<void()>([&] { ++clicks; }, nullptr, 1));
        if (!c.pressOnButton) page->SetActive(false);
        input::InjectTouchBegin(0, Screen({0, 0}));
        Frame();
        c.meanwhile(go, page);
        Frame();
        input::InjectTouchEnd(0, Screen({0, 0}));
        Frame();
        Frame();
        EXPECT_EQ(clicks, c.clicks);
        // the next tap of its own is a click again
        Tap(Screen({0, 0}));
        EXPECT_EQ(clicks, c.clicks + 1);
        eng::Destroy(page);
        Frame();
    }
}

TEST_F(EventsTest, DraggingAwayFromAPressReleasesItWithoutAClick) {
    auto* list = MakeImage(canvasObject, "List", {0, 0}, {600, 600})->GetGameObject();
    list->AddComponent<Recorder>(&log);
    auto* button = MakeImage(list, "Cell", {0, 0}, {200, 100})->GetGameObject();
    auto* b = button->AddComponent<Button>();
    int clicks = 0;
    b->OnClick().AddListener(Delegate<void()>([&] { ++clicks; }, nullptr, 1));

    input::InjectTouchBegin(0, Screen({0, 0}));
    Frame();
    input::InjectTouchMove(0, Screen({0, 5}));  // under the threshold: still a press
    Frame();
    EXPECT_TRUE(b->IsPressed());
    input::InjectTouchMove(0, Screen({0, 40}));
    Frame();
    EXPECT_FALSE(b->IsPressed());
    input::InjectTouchEnd(0, Screen({0, 40}));
    Frame();
    EXPECT_EQ(clicks, 0);
    std::vector<std::string> drags(log.begin(), log.end());
    EXPECT_EQ(drags, (std::vector<std::string>{"List:enter", "List:begin", "List:drag", "List:end", "List:exit"}));
}

TEST_F(EventsTest, ButtonClicksOnlyWhileInteractable) {
    auto* go = MakeImage(canvasObject, "Btn")->GetGameObject();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener(Delegate<void()>([&] { ++clicks; }, nullptr, 1));
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    go->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    go->GetComponent<CanvasGroup>()->SetInteractable(true);
    // a listener that throws is logged; the next still runs
    button->OnClick().AddListener(Delegate<void()>([]() { throw std::runtime_error("boom"); }, nullptr, 2));
    button->OnClick().AddListener(Delegate<void()>([&] { clicks += 10; }, nullptr, 3));
    LogCapture capture;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 12);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(EventsTest, SwitchedOffSystemEndsPressesAndCountsThePointerAsOverUi) {
    auto* go = MakeImage(canvasObject, "Btn")->GetGameObject();
    auto* button = go->AddComponent<Button>();
    go->AddComponent<Recorder>(&log);
    int clicks = 0;
    button->OnClick().AddListener(Delegate<void()>([&] { ++clicks; }, nullptr, 1));

    input::InjectTouchBegin(0, Screen({300, 300}));
    Frame();
    EXPECT_FALSE(input::IsPointerOverUi());
    input::InjectTouchEnd(0, Screen({300, 300}));
    Frame();

    input::InjectTouchBegin(0, Screen({0, 0}));
    Frame();
    EXPECT_TRUE(input::IsPointerOverUi());
    eventSystem->SetEnabled(false);
    EXPECT_FALSE(button->IsPressed());
    input::InjectTouchEnd(0, Screen({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Btn:enter", "Btn:down", "Btn:up", "Btn:exit"}));
    // blocked: even a point over nothing counts as over UI
    input::InjectTouchBegin(0, Screen({300, 300}));
    Frame();
    EXPECT_TRUE(input::IsPointerOverUi());
    EXPECT_EQ(EventSystem::Current(), eventSystem);
}

// Runs a callback when pressed: a control whose press blocks input.
class PressHook : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override {
        if (onDown) onDown();
    }
    std::function<void()> onDown;
};

TEST_F(EventsTest, AHandlerMaySwitchTheSystemOffInTheMiddleOfAnEvent) {
    enum class How { Disable, DeactivateObject, DestroyObject };
    struct Case {
        const char* name;
        bool onPress;  // else on click
        How how;
        bool mouse;
        int clicks;
    };
    const Case cases[] = {
        {"click disables", false, How::Disable, false, 1},
        {"click hides the system's object", false, How::DeactivateObject, false, 1},
        {"click destroys the system", false, How::DestroyObject, false, 1},
        {"click disables, mouse", false, How::Disable, true, 1},
        {"press disables", true, How::Disable, false, 0},
        {"press disables, mouse", true, How::Disable, true, 0},
        {"press destroys the system", true, How::DestroyObject, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = MakeImage(canvasObject, "Btn")->GetGameObject();
        auto* button = go->AddComponent<Button>();
        auto* hook = go->AddComponent<PressHook>();
        int clicks = 0;
        EventSystem* system = eventSystem;
        auto switchOff = [system, how = c.how] {
            if (how == How::Disable) system->SetEnabled(false);
            if (how == How::DeactivateObject) system->GetGameObject()->SetActive(false);
            if (how == How::DestroyObject) DestroyImmediate(system->GetGameObject());
        };
        button->OnClick().AddListener(Delegate<void()>(
            [&clicks, &c, switchOff] {
                ++clicks;
                if (!c.onPress) switchOff();
            },
            nullptr, 1));
        if (c.onPress) hook->onDown = switchOff;

        if (c.mouse) {
            input::InjectPointerDown(Screen({0, 0}));
            Frame();
            input::InjectPointerUp(Screen({0, 0}));
            Frame();
        } else {
            Tap(Screen({0, 0}));
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->IsPressed());
        if (c.how != How::DestroyObject) {
            EXPECT_TRUE(input::IsPointerOverUi());
        }

        // switched on again, the next tap is a plain click
        if (c.how == How::DestroyObject) {
            eventSystem = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        } else {
            eventSystem->GetGameObject()->SetActive(true);
            eventSystem->SetEnabled(true);
        }
        hook->onDown = nullptr;
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener(Delegate<void()>([&clicks] { ++clicks; }, nullptr, 2));
        Tap(Screen({0, 0}));
        EXPECT_EQ(clicks, c.clicks + 1);
        Destroy(go);
        Frame();
    }
}

TEST_F(EventsTest, AFingerAfterTheMouseHoveredAnObjectThatWentLeavesOnlyTheLiveOnes) {
    Image* outer = MakeImage(canvasObject, "Outer", {0, 0}, {400, 400});
    Image* inner = MakeImage(outer->GetGameObject(), "Inner", {0, 0}, {200, 200});
    outer->GetGameObject()->AddComponent<Recorder>(&log);
    inner->GetGameObject()->AddComponent<Recorder>(&log);
    input::InjectPointerMove(Screen({0, 0}));
    Frame();
    ASSERT_EQ(log, (std::vector<std::string>{"Inner:enter", "Outer:enter"}));
    log.clear();
    DestroyImmediate(inner->GetGameObject());
    // the first touch ends the mouse's hover: the gone object must not be reached
    input::InjectTouchBegin(0, Screen({300, 300}));
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"Outer:exit"});
    input::InjectTouchEnd(0, Screen({300, 300}));
    Frame();
}

TEST_F(EventsTest, AHandlerCanForwardAnEventToItsParent) {
    auto* parent = MakeImage(canvasObject, "Outer", {0, 0}, {500, 500})->GetGameObject();
    parent->AddComponent<Recorder>(&log);
    auto* child = MakeRect(parent, "Inner")->GetGameObject();
    PointerEventData data;
    EXPECT_FALSE(events::Execute<IDragHandler>(child, data, &IDragHandler::OnDrag));
    EXPECT_EQ(events::ExecuteHierarchy<IDragHandler>(child, data, &IDragHandler::OnDrag), parent);
    EXPECT_EQ(log, (std::vector<std::string>{"Outer:drag"}));
}

TEST_F(EventsTest, ToggleGroupReportsTheOneGoingOffFirst) {
    auto* groupObject = MakeRect(canvasObject, "Tabs", {0, 0}, {600, 100})->GetGameObject();
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* go = MakeImage(groupObject, "T" + std::to_string(i), {-200.0f + 200.0f * i, 0})->GetGameObject();
        auto* t = go->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->OnValueChanged().AddListener(Delegate<void(bool)>(
            [this, i](bool on) { log.push_back("T" + std::to_string(i) + (on ? ":on" : ":off")); }, nullptr,
            static_cast<size_t>(i)));
        toggles.push_back(t);
    }
    Frame();
    log.clear();
    Tap(Screen({200, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"T0:off", "T2:on"}));
    log.clear();
    Tap(Screen({200, 0}));  // the on toggle of a group that keeps one on
    EXPECT_EQ(log, (std::vector<std::string>{"T2:on"}));
    EXPECT_TRUE(toggles[2]->IsOn());
    log.clear();
    group->SetAllowSwitchOff(true);
    Tap(Screen({200, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"T2:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
    log.clear();
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"T1:on"}));
}

TEST_F(EventsTest, ATabPickedWhileItsPageIsHiddenIsTheOnlyOneOnWhenShown) {
    auto* page = MakeRect(canvasObject, "Page", {0, 0}, {600, 600})->GetGameObject();
    auto* groupObject = MakeRect(page, "Tabs", {0, 0}, {600, 100})->GetGameObject();
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 2; ++i) {
        auto* t = MakeImage(groupObject, "T" + std::to_string(i), {-100.0f + 200.0f * i, 0})
                      ->GetGameObject()
                      ->AddComponent<Toggle>();
        t->SetGroup(group);
        t->OnValueChanged().AddListener(Delegate<void(bool)>(
            [this, i](bool on) { log.push_back("T" + std::to_string(i) + (on ? ":on" : ":off")); }, nullptr,
            static_cast<size_t>(i)));
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    Frame();
    page->SetActive(false);
    log.clear();
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"T0:off", "T1:on"}));
    page->SetActive(true);
    Frame();
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    log.clear();
    Tap(Screen({-100, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"T1:off", "T0:on"}));
}

}  // namespace
}  // namespace eng::ui

namespace eng::ui {
namespace {

TEST_F(EventsTest, ACopiedTabStripKeepsItsTogglesInItsOwnGroup) {
    auto* strip = MakeRect(canvasObject, "Strip", {0, 0}, {400, 100})->GetGameObject();
    auto* group = strip->AddComponent<ToggleGroup>();
    for (int i = 0; i < 2; ++i) {
        auto* t = MakeImage(strip, "T" + std::to_string(i), {-100.0f + 200.0f * i, 0})->GetGameObject()->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
    }
    GameObject* copy = Instantiate(*strip, canvasObject);
    AsRect(copy->GetTransform())->SetAnchoredPosition({0, 500});
    Frame();
    auto* copyGroup = copy->GetComponent<ToggleGroup>();
    ASSERT_NE(copyGroup, group);
    EXPECT_EQ(group->ActiveToggles().size(), 2u);
    EXPECT_EQ(copyGroup->ActiveToggles().size(), 2u);
    Tap(Screen({100, 500}));  // the copy's second tab
    EXPECT_TRUE(copy->FindChild("T1")->GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(copy->FindChild("T0")->GetComponent<Toggle>()->IsOn());
    EXPECT_TRUE(strip->FindChild("T0")->GetComponent<Toggle>()->IsOn());
}

}  // namespace
}  // namespace eng::ui
