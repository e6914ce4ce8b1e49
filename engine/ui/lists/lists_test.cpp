#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"
#include "engine/system/clock.h"
#include "engine/ui/lists/carousel.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/lists/dynamic_scroll_view.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

class Card : public CarouselCell<std::string> {
public:
    Card() = default;
    Card(const Card&) = default;
    void Refresh(const std::string& d) override { shown = d; }
    std::string shown;
};

class Cards : public Carousel<std::string> {
public:
    Cards() = default;
    Cards(const Cards&) = default;
};

// Lays its carousel out again whenever it is shown, so the carousel makes further
// cards while it is still placing this one.
class RelayingCard : public CarouselCell<std::string> {
public:
    RelayingCard() = default;
    RelayingCard(const RelayingCard&) = default;
    void Refresh(const std::string& d) override { shown = d; }
    std::string shown;

protected:
    void OnEnable() override {
        GameObject* strip = GetGameObject()->Parent();
        if (auto* carousel = strip != nullptr ? strip->GetComponent<Cards>() : nullptr) {
            carousel->ScrollToIndex(carousel->CurrentIndex(), false);
        }
    }
};

class ListsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterListComponents();
        ComponentRegistry::Register<Card>("Card");
        ComponentRegistry::Register<Cards>("Cards");
        ComponentRegistry::Register<RelayingCard>("RelayingCard");
    }
    void DragBy(glm::vec2 from, glm::vec2 by, int steps = 10) {
        input::InjectTouchBegin(0, Screen(from));
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input::InjectTouchMove(0, Screen(from + by * (static_cast<float>(i) / steps)));
            Frame();
        }
        input::InjectTouchEnd(0, Screen(from + by));
        Frame();
    }
};

TEST_F(ListsTest, DynamicViewSizesRowsByCallbackAndRefreshesOnTheNextFrame) {
    auto* view = MakeImage(canvasObject, "View", {0, 0}, {500, 600})->GetGameObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetContent(MakeRect(view, "Content"));
    auto* templ = MakeRect(view, "Row")->GetGameObject();
    templ->SetActive(false);
    auto* list = view->AddComponent<DynamicScrollView>();
    list->SetCellTemplate(templ);
    int count = 12;
    std::vector<int> updated;
    list->SetCallbacks([&] { return count; },
                       [](int i) { return glm::vec2(500, i == 0 ? 0.0f : (i == 11 ? 375.0f : 284.0f)); },
                       [&](int i, GameObject*) { updated.push_back(i); });
    list->RefreshNextFrame();
    EXPECT_TRUE(updated.empty());
    Frame();
    Frame();
    // the empty head row takes no room: rows 1 and 2 fill the view, row 3 starts at 568
    EXPECT_EQ(updated, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(scroll->Content()->Size().y, 10 * 284 + 375);
    EXPECT_FLOAT_EQ(AsRect(list->CellFor(2)->GetTransform())->AnchoredPosition().y, -284);

    list->MoveContent(284, 0.5f);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 284);
    list->JumpTo(11);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 10 * 284 + 375 - 600);  // clamped at the tail
    EXPECT_NE(list->CellFor(11), nullptr);
}

class CarouselTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        auto* outerView = MakeImage(canvasObject, "Outer", {0, 0}, {800, 1200})->GetGameObject();
        outer = outerView->AddComponent<ScrollRect>();
        outer->SetHorizontal(false);
        outer->SetInertia(false);
        outerContent = MakeRect(outerView, "Content", {0, 0}, {800, 3000});
        outer->SetContent(outerContent);
        auto* strip = MakeImage(outerContent->GetGameObject(), "Strip", {0, 0}, {600, 300})->GetGameObject();
        auto* templ = MakeRect(strip, "CardTemplate", {0, 0}, {600, 300})->GetGameObject();
        templ->AddComponent<Card>();
        templ->SetActive(false);
        cards = strip->AddComponent<Cards>();
        cards->SetCellTemplate(templ);
        cards->SetOuterScroll(outer);
        cards->OnIndexChanged().AddListener(Delegate<void(int)>([this](int i) { changes.push_back(i); }, nullptr, 1));
    }
    std::string Centred() {
        for (int i = 0; i < cards->GetGameObject()->ChildCount(); ++i) {
            GameObject* go = cards->GetGameObject()->GetChild(i);
            auto* card = go->GetComponent<Card>();
            if (go->ActiveSelf() && std::abs(AsRect(go->GetTransform())->AnchoredPosition().x) < 1.0f) return card->shown;
        }
        return "-";
    }
    ScrollRect* outer = nullptr;
    RectTransform* outerContent = nullptr;
    Cards* cards = nullptr;
    std::vector<int> changes;
};

