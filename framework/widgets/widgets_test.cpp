/*
 * Drives the shared widgets through injected touches and stepped time, and checks the callbacks,
 * sounds, scales and texts that result. The fixture builds a 1080 by 1920 screen with a canvas and
 * an event system, and each test adds its widgets to that canvas. Touches are given in screen
 * pixels and reach a widget only as frames are stepped, so tests step frames between an input and
 * the checks on it. A listener on the bus records the sound names asked for, in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/inject.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/registration.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/a_item_list.h"
#include "framework/widgets/a_text.h"
#include "framework/widgets/a_toggle.h"
#include "framework/widgets/widget_registration.h"

namespace Orvane {
namespace {

// Notes every sound asked for over the bus.
struct SoundEar {
    std::vector<std::string> heard;
    int id = eng::NextObjectId();
    // The payload has to be a std::string; any other type makes any_cast throw and shows up as a
    // test failure.
    void On(const std::any& p) { heard.push_back(std::any_cast<std::string>(p)); }
    void Listen() {
        PubSubManager::instance().Register(GameGlobalEventConfig::EventId_PlayAudio, id,
                                           PayloadHandler(this, &SoundEar::On));
    }
};

class WidgetsTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::ui::SetScreenSize({1080, 1920});
        eng::ui::RegisterComponents();
        // Comes after the engine's own UI components, the order RegisterWidgetComponents asks for.
        RegisterWidgetComponents();
        canvasObject = eng::GameObject::CreateWith<eng::ui::RectTransform>("Canvas");
        canvasObject->AddComponent<eng::ui::Canvas>();
        canvasObject->AddComponent<eng::ui::CanvasScaler>();
        canvasObject->AddComponent<eng::ui::GraphicRaycaster>();
        eng::GameObject::Create("EventSystem")->AddComponent<eng::ui::EventSystem>();
        eng::ui::UpdateCanvases();
        ear.Listen();
    }
    // Builds a 200 by 200 widget around pos, so one made at the default position covers 100 pixels
    // to each side of the screen's centre, and those at -300 and 300 don't overlap.
    template <typename T>
    T* Make(const std::string& name, glm::vec2 pos = {0, 0}) {
        auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>(name, canvasObject);
        auto* rect = eng::ui::AsRect(go->GetTransform());
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition(pos);
        go->AddComponent<eng::ui::Image>();
        return go->AddComponent<T>();
    }
    // Turns an offset from the screen's centre into pixels: a widget made at {300, 0} is touched
    // at Screen({300, 0}), which is (840, 960).
    static glm::vec2 Screen(glm::vec2 offset = {0, 0}) { return glm::vec2(540, 960) + offset; }
    // Press and release fall in separate frames, so the widget sees both, and one tap advances the
    // clock by two frames.
    void Tap(glm::vec2 at = Screen()) {
        eng::input::InjectTouchBegin(0, at);
        StepFrames(1);
        eng::input::InjectTouchEnd(0, at);
        StepFrames(1);
    }

    eng::GameObject* canvasObject = nullptr;
    SoundEar ear;
};

TEST_F(WidgetsTest, ClicksWithinTheDebounceAreIgnored) {
    auto* button = Make<AButton>("Btn");
    int clicks = 0;
    button->SetClickCallback([&] { ++clicks; });
    StepFrames(1);
    Tap();
    EXPECT_EQ(clicks, 1) << "the click event and the direct call together run it once";
    // Only 0.05 s and the taps' own frames have passed since the first click, so this tap is
    // swallowed. The next comes more than 0.3 s after that click and counts.
    AdvanceTime(0.05f);
    Tap();
    EXPECT_EQ(clicks, 1);
    AdvanceTime(0.25f);
    Tap();
    EXPECT_EQ(clicks, 2);
    StepFrames(1);
    // Three sounds for two clicks: the swallowed tap still asks for its sound.
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"ButtonClick", "ButtonClick", "ButtonClick"}));
}

// A finger held while the button's page closes and opens again (a page over the level
// opening under a finger) is no press of it: its release runs nothing.
TEST_F(WidgetsTest, AFingerHeldAcrossTheButtonsHidingRunsNoCallback) {
    auto* button = Make<AButton>("Btn");
    int clicks = 0;
    button->SetClickCallback([&] { ++clicks; });
    StepFrames(1);
    eng::input::InjectTouchBegin(0, Screen());
    StepFrames(1);
    // Both switches happen within one frame, so the hiding itself has to drop the press; no frame
    // passes while the button is hidden.
    button->GetGameObject()->SetActive(false);
    button->GetGameObject()->SetActive(true);
    StepFrames(1);
    eng::input::InjectTouchEnd(0, Screen());
    StepFrames(1);
    EXPECT_EQ(clicks, 0);
    // A fresh tap still works, so dropping the held press must not leave the button blocked.
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, PressesAskForTheSoundEvenWhenTheButtonIsOffAndSilentButtonsAskNothing) {
    auto* off = Make<AButton>("Off", {-300, 0});
    auto* silent = Make<AButton>("Silent", {300, 0});
    silent->Sound = ButtonSound::Empty;
    int clicks = 0;
    off->SetClickCallback([&] { ++clicks; });
    off->SetInteractable(false);
    silent->SetClickCallback([&] { ++clicks; });
    StepFrames(1);
    Tap(Screen({-300, 0}));
    Tap(Screen({300, 0}));
    StepFrames(1);
    // The one click comes from the silent button and the one sound from the button that is off.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"ButtonClick"}));
}

TEST_F(WidgetsTest, SettingACallbackReplacesThePreviousOne) {
    auto* button = Make<AButton>("Btn");
    std::vector<int> calls;
    button->SetClickCallback([&] { calls.push_back(-1); });
    // The typed overload binds its argument when it is set, and replaces a callback set through
    // the plain overload: only 5 is recorded, not -1.
    button->SetClickCallback<int>([&](int v) { calls.push_back(v); }, 5);
    button->TouchCallback();
    EXPECT_EQ(calls, (std::vector<int>{5}));
}

TEST_F(WidgetsTest, ACallbackThatThrowsDoesNotLeaveTheButtonDead) {
    auto* button = Make<AButton>("Btn");
    int clicks = 0;
    button->SetClickCallback([&] {
        ++clicks;
        throw std::runtime_error("boom");
    });
    // The exception reaches the caller, yet the block on further clicks must still lift with time,
    // or one failing callback would disable the button for good.
    EXPECT_THROW(button->TouchCallback(), std::runtime_error);
    AdvanceTime(0.3f);
    EXPECT_TRUE(button->CanClick());
}

TEST_F(WidgetsTest, HoldingRepeatsEveryFiftiethOfASecondAndTheReleaseClicksOnceMore) {
    auto* button = Make<AButton>("Btn");
    button->EnableHoldToTrigger = true;
    std::vector<std::string> calls;
    button->SetContinueClickCallback([&] { calls.push_back("cb"); }, [&] { calls.push_back("start"); },
                                     [&] { calls.push_back("end"); });
    StepFrames(1);
    eng::input::InjectTouchBegin(0, Screen());
    StepFrames(1);
    // The press itself runs the start callback and then the first repeat, before any time is
    // advanced.
    ASSERT_EQ(calls, (std::vector<std::string>{"start", "cb"}));
    AdvanceTime(0.21f);
    // The count includes the call made on the press. Four to six calls thus mean three to five
    // repeats in 0.21 s, or one about every 0.04 to 0.07 s.
    auto repeats = std::count(calls.begin(), calls.end(), "cb");
    EXPECT_GE(repeats, 4);
    EXPECT_LE(repeats, 6);
    eng::input::InjectTouchEnd(0, Screen());
    StepFrames(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cb"), repeats + 1) << "the click after the hold";
    // The end callback is checked only after a further 0.1 s. By then it must be the last call,
    // and no repeat may have slipped in after the release.
    AdvanceTime(0.1f);
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cb"), repeats + 1);
}

TEST_F(WidgetsTest, DraggingOffAHoldButtonEndsTheHoldWithoutAClick) {
    auto* button = Make<AButton>("Btn");
    button->EnableHoldToTrigger = true;
    int cbs = 0, ends = 0;
    button->SetContinueClickCallback([&] { ++cbs; }, nullptr, [&] { ++ends; });
    StepFrames(1);
    eng::input::InjectTouchBegin(0, Screen());
    StepFrames(1);
    // The button reaches 100 pixels from its centre, so a move of 400 takes the finger well
    // outside it while still pressed.
    eng::input::InjectTouchMove(0, Screen({400, 0}));
    StepFrames(1);
    EXPECT_FALSE(button->IsHolding());
    // How many repeats ran before the exit doesn't matter here; the test only requires that the
    // number stays the same after it.
    int atExit = cbs;
    eng::input::InjectTouchEnd(0, Screen({400, 0}));
    AdvanceTime(0.2f);
    EXPECT_EQ(cbs, atExit);
    EXPECT_EQ(ends, 1);
}

TEST_F(WidgetsTest, BreathingScalesUntilACallbackIsSet) {
    auto* button = Make<AButton>("Btn");
    button->EnableBreathingEffect = true;
    StepFrames(1);
    // One breath takes two seconds: the scale is at its 1.1 peak after one and back at 1.0 after
    // two.
    AdvanceTime(1.0f);
    EXPECT_NEAR(button->GetTransform()->LocalScale().x, 1.1f, 0.01f);
    AdvanceTime(1.0f);
    EXPECT_NEAR(button->GetTransform()->LocalScale().x, 1.0f, 0.01f);
    // Stops half-way through a rise, where the scale isn't 1 by itself, so the exact comparison
    // below proves that setting a callback resets it. The wait after that proves the tween no
    // longer writes.
    AdvanceTime(0.5f);
    button->SetClickCallback([] {});
    EXPECT_EQ(button->GetTransform()->LocalScale(), glm::vec3(1.0f));
    AdvanceTime(0.5f);
    EXPECT_EQ(button->GetTransform()->LocalScale(), glm::vec3(1.0f));

    // A button that never breathed must keep its own scale of 2 when told to stop, rather than be
    // reset to 1.
    auto* still = Make<AButton>("Still", {300, 0});
    still->GetTransform()->SetLocalScale(glm::vec3(2.0f));
    still->StopBreathingEffect();
    EXPECT_EQ(still->GetTransform()->LocalScale(), glm::vec3(2.0f));
}

TEST_F(WidgetsTest, TogglesOfAGroupReportOffFirstAndSelectionFromCodeIsSilent) {
    auto* groupObject = eng::GameObject::CreateWith<eng::ui::RectTransform>("Group", canvasObject);
    auto* group = groupObject->AddComponent<eng::ui::ToggleGroup>();
    auto* a = Make<AToggle>("A", {-300, 0});
    auto* b = Make<AToggle>("B", {300, 0});
    std::vector<std::string> calls;
    for (auto* t : {a, b}) {
        t->Sound = ButtonSound::ButtonClick;
        t->SetGroup(group);
    }
    a->SetClickCallback<std::string>([&](std::string s) { calls.push_back(s); }, "a");
    b->SetClickCallback<std::string>([&](std::string s) { calls.push_back(s); }, "b");
    // Selecting from code runs the callback but asks for no sound, as the empty list a frame later
    // shows.
    a->TouchCallback();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    StepFrames(1);
    EXPECT_TRUE(ear.heard.empty());
    Tap(Screen({300, 0}));
    // The tap on b adds two calls: a's callback for going off, then b's for going on.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
    StepFrames(1);
    // A single tap asks for two sounds, and the toggle's own kSound has to be the first.
    EXPECT_EQ(ear.heard.size(), 2u);
    EXPECT_EQ(ear.heard.front(), AToggle::kSound);
}

TEST_F(WidgetsTest, AToggleWithHideGraphicShowsItsCheckOnlyWhileOn) {
    // Created inactive so that the check graphic and HideGraphic are in place before the toggle
    // first becomes active; the check must then be hidden at once, as the toggle starts off.
    auto* go = eng::GameObject::CreateInactive("T", canvasObject, std::make_unique<eng::ui::RectTransform>());
    go->AddComponent<eng::ui::Image>();
    auto* check =
        eng::GameObject::CreateWith<eng::ui::RectTransform>("Check", go)->AddComponent<eng::ui::Image>();
    auto* t = go->AddComponent<AToggle>();
    t->SetCheckGraphic(check);
    t->HideGraphic = true;
    go->SetActive(true);
    EXPECT_FALSE(check->GetGameObject()->ActiveSelf());
    t->SetClickCallback([] {});
    t->SetIsOn(true);
    EXPECT_TRUE(check->GetGameObject()->ActiveSelf());
    t->SetIsOn(false);
    EXPECT_FALSE(check->GetGameObject()->ActiveSelf());
}

TEST_F(WidgetsTest, WidthLimitedTextCutsToTheWidestFittingPrefix) {
    // Each character is 10 wide, so a limit of 100 holds ten of them and the expected cuts can be
    // counted by hand.
    eng::ui::fonts::SetDefault(std::make_shared<eng::ui::FixedAdvanceFont>(10.0f, 20.0f));
    auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Label", canvasObject);
    auto* text = go->AddComponent<AText>();
    struct Case {
        int max;
        std::string suffix, in, shown;
        bool cut;
    };
    // A limit of 0 means no limit. Eleven letters are 110 wide; with "..." taking 30 of the 100,
    // seven letters remain, while "." leaves room for nine. In the last case the suffix is 40 wide
    // against a limit of 20 and is still shown whole.
    const Case cases[] = {
        {0, "...", "abcdefghijklmnop", "abcdefghijklmnop", false},
        {100, "...", "abcdefghij", "abcdefghij", false},  // exactly as wide
        {100, "...", "abcdefghijk", "abcdefg...", true},
        {100, ".", "abcdefghijkl", "abcdefghi.", true},
        {20, "....", "abcdef", "....", true},  // the suffix alone
    };
    for (const auto& c : cases) {
        text->MaxWigth = c.max;
        text->Suffix = c.suffix;
        text->SetText(c.in);
        EXPECT_EQ(text->GetText(), c.shown) << c.in;
        EXPECT_EQ(text->IsMaxWidth(), c.cut) << c.in;
    }
}

TEST_F(WidgetsTest, AWidthLimitedTextFromATemplateIsCutLikeOneSetFromCode) {
    eng::ui::fonts::SetDefault(std::make_shared<eng::ui::FixedAdvanceFont>(10.0f, 20.0f));
    std::string error;
    // The template sets no Suffix, so the result also fixes the default, "...". The limit has to
    // apply to the text although no code calls SetText here.
    auto t = eng::tmpl::Template::Parse(
        R"({"name": "Label", "rect": {"size": [200, 40]},
            "components": [{"AText": {"text": "abcdefghijk", "MaxWigth": 100}}]})",
        &error);
    ASSERT_NE(t, nullptr) << error;
    eng::GameObject* go = t->Instantiate(canvasObject, &error);
    ASSERT_NE(go, nullptr) << error;
    auto* text = go->GetComponent<AText>();
    EXPECT_EQ(text->GetText(), "abcdefg...");
    EXPECT_TRUE(text->IsMaxWidth());
    // The uncut text stays available beside the shortened one.
    EXPECT_EQ(text->FullText(), "abcdefghijk");
}

// A cell that shows an int.
class IntCell : public AItemRenderer<int> {
public:
    IntCell() = default;
    IntCell(const IntCell&) = default;
    void DataChange() override { shown = Data(); }
    // Starts at a value that no data in the test uses, so a cell that was never filled can't pass
    // for a filled one.
    int shown = -1;
};

TEST_F(WidgetsTest, AListPoolsCellsItNoLongerNeedsAndReusesThemInOrder) {
    eng::ComponentRegistry::Register<IntCell>("IntCell");
    auto* cellTemplate = eng::GameObject::CreateWith<eng::ui::RectTransform>("Cell", canvasObject);
    cellTemplate->AddComponent<IntCell>();
    cellTemplate->AddComponent<eng::ui::Image>();
    cellTemplate->AddComponent<AButton>();
    // The template object sits under the canvas too, so it is switched off to keep it from showing
    // as a cell of its own.
    cellTemplate->SetActive(false);
    auto* list =
        eng::GameObject::CreateWith<eng::ui::RectTransform>("List", canvasObject)->AddComponent<AItemList>();
    list->itemGo = cellTemplate;
    list->RefreshData(std::vector<int>{1, 2, 3, 4, 5});
    ASSERT_EQ(list->ShownCount(), 5);
    // These two cells fall out of use when the list shrinks to three. Their pointers are kept to
    // check that the same objects come back in the same places when it grows to six.
    IAItemRenderer* fourth = list->ShownCell(3);
    IAItemRenderer* fifth = list->ShownCell(4);
    list->RefreshData(std::vector<int>{7, 8, 9});
    EXPECT_EQ(list->ShownCount(), 3);
    EXPECT_EQ(list->PooledCount(), 2);
    std::vector<int> tapped;
    list->SetItemTap([&](IAItemRenderer* cell) { tapped.push_back(std::any_cast<int>(cell->SubData())); });
    list->RefreshData(std::vector<int>{10, 11, 12, 13, 14, 15});
    ASSERT_EQ(list->ShownCount(), 6);
    EXPECT_EQ(list->ShownCell(3), fourth);
    EXPECT_EQ(list->ShownCell(4), fifth);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<IntCell*>(list->ShownCell(i))->shown, 10 + i);
    // Six cells have indices 0 to 5 and no item equals 99, so neither call may run the tap. The
    // item 12 is present, and choosing it runs the tap once, with that cell.
    list->SetDefaultItemTap(7);
    list->SetDefaultItemTapData(99);
    EXPECT_TRUE(tapped.empty());
    list->SetDefaultItemTapData(12);
    EXPECT_EQ(tapped, (std::vector<int>{12}));
    // A cell typed for int refuses data of another type by throwing rather than keeping its old
    // value unnoticed.
    EXPECT_THROW(list->ShownCell(0)->SetSubData(std::string("x")), std::bad_any_cast);
    // The tap callback refers to the local vector, so the list is destroyed, and a frame stepped,
    // while that vector still exists.
    eng::Destroy(list->GetGameObject());
    StepFrames(1);
}

}  // namespace
}  // namespace Orvane
