/*
 * Drives the shared widgets through simulated frames and checks the callbacks, label texts,
 * positions and page states that come out. The tests move time with AdvanceTime, StepFrames and
 * StepUntil, so many checks sit in pairs, one just before and one just after the moment when
 * something should change. Widget tests build small object trees by hand. Page tests open pages
 * through UIManager by page id, from templates that SetUp has already written into the page world.
 * Fake ports and component registrations have to be in place before the objects that depend on
 * them go live.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/inject.h"
#include "engine/scene/game_object.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"
#include "engine/ui/text.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/currency_bar.h"
#include "framework/widgets/safe_area.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/ui_anim_page.h"
#include "framework/widgets/ui_fly.h"
#include "framework/widgets/ui_tips_page.h"
#include "framework/widgets/widget_registration.h"
#include "framework/widgets/widget_ports.h"

namespace Orvane {
namespace {

using eng::GameObject;

// ---- fly to target ----

class FlyTest : public eng::testing::AppFixture {
protected:
    // The template is assigned before the first frame runs, so the widget never gets a frame
    // without an item to copy. The start marker stays unset here, because a flight also works
    // without one.
    void SetUp() override {
        AppFixture::SetUp();
        RegisterSharedWidgetComponents();
        GameObject* root = GameObject::Create("Fly");
        GameObject* item = GameObject::Create("Item", root);
        fly = root->AddComponent<UIFly>();
        fly->itemTemplate = eng::Weak<GameObject>(item);
        StepFrames(1);
    }
    // Fills the step callbacks so that each notes its name.
    void Listen() {
        // The OneStep pair is heard for the first copy alone and the Step pair for the copies
        // after it, so a flight of n copies should log n - 1 of "start" and of "arrive".
        fly->onOneStepStart = [this] { heard.emplace_back("firstStart"); };
        fly->onOneStepComplete = [this] { heard.emplace_back("firstArrive"); };
        fly->onStepStart = [this] { heard.emplace_back("start"); };
        fly->onStepComplete = [this] { heard.emplace_back("arrive"); };
    }
    // The callbacks go in first, so that a start reported from inside Play itself is still logged.
    // The flight covers five units along x.
    void Play() {
        Listen();
        fly->Play({0, 0, 0}, {5, 0, 0}, [this] { heard.emplace_back("end"); });
    }
    // Counts exact matches, so "start" does not also count "firstStart".
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }

    // The scene object owns the component; this pointer is only borrowed for the length of one
    // test.
    UIFly* fly = nullptr;
    std::vector<std::string> heard;
};

TEST_F(FlyTest, OneCopyStartsArrivesAfterASecondThenTheFlightEnds) {
    fly->SetMaxCount(1);
    Play();
    // A copy flies for one second: at 0.9 s it is still on its way, and at 1.1 s it has landed.
    AdvanceTime(0.9f);
    EXPECT_EQ(heard, (std::vector<std::string>{"firstStart"}));
    EXPECT_TRUE(fly->IsPlaying());
    AdvanceTime(0.2f);
    EXPECT_EQ(heard, (std::vector<std::string>{"firstStart", "firstArrive", "end"}));
    EXPECT_FALSE(fly->IsPlaying());
    // The widget switches its own object off once the flight is over, so later flights begin from
    // an inactive object.
    EXPECT_FALSE(fly->GetGameObject()->ActiveSelf());
}

TEST_F(FlyTest, FiveCopiesReportTheFirstOnceAndTheOthersEachAndEndAfterTheLastArrival) {
    fly->SetMaxCount(5);
    Play();
    // Copies leave 0.08 s apart and fly for 1 s each. The fifth leaves at 0.32 s and lands at 1.32
    // s, which leaves 0.05 s of slack.
    AdvanceTime(1.0f + 0.08f * 4 + 0.05f);
    // Stops the test here on an empty log, since front() and back() below need at least one entry.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "firstStart");
    EXPECT_EQ(Count("firstStart"), 1);
    EXPECT_EQ(Count("firstArrive"), 1);
    EXPECT_EQ(Count("start"), 4);
    EXPECT_EQ(Count("arrive"), 4);
    EXPECT_EQ(heard.back(), "end");
    EXPECT_EQ(heard[heard.size() - 2], "arrive") << "the end follows the fifth arrival";
    // every start comes before its flight's arrivals begin
    EXPECT_LT(std::find(heard.begin(), heard.end(), "start") - heard.begin(),
              std::find(heard.begin(), heard.end(), "firstArrive") - heard.begin());
}

TEST_F(FlyTest, StopBeforeTheFirstArrivalRunsItOnceThenTheEndAndNothingAfter) {
    fly->SetMaxCount(3);
    Play();
    // By 0.3 s all three copies are in the air, the last having left at 0.16 s, but none has
    // landed. The stop therefore has to report the missing first arrival itself.
    AdvanceTime(0.3f);
    fly->StopPlay();
    EXPECT_EQ(Count("firstArrive"), 1);
    EXPECT_EQ(heard.back(), "end");
    // The log is copied so that the later comparison catches any added entry, whatever its name.
    // The wait of 1.5 s goes well past 1.16 s, when the third copy would have landed.
    const auto before = heard;
    AdvanceTime(1.5f);
    EXPECT_EQ(heard, before) << "no start or arrival after a stop";
}

TEST_F(FlyTest, StopAfterTheFirstArrivalRunsOnlyTheEnd) {
    fly->SetMaxCount(10);
    Play();
    // The first copy lands at 1.0 s and the second at 1.08 s, so 1.05 s falls between them. The
    // first arrival has then been reported once, and the stop must not report it again.
    AdvanceTime(1.05f);
    ASSERT_EQ(Count("firstArrive"), 1);
    fly->StopPlay();
    EXPECT_EQ(Count("firstArrive"), 1);
    EXPECT_EQ(heard.back(), "end");
}

TEST_F(FlyTest, APlayDuringAFlightIsIgnoredAndItsCallbackNeverRuns) {
    fly->SetMaxCount(2);
    Play();
    bool secondEnded = false;
    // The second call is dropped as a whole: neither its callback nor its positions replace those
    // of the running flight.
    fly->Play({1, 1, 1}, {2, 2, 2}, [&] { secondEnded = true; });
    AdvanceTime(1.5f);
    EXPECT_FALSE(secondEnded);
    EXPECT_EQ(Count("end"), 1);
    // Still the target of the first call, not {2, 2, 2}.
    EXPECT_EQ(fly->endPos, glm::vec3(5, 0, 0));
}

// The first flight makes ten copies and the second must take those same ten, so the total stays at
// 10 instead of reaching 20. The second round also proves that Play works again after a flight has
// switched the object off.
TEST_F(FlyTest, TwoFlightsOfTenReuseTheirCopies) {
    for (int round = 0; round < 2; ++round) {
        fly->SetMaxCount(10);
        Play();
        // The tenth copy leaves at 0.72 s and lands at 1.72 s, so 2.0 s covers a whole flight.
        AdvanceTime(2.0f);
        ASSERT_FALSE(fly->IsPlaying());
    }
    EXPECT_EQ(fly->CopiesMade(), 10);
    EXPECT_EQ(Count("end"), 2);
}

TEST_F(FlyTest, TheStartMarkerGoesTwoUnitsShortOfTheTarget) {
    GameObject* marker = GameObject::Create("Start", fly->GetGameObject());
    fly->startPoint = eng::Weak<eng::Transform>(marker->GetTransform());
    fly->SetMaxCount(1);
    Play();
    // The target lies at x = 5 in the direction of flight, and 5 - 2 = 3. No time passes before
    // the check, so Play must place the marker within the call.
    EXPECT_NEAR(marker->GetTransform()->Position().x, 3.0f, 1e-4f);
}

TEST_F(FlyTest, TheCoinBurstFliesEveryImageToTheTargetThenHidesAndResetsThem) {
    // The coins carry Image components, which belong to the engine's UI set and not to the shared
    // widgets registered in SetUp.
    eng::ui::RegisterComponents();
    GameObject* root = GameObject::Create("Coins");
    std::vector<GameObject*> coins;
    for (int i = 0; i < 3; ++i) {
        coins.push_back(GameObject::CreateWith<eng::ui::RectTransform>("Coin", root));
        coins.back()->AddComponent<eng::ui::Image>();
    }
    auto* burst = root->AddComponent<CoinAniItem>();
    burst->StartAni({4, 0, 0});
    // At 0.32 s the first coin has just landed while the third is still active, which shows that
    // the coins do not all finish together.
    AdvanceTime(0.32f);
    EXPECT_NEAR(coins[0]->GetTransform()->Position().x, 4.0f, 1e-3f) << "the first lands after 0.3 s";
    EXPECT_TRUE(coins[2]->ActiveSelf());
    // At 0.47 s in total the last coin is done too, so nothing is left running.
    AdvanceTime(0.15f);
    EXPECT_EQ(burst->Running(), 0);
    for (GameObject* coin : coins) {
        EXPECT_FALSE(coin->ActiveSelf());
        // The local position goes back to zero, so a coin does not stay at the target it flew to.
        EXPECT_EQ(coin->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    }
}

// ---- currency bar ----

class CurrencyBarTest : public eng::testing::AppFixture {
protected:
    // Reads the held count through the fixture at the moment of the call, so a test changes the
    // stock by setting `held` without installing a new shelf. Other item ids report 7, a number
    // that would stand out if the bar asked for the wrong item.
    struct TestShelf : ItemShelf {
        explicit TestShelf(const CurrencyBarTest& t) : t(t) {}
        int ItemCount(int id) const override { return id == kStars ? t.held : 7; }
        const CurrencyBarTest& t;
    };

    void SetUp() override {
        AppFixture::SetUp();
        RegisterSharedWidgetComponents();
        WidgetPorts::Install<ItemShelf>(std::make_shared<TestShelf>(*this));
        GameObject* root = GameObject::Create("Bar");
        label = GameObject::CreateWith<eng::ui::RectTransform>("Num", root)->AddComponent<eng::ui::Text>();
        // Created inactive so that the item id and the label are set before the bar is first
        // enabled. The label sits beside the bar and not below it, so it stays active when a test
        // disables the bar.
        GameObject* barObj = GameObject::CreateInactive("Counter", root);
        bar = barObj->AddComponent<CurrencyBar>();
        bar->ItemId = kStars;
        bar->_currencyText = eng::Weak<eng::ui::Text>(label);
        barObj->SetActive(true);
        StepFrames(1);
    }
    // The count changes before the event goes out, because the event carries only the item id and
    // a listener has to ask the shelf for the new number.
    void Grant(int newHeld, int id = kStars) {
        held = newHeld;
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Item_UpdateNum, id);
    }
    // std::stoi throws when the text does not begin with a number, so an empty label fails the
    // test instead of reading as 0.
    int Shown() const { return std::stoi(label->GetText()); }

    static constexpr int kStars = 3;
    // The stock before any grant, and so the first number the label shows.
    int held = 40;
    CurrencyBar* bar = nullptr;
    eng::ui::Text* label = nullptr;
};

TEST_F(CurrencyBarTest, EnablingShowsTheHeldCountAtOnce) {
    EXPECT_EQ(label->GetText(), "40");
}

TEST_F(CurrencyBarTest, AGrantCountsUpOverASecondAndAnotherItemChangesNothing) {
    // The shelf already reports 50 for the bar's item here, but the event names item 9. The label
    // staying at 40 shows that the id in the event decides, not the changed count.
    Grant(50, 9);
    AdvanceTime(1.2f);
    EXPECT_EQ(Shown(), 40);
    // The same count under the right id starts the roll: part of the way at 0.5 s, finished at 1.1
    // s.
    Grant(50);
    AdvanceTime(0.5f);
    EXPECT_GT(Shown(), 40);
    EXPECT_LT(Shown(), 50);
    AdvanceTime(0.6f);
    EXPECT_EQ(Shown(), 50);
}

TEST_F(CurrencyBarTest, TwoQuickChangesRestartTheRollAndEndOnTheHeldCount) {
    // The first roll heads from 40 to 100 and is cut off after 0.3 s. The second must begin at the
    // number on the label and end at 60, with nothing left of the first roll to push it on to 100.
    Grant(100);
    AdvanceTime(0.3f);
    const int midway = Shown();
    ASSERT_GT(midway, 40);
    Grant(60);  // spent some while the first roll runs
    StepFrames(2);
    EXPECT_LE(std::abs(Shown() - midway), 40) << "restarts from the number shown";
    AdvanceTime(1.1f);
    EXPECT_EQ(Shown(), 60);
    // The bar's own number is checked beside the label, because the two could drift apart when a
    // roll is cut short.
    EXPECT_EQ(bar->CurNum(), 60);
}

TEST_F(CurrencyBarTest, APinnedNumberCountsUpFromThereAndDisablingJumpsToTheEnd) {
    // SetNum writes the label at once, without a roll. UpdateNum(true) then counts from that 0
    // towards the 40 on the shelf.
    bar->SetNum(0);
    EXPECT_EQ(label->GetText(), "0");
    bar->UpdateNum(true);
    AdvanceTime(0.4f);
    EXPECT_LT(Shown(), 40);
    // No frame runs between the disabling and the check, so the bar must write the final number
    // while it is being disabled. Otherwise the label would stay at a number from the middle of
    // the roll.
    bar->GetGameObject()->SetActive(false);
    EXPECT_EQ(label->GetText(), "40");
}

TEST_F(CurrencyBarTest, TheAddToggleKeepsItsFlagWithoutAnAddChild) {
    // Without a child named "Add" the call changes nothing, and the bar stays clickable. Once the
    // child exists, the same call turns off both the child and the flag.
    bar->ActiveAddObj(false);
    EXPECT_TRUE(bar->CanClick());
    GameObject* add = GameObject::Create("Add", bar->GetGameObject());
    bar->ActiveAddObj(false);
    EXPECT_FALSE(bar->CanClick());
    EXPECT_FALSE(add->ActiveSelf());
}

// ---- pages ----

std::string ReadAsset(const std::string& address) {
    // Maps an asset address to a path under the working directory: "Assets/A/b" is read from
    // "assets/A/b". A file that cannot be opened gives an empty string, which the caller has to
    // check.
    std::ifstream in("assets/" + address.substr(std::string("Assets/").size()));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opens the tips pages from their real template files, copied into the page world, so a renamed
// child such as "Panel/CloseBtn" in a template breaks these tests as well.
class TipsPagesTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        world.Build();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        for (const char* name : {UIConfig::UITipsPage, UIConfig::UITipsPage2, UIConfig::UITipsConfirmPage,
                                 UIConfig::UITipsCollectionPage}) {
            auto data = UIManager::instance().Controller()->uiMap.at(UIConfig::GetId(name));
            const std::string text = ReadAsset(data->TemplatePath);
            // An unreadable template ends SetUp here with its path in the message, which is
            // clearer than a page that fails to open later.
            ASSERT_FALSE(text.empty()) << data->TemplatePath;
            world.WriteFile(data->TemplatePath, text);
        }
        StepFrames(1);
    }
    // Pushes the page and steps until it is shown and its object exists. The result is null when
    // the page never came up or is not a T, so callers assert on it. The payload must hold the
    // exact type the page expects: a std::string for the toasts, a shared pointer for the notices.
    template <typename T>
    T* Open(const char* name, std::any payload) {
        const int id = UIConfig::GetId(name);
        UIManager::instance().PushView(id, std::move(payload));
        StepUntil(
            [id] {
                return UIManager::instance().IsShowView(id) && UIManager::instance().GetUI(id) != nullptr;
            },
            10);
        return dynamic_cast<T*>(UIManager::instance().GetUI(id));
    }
    static bool Shown(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }

    testing::PageWorld world;
};

TEST_F(TipsPagesTest, AShortToastShowsRisesFadesAndClosesItselfAfterASecond) {
    auto* page = Open<UITipsPage>(UIConfig::UITipsPage, std::string("Not enough coins"));
    ASSERT_NE(page, nullptr);
    auto* panel = page->GetGameObject()->FindChild("Panel");
    auto* group = panel->GetComponent<eng::ui::CanvasGroup>();
    EXPECT_EQ(panel->FindChild("Text")->GetComponent<eng::ui::Text>()->GetText(), "Not enough coins");
    // The panel rests at full alpha at 0.3 s, is rising and fading at 0.75 s, and the page has
    // closed by 1.05 s.
    AdvanceTime(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_NEAR(panel->GetTransform()->LocalPosition().y, 0.0f, 1e-3f);
    AdvanceTime(0.45f);
    EXPECT_GT(panel->GetTransform()->LocalPosition().y, 10.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_TRUE(Shown(UIConfig::UITipsPage));
    AdvanceTime(0.3f);
    EXPECT_FALSE(Shown(UIConfig::UITipsPage));
}

TEST_F(TipsPagesTest, ASecondToastRestartsWithTheNewTextAndClosesOnceAtTheNewEnd) {
    auto* page = Open<UITipsPage2>(UIConfig::UITipsPage2, std::string("first"));
    ASSERT_NE(page, nullptr);
    AdvanceTime(1.5f);
    // Pushing a page that is already shown reaches the same page object, so `page` stays valid and
    // only the text and the sequence start over.
    UIManager::instance().PushView(UIConfig::GetId(UIConfig::UITipsPage2), std::string("second"));
    StepFrames(1);
    auto* panel = page->GetGameObject()->FindChild("Panel");
    EXPECT_EQ(panel->FindChild("Text")->GetComponent<eng::ui::Text>()->GetText(), "second");
    // This is 2.5 s after the first toast opened but only 1.0 s into the second, so a close here
    // could only come from the first sequence.
    AdvanceTime(1.0f);
    EXPECT_TRUE(Shown(UIConfig::UITipsPage2)) << "the first sequence's end no longer closes it";
    AdvanceTime(1.1f);
    EXPECT_FALSE(Shown(UIConfig::UITipsPage2));
}

TEST_F(TipsPagesTest, AToastWithoutTextClosesAtOnce) {
    // Pushed directly, without Open, because Open waits for a shown page and this one may close
    // before the wait ever sees it.
    UIManager::instance().PushView(UIConfig::GetId(UIConfig::UITipsPage));
    StepFrames(5);
    EXPECT_FALSE(Shown(UIConfig::UITipsPage));
}

TEST_F(TipsPagesTest, TheNoticeRunsItsCallbackOnceAfterItClosed) {
    auto vo = std::make_shared<UITipsConfirmPageVo>();
    vo->title = "Event over";
    vo->desc = "See you next week";
    int closed = 0;
    // Starts as true so that a callback that never runs fails the last check instead of passing it
    // by default.
    bool wasShownAtCallback = true;
    vo->OnClosed = [&] {
        ++closed;
        wasShownAtCallback = Shown(UIConfig::UITipsConfirmPage);
    };
    auto* page = Open<UITipsConfirmPage>(UIConfig::UITipsConfirmPage, vo);
    ASSERT_NE(page, nullptr);
    AdvanceTime(0.5f);
    EXPECT_EQ(page->GetGameObject()->FindChild("Panel/Name")->GetComponent<eng::ui::Text>()->GetText(),
              "Event over");
    auto* btn = page->GetGameObject()->FindChild("Panel/CloseBtn")->GetComponent<AButton>();
    btn->OnClick().Invoke();
    // The second click follows with no time in between, and the callback must still have run just
    // once.
    btn->OnClick().Invoke();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(wasShownAtCallback);
}

TEST_F(TipsPagesTest, TheCollectionNoticeSlidesOutAfterTwoSecondsThenCallsBackOnce) {
    auto vo = std::make_shared<UITipsCollectionPageVo>();
    vo->title = "Collect";
    vo->iconPath = "collection_1";
    int closed = 0;
    vo->OnClosed = [&] { ++closed; };
    auto* page = Open<UITipsCollectionPage>(UIConfig::UITipsCollectionPage, vo);
    ASSERT_NE(page, nullptr);
    // The mask is half opaque at 0.3 s, the callback has not run at 1.9 s, and it has at 2.1 s.
    // The page itself is checked only a second later, once it has had time to slide out.
    AdvanceTime(0.3f);
    EXPECT_NEAR(page->GetGameObject()->FindChild("Mask")->GetComponent<eng::ui::CanvasGroup>()->Alpha(), 0.5f,
                1e-3f);
    AdvanceTime(1.6f);
    EXPECT_EQ(closed, 0);
    AdvanceTime(0.2f);
    EXPECT_EQ(closed, 1);
    AdvanceTime(1.0f);
    EXPECT_FALSE(Shown(UIConfig::UITipsCollectionPage));
    EXPECT_EQ(closed, 1);
}

// The rule pages' base, on a page id of its own.
constexpr int kRules = 9801;

// Builds a rules page from a template written in the test. The parts start in the order Title,
// Item1 and onwards, so Item3 is the last part of the panel to appear.
class AnimPageTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        world.Build();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        auto data = std::make_shared<UIData>();
        data->ID = kRules;
        // The page component is created by this name, so the widgets have to be registered before
        // the page is opened.
        data->ClassName = "UIAnimPage_1";
        data->TemplatePath = "Assets/Adr/Template/UI/Test/UIRules.template";
        data->LayerType = LayerType::Panel;
        data->PopupType = PopupType::None;
        UIManager::instance().Controller()->Register(data);
        std::string parts;
        // Joins one JSON object per part, with a comma before each but the first, since JSON
        // allows no trailing comma.
        for (const char* n : {"Title", "Item1", "Arraw1", "Item2", "Arraw2", "Item3"}) {
            parts += std::string(parts.empty() ? "" : ",") + R"({"name": ")" + n +
                     R"(", "rect": {"size": [100, 100]}})";
        }
        world.WriteFile(
            data->TemplatePath,
            R"({"name": "UIRules", "layer": "UI", "rect": {"anchorMin": 0, "anchorMax": 1, "size": [0, 0]},
  "children": [{"name": "Panel", "rect": {"size": [900, 1200]}, "children": [)" +
                parts + R"(]},
    {"name": "ContinueBtn", "rect": {"size": [300, 100]}, "components": ["Image", "AButton"],
     "children": [{"name": "Label", "rect": {"size": [300, 100]}, "components": ["Text"]}]}]})");
        StepFrames(1);
    }
    // Steps one more frame after the page counts as shown, so the pop-in is already running when a
    // test looks at it.
    UIAnimPage_1* Open() {
        UIManager::instance().PushView(kRules);
        StepUntil([] { return UIManager::instance().IsShowView(kRules); }, 10);
        StepFrames(1);
        return dynamic_cast<UIAnimPage_1*>(UIManager::instance().GetUI(kRules));
    }
    // Invokes the button's click event directly, so no pointer position or hit test is involved.
    void Tap(UIAnimPage_1* page) {
        page->GetGameObject()->FindChild("ContinueBtn")->GetComponent<AButton>()->OnClick().Invoke();
    }
    // Reads x alone, which is enough because the tests only compare a part with zero or full size.
    // The path must exist in the template, as the result of FindChild is not checked.
    float Scale(UIAnimPage_1* page, const char* path) {
        return page->GetGameObject()->FindChild(path)->GetTransform()->LocalScale().x;
    }

    testing::PageWorld world;
};

TEST_F(AnimPageTest, TheFirstTapSkipsThePopInAndTheSecondClosesThePage) {
    UIAnimPage_1* page = Open();
    ASSERT_NE(page, nullptr);
    AdvanceTime(0.3f);
    EXPECT_EQ(Scale(page, "Panel/Item3"), 0.0f);
    Tap(page);
    // No frame runs after the tap, so the skip must bring the waiting parts and the button's label
    // to full size within the click itself.
    EXPECT_FLOAT_EQ(Scale(page, "Panel/Item3"), 1.0f);
    EXPECT_FLOAT_EQ(Scale(page, "ContinueBtn/Label"), 1.0f);
    EXPECT_TRUE(UIManager::instance().IsShowView(kRules));
    AdvanceTime(0.3f);  // past the button's repeat guard
    Tap(page);
    EXPECT_FALSE(UIManager::instance().IsShowView(kRules));
    // The page object is still readable after closing, and its counter includes the tap that
    // skipped as well as the one that closed.
    EXPECT_EQ(page->ClickCount(), 2);
}

TEST_F(AnimPageTest, AfterThePopInEndsByItselfOneTapCloses) {
    UIAnimPage_1* page = Open();
    // Long enough for the whole pop-in to finish untouched, which leaves the first tap nothing to
    // skip.
    AdvanceTime(4.3f);
    EXPECT_TRUE(page->IsSeqComplete());
    Tap(page);
    EXPECT_FALSE(UIManager::instance().IsShowView(kRules));
}

TEST_F(AnimPageTest, ShownAgainAfterASkipItPopsInFromZero) {
    UIAnimPage_1* page = Open();
    // The first tap leaves the parts at full size and the second closes the page. Showing it again
    // must therefore reset the scales, or the title would already stand at 1.
    Tap(page);
    AdvanceTime(0.3f);
    Tap(page);
    ASSERT_FALSE(UIManager::instance().IsShowView(kRules));
    page = Open();
    EXPECT_LT(Scale(page, "Panel/Title"), 0.5f);
    AdvanceTime(0.5f);
    EXPECT_NEAR(Scale(page, "Panel/Title"), 1.0f, 1e-3f);
    EXPECT_EQ(Scale(page, "Panel/Item1"), 0.0f) << "the second part waits its 0.1 s";
}

// The fly page, on a page id of its own.
constexpr int kFlyPage = 9802;

// Extends the rules page fixture for its world and its registrations, then adds a second page
// under another id.
class FlyPageTest : public AnimPageTest {
protected:
    void SetUp() override {
        AnimPageTest::SetUp();
        auto data = std::make_shared<UIData>();
        data->ID = kFlyPage;
        data->ClassName = "UIFlyGoldPage";
        data->TemplatePath = "Assets/Adr/Template/UI/Test/UIFlyGoldPage.template";
        data->LayerType = LayerType::Panel;
        data->PopupType = PopupType::None;
        UIManager::instance().Controller()->Register(data);
        // The itemTemplate path is written from the page root down, so it begins with the name of
        // the UIFly child. maxCount sets three copies per flight.
        world.WriteFile(
            data->TemplatePath,
            R"({"name": "UIFlyGoldPage", "layer": "UI", "rect": {"anchorMin": 0, "anchorMax": 1, "size": [0, 0]},
  "children": [{"name": "UIFly", "components": [{"UIFly": {"itemTemplate": "UIFly/Item", "maxCount": 3}}],
                "children": [{"name": "Item", "components": ["Image"]}]}]})");
        StepFrames(1);
    }
};

TEST_F(FlyPageTest, ThePagePlaysItsPayloadsFlightAndClosesWhenItEnds) {
    auto vo = std::make_shared<UIFlyVo>();
    vo->endPos = {3, 0, 0};
    std::vector<std::string> heard;
    vo->onOneStepComplete = [&] { heard.emplace_back("first"); };
    vo->onStepComplete = [&] { heard.emplace_back("arrive"); };
    vo->OnClosed = [&] { heard.emplace_back("closed"); };
    UIManager::instance().PushView(kFlyPage, vo);
    StepUntil([] { return UIManager::instance().IsShowView(kFlyPage); }, 10);
    ASSERT_TRUE(UIManager::instance().IsShowView(kFlyPage));
    // Three copies land at 1.0, 1.08 and 1.16 s, which gives one first arrival and two others. The
    // closed callback must come after the last of them.
    AdvanceTime(1.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "arrive", "arrive", "closed"}));
    EXPECT_FALSE(UIManager::instance().IsShowView(kFlyPage));
}

// ---- safe area ----

class SafeAreaTest : public eng::testing::AppFixture {};

TEST_F(SafeAreaTest, ANotchedScreenPullsInOnlyTheTopAndRightAnchors) {
    // Screen size and safe area are set before the component is added, since it applies them when
    // it starts. The top anchor becomes 2300 / 2400 = 0.9583.
    eng::screen::SetSize(1080, 2400);
    eng::screen::SetSafeArea({0, 0, 1080, 2300});
    GameObject* go = GameObject::CreateWith<eng::ui::RectTransform>("Safe");
    auto* rect = go->GetComponent<eng::ui::RectTransform>();
    go->AddComponent<SafeArea>();
    StepFrames(1);
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.0f));
    EXPECT_NEAR(rect->AnchorMax().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().y, 0.9583f, 1e-4f);
    ASSERT_NE(SafeArea::Instance(), nullptr);
    // The rectangle is x, y, width, height: its right edge is 40 + 1000 = 1040 of 1080, and its
    // top is 60 + 2340 = 2400, the full height. The offsets of 40 and 60 do not move the
    // lower-left anchor.
    SafeArea::Instance()->ApplySafeArea({40, 60, 1000, 2340});
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.0f)) << "left and bottom stay at the edges";
    EXPECT_NEAR(rect->AnchorMax().x, 1040.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().y, 1.0f, 1e-5f);
}

class ScrollToItemTest : public eng::testing::AppFixture {};

TEST_F(ScrollToItemTest, AHorizontalRowOfFiveScrolledToTheMiddleEndsHalfWay) {
    GameObject* view = GameObject::CreateWith<eng::ui::RectTransform>("View");
    auto* viewRect = view->GetComponent<eng::ui::RectTransform>();
    viewRect->SetSizeDelta({400, 200});
    GameObject* content = GameObject::CreateWith<eng::ui::RectTransform>("Content", view);
    auto* contentRect = content->GetComponent<eng::ui::RectTransform>();
    contentRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetSizeDelta({1000, 200});
    // The cells are never laid out, so the scroll position has to come from the item index and the
    // number of children.
    for (int i = 0; i < 5; ++i) GameObject::CreateWith<eng::ui::RectTransform>("Cell", content);
    auto* scroll = view->AddComponent<eng::ui::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetMovement(eng::ui::ScrollRect::MovementType::Clamped);
    StepFrames(1);
    // The expected value is item / (5 - 1), so item 2 gives 0.5. The order 2, 4, 0 scrolls
    // forwards as well as back.
    for (const auto& [item, expected] : std::vector<std::pair<int, float>>{{2, 0.5f}, {4, 1.0f}, {0, 0.0f}}) {
        ScrollRectExtensions::ScrollToItem(scroll, item, 0.2f);
        // Outlasts the scroll time of 0.2 s, so the final position is read and not one on the way.
        AdvanceTime(0.5f);
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), expected, 1e-3f) << item;
    }
}

class BubbleTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::ui::RegisterComponents();
        RegisterSharedWidgetComponents();
        // Endless time reads in minutes, the rest as a count.
        struct MinutesShelf : ItemShelf {
            std::string ItemCountDesc(int id, int count) const override {
                return id == kEndless ? std::to_string(count) + "m" : "x" + std::to_string(count);
            }
        };
        WidgetPorts::Install<ItemShelf>(std::make_shared<MinutesShelf>());
        // Stays inactive until the cell template and the content parent are assigned, so enabling
        // the bubble finds both.
        GameObject* root = GameObject::CreateInactive("Bubble");
        GameObject* content = GameObject::Create("Content", root);
        GameObject* cell = GameObject::Create("Cell", root);
        GameObject::Create("Icon", cell)->AddComponent<eng::ui::Image>();
        GameObject::CreateWith<eng::ui::RectTransform>("Num", cell)->AddComponent<eng::ui::Text>();
        bubble = root->AddComponent<BubbleItemReward>();
        bubble->template_ = eng::Weak<GameObject>(cell);
        bubble->content = eng::Weak<eng::Transform>(content->GetTransform());
        root->SetActive(true);
        StepFrames(1);
    }
    // Press and release fall in separate frames, so the widget can see each of them.
    void Tap() {
        eng::input::InjectPointerDown({500, 500});
        StepFrames(1);
        eng::input::InjectPointerUp({500, 500});
        StepFrames(1);
    }
    // Skips inactive cells, which stay in the list for reuse, and keeps the list order so that
    // tests can compare against the reward order.
    std::vector<std::string> ShownCells() const {
        std::vector<std::string> out;
        for (const auto& c : bubble->Cells()) {
            if (c.Get()->ActiveSelf())
                out.push_back(c.Get()->FindChild("Num")->GetComponent<eng::ui::Text>()->GetText());
        }
        return out;
    }
    static constexpr int kEndless = 8;
    BubbleItemReward* bubble = nullptr;
};

TEST_F(BubbleTest, ATouchWhilePoppingInIsIgnoredAndTheFirstAfterItCloses) {
    bubble->Play({{1, 3, 0}, {kEndless, 30, 0}}, {1, 2, 0});
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"x3", "30m"}));
    EXPECT_EQ(bubble->GetTransform()->Position(), glm::vec3(1, 2, 0));
    // The tap comes right after Play, while the bubble is still popping in, and must not close it.
    // After 0.3 s more the same tap does.
    Tap();
    EXPECT_TRUE(bubble->GetGameObject()->ActiveSelf());
    AdvanceTime(0.3f);
    EXPECT_TRUE(bubble->CanTouch());
    Tap();
    EXPECT_FALSE(bubble->GetGameObject()->ActiveSelf());
}

TEST_F(BubbleTest, FewerRewardsReuseTheFirstCellsInOrderAndAnEmptyListChangesNothing) {
    bubble->Play({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, {0, 0, 0});
    bubble->Play({{4, 4, 0}, {5, 5, 0}}, {0, 0, 0});
    // Stops the test before Cells()[2] is read below. The size of 3 also shows that the second
    // Play added no cells.
    ASSERT_EQ(bubble->Cells().size(), 3u);
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"x4", "x5"}));
    EXPECT_FALSE(bubble->Cells()[2].Get()->ActiveSelf());
    // The empty list is turned away before anything is applied: the cells keep their texts and the
    // bubble does not move to {9, 9, 9}.
    bubble->Play({}, {9, 9, 9});
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"x4", "x5"}));
    EXPECT_EQ(bubble->GetTransform()->Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Orvane