TEST_F(CarouselTest, ACardThatLaysItsCarouselOutWhenShownLeavesEveryCardInPlace) {
    auto* strip = MakeImage(canvasObject, "Relaying", {0, 0}, {600, 300})->GetGameObject();
    auto* templ = MakeRect(strip, "CardTemplate", {0, 0}, {600, 300})->GetGameObject();
    templ->AddComponent<RelayingCard>();
    templ->SetActive(false);
    auto* relaying = strip->AddComponent<Cards>();
    relaying->SetCellTemplate(templ);
    relaying->SetData({"a", "b", "c"}, true);
    Frame();
    std::map<int, std::string> shown;  // by the card's offset from the centre
    for (int i = 0; i < strip->ChildCount(); ++i) {
        GameObject* go = strip->GetChild(i);
        if (go == templ || !go->ActiveSelf()) continue;
        shown[static_cast<int>(std::lround(AsRect(go->GetTransform())->AnchoredPosition().x))] =
            go->GetComponent<RelayingCard>()->shown;
    }
    EXPECT_EQ(shown, (std::map<int, std::string>{{-600, "c"}, {0, "a"}, {600, "b"}}));
}

TEST_F(CarouselTest, DragsSnapToTheNextCardAndLoopWithTwoOrMore) {
    cards->SetData({"a", "b", "c"}, true);
    EXPECT_EQ(Centred(), "a");
    DragBy({100, 0}, {-200, 0});  // a third of a card to the left
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Centred(), "b");
    DragBy({100, 0}, {400, 0});  // back to a
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Centred(), "a");
    DragBy({100, 0}, {250, 0});  // and on round the loop to c
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Centred(), "c");
    EXPECT_EQ(changes, (std::vector<int>{1, 0, 2}));

    cards->SetData({"only"}, true);  // one card never loops
    DragBy({100, 0}, {-400, 0});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Centred(), "only");
    EXPECT_FALSE(cards->Loops());
}

TEST_F(CarouselTest, CrossDragsScrollTheEnclosingList) {
    cards->SetData({"a", "b"}, false);
    float before = outerContent->AnchoredPosition().y;
    DragBy({0, 0}, {10, 300});
    EXPECT_NEAR(outerContent->AnchoredPosition().y - before, 300 - 10 * 1.0f, 40.0f);
    EXPECT_EQ(Centred(), "a");
    cards->SetAutoScroll(true);
    cards->SetAutoScrollInterval(1.0f);
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(Centred(), "b");
}

TEST_F(CarouselTest, ACopiedCarouselTurnsItsOwnCardsAndLeavesNoneBehind) {
    cards->SetData({"a", "b", "c"}, true);
    cards->ScrollToIndex(2, false);
    Frame();
    GameObject* copyObject = Instantiate(*cards->GetGameObject(), outerContent->GetGameObject());
    auto* copy = copyObject->GetComponent<Cards>();
    Frame();
    auto shown = [&] {
        std::multiset<std::string> out;  // every card on show, with its offset from the centre
        for (int i = 0; i < copyObject->ChildCount(); ++i) {
            GameObject* go = copyObject->GetChild(i);
            if (!go->ActiveSelf()) continue;
            float x = AsRect(go->GetTransform())->AnchoredPosition().x;
            out.insert(go->GetComponent<Card>()->shown + "@" + std::to_string(static_cast<int>(std::lround(x))));
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::multiset<std::string>{"b@-600", "c@0", "a@600"}));
    copy->ScrollToIndex(0, false);
    Frame();
    EXPECT_EQ(shown(), (std::multiset<std::string>{"c@-600", "a@0", "b@600"}));
    EXPECT_EQ(Centred(), "c");  // the original stays where it was
}

TEST_F(ListsTest, CountdownShowsTheTimeLeftAndEndsOnce) {
    clock::SetFakeSeconds(1000.0);
    auto* label = MakeRect(canvasObject, "Time")->GetGameObject()->AddComponent<Text>();
    auto* countdown = label->GetGameObject()->AddComponent<CountdownLabel>();
    int ended = 0;
    countdown->StartWithEndTime(1000 + 90061, [&] { ++ended; });
    EXPECT_EQ(label->GetText(), "1d 01:01:01");
    clock::AdvanceFakeSeconds(90000.5);
    Frame();
    EXPECT_EQ(label->GetText(), "00:01:01");
    countdown->SetFormatter([](std::int64_t s) { return std::to_string(s) + "s"; });
    clock::AdvanceFakeSeconds(1.0);
    Frame();
    EXPECT_EQ(label->GetText(), "60s");
    clock::AdvanceFakeSeconds(100.0);
    Frame();
    Frame();
    EXPECT_EQ(label->GetText(), "0s");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(countdown->IsRunning());

    // on the server clock, which the game supplies
    CountdownLabel::SetServerClock([] { return 5000.0; });
    countdown->StartWithEndTime(5030, nullptr, true);
    EXPECT_EQ(countdown->SecondsLeft(), 30);
    countdown->StartWithRemaining(2.5, [&] { ended += 10; });
    EXPECT_EQ(label->GetText(), "3s");
    clock::AdvanceFakeSeconds(3.0);
    Frame();
    EXPECT_EQ(ended, 11);
    clock::ClearFake();
}

TEST_F(ListsTest, ACountdownEndingBetweenTwoClockReadsShowsZeroWhenItEnds) {
    // the clock moves on a hair between reads, past the end time on the second
    double now = 5000.0 - 1e-4;
    CountdownLabel::SetServerClock([&now] {
        double t = now;
        now += 2e-4;
        return t;
    });
    auto* label = MakeRect(canvasObject, "Time")->GetGameObject()->AddComponent<Text>();
    auto* countdown = label->GetGameObject()->AddComponent<CountdownLabel>();
    std::string shownAtEnd;
    int ended = 0;
    countdown->StartWithEndTime(5000, [&] {
        ++ended;
        shownAtEnd = label->GetText();
    }, true);
    Frame();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(shownAtEnd, "00:00:00");
    EXPECT_EQ(label->GetText(), "00:00:00");
}

}  // namespace
}  // namespace eng::ui

namespace eng::ui {
namespace {

TEST_F(ListsTest, EveryDocumentedListFieldIsReadFromTemplates) {
    using tmpl::Json;
    struct Field {
        const char* cls;
        const char* name;
        Json value;
    };
    const std::vector<Field> fields = {
        {"DynamicScrollView", "cellTemplate", nullptr}, {"DynamicScrollView", "paddingHead", 10.0},
        {"DynamicScrollView", "paddingTail", 10.0}, {"DynamicScrollView", "spacing", 5.0},
        {"DynamicScrollView", "horizontal", true},
        {"Cards", "cellTemplate", nullptr}, {"Cards", "horizontal", true}, {"Cards", "spacing", 20.0},
        {"Cards", "snapDuration", 0.2}, {"Cards", "autoScroll", true}, {"Cards", "autoScrollInterval", 4.0},
        {"Cards", "outerScroll", nullptr}, {"Cards", "onIndexChanged", Json::array()},
        {"CountdownLabel", "label", nullptr},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(std::string(f.cls) + "." + f.name);
        auto component = ComponentRegistry::Create(f.cls);
        ASSERT_NE(component, nullptr);
        tmpl::ReadContext ctx;
        EXPECT_TRUE(tmpl::ReadField(*component, f.name, f.value, ctx));
        EXPECT_FALSE(ctx.Failed()) << (ctx.Errors().empty() ? "" : ctx.Errors().front());
    }
}

}  // namespace
}  // namespace eng::ui
