/*
 * Runs the page manager against a UI frame built for each test and checks what callers can
 * observe: which pages show, their sorting orders, layer counts, the input block count and the
 * order of life-cycle calls. A test usually writes a page's template, pushes the page and steps
 * frames until it shows, because a first push finishes only after the template has arrived. Pages
 * made as the noting class append to one shared event list, which is emptied before each test.
 * Blocks and unblocks travel over the bus, so a frame has to be stepped before a change in the
 * block count can be seen.
 */
#include "framework/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/event_system.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_root.h"

namespace Orvane {
namespace {

// One list shared by all page objects, created on first use. It outlives a single test, so SetUp
// empties it, and a test that cares only about a later step clears it again.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A page that notes its life cycle.
class NotingPage : public UIBase {
public:
    // The base runs first and the note follows, so an entry means the base part has finished. The
    // name comes from the descriptor, so UiData must be set before this call, and a page from
    // Custom notes itself as "UIShopPage".
    void InitEvent() override {
        UIBase::InitEvent();
        Events().push_back(UiData->ClassName + ".InitEvent");
    }
    // Expected on every opening, also when a shown page is merely refreshed, whereas InitEvent is
    // expected once per page object.
    void InitView() override {
        UIBase::InitView();
        Events().push_back(UiData->ClassName + ".InitView");
    }
    // Expected once for a close that really hides the page; closing a hidden page again must add
    // no entry.
    void RemoveView() override {
        UIBase::RemoveView();
        Events().push_back(UiData->ClassName + ".RemoveView");
    }
    // Expected after InitView on the first opening only; a reopened page must not note it again.
    void PreloadOnce() override {
        UIBase::PreloadOnce();
        Events().push_back(UiData->ClassName + ".PreloadOnce");
    }
};

// A page that completes its preload only when told.
class SlowPage : public NotingPage {
public:
    // Keeps the callback instead of running it and skips the base version, so the page stays in
    // preparation until a test calls PreloadComplete. The note has a fixed name, so it stands out
    // among the "UIShopPage" entries.
    void Preload(std::function<void()> callback) override {
        PreloadCb = std::move(callback);
        Events().push_back("SlowPage.Preload");
    }
};

// These ids have to match the page table, since the manager finds class and template through them.
// Descriptors made by the tests use ids from 9000 up, clear of these.
constexpr int kLobby = 1, kGame = 2, kGM = 1000, kTips = 1003, kLoading = 1009, kLoadingScene = 1010, kReward = 3000,
              kShop = 4004, kStarter = 4005, kNoAd = 4006, kDeposit = 4007;

class PagesTest : public eng::testing::AppFixture {
protected:
    // The event list is emptied before the world is built, and the page classes are registered
    // before any test opens a page, because the class is looked up by name when the page object is
    // made.
    void SetUp() override {
        AppFixture::SetUp();
        Events().clear();
        world.Build();
        ASSERT_NE(world.frame, nullptr);
        for (const char* name : {"UIShopPage", "UIGiftPackStarterPage", "UIGiftPackNoAdPage", "UIDepositPage",
                                 "UILobbyPage", "UIGamePage", "UITipsPage", "UITipsCollectionPage"}) {
            // A page whose class name is not registered is made as the plain base page and notes
            // nothing; the UISettingPage test depends on that name being absent here.
            eng::ComponentRegistry::Register<NotingPage>(name);
        }
        StepFrames(1);  // the root starts and subscribes
    }
    UIManager& M() { return UIManager::instance(); }
    UIRoot* Root() { return world.frame->GetComponent<UIRoot>(); }
    // Opens a page whose template has to arrive first and steps until it shows.
    UIBase* Open(int id, std::any data = {}, std::function<void()> ac = nullptr) {
        // The template must exist before the push, because the push starts the load.
        world.WritePage(id);
        M().PushView(id, std::move(data), std::move(ac));
        // The result is dropped, so a page that does not show within the limit only surfaces
        // through the returned pointer or the caller's own checks.
        StepUntil([&] { return M().IsShowView(id); }, 10);
        return M().GetUI(id);
    }
    // A descriptor of our own, for layers and types the table has no page of.
    int Custom(int id, LayerType layer, PopupType popup, bool dark = false) {
        // Each descriptor reuses the shop page's class, so its page is a noting one, but it gets a
        // template path of its own: id 9001 reads ".../Page9001.template".
        auto data = std::make_shared<UIData>();
        data->ID = id;
        data->ClassName = "UIShopPage";
        data->TemplatePath = "Assets/Adr/Template/UI/Test/Page" + std::to_string(id) + ".template";
        data->LayerType = layer;
        data->PopupType = popup;
        data->IsDarkRect = dark;
        M().Controller()->Register(data);
        return id;
    }
    eng::GameObject* LayerObject(LayerType t) { return M().uiLayer()->Layer(t); }

    testing::PageWorld world;
};

TEST_F(PagesTest, TheUIFrameTemplateBringsItsLayersOverlaysAndCamera) {
    for (const char* path :
         {"scene", "sole", "panel", "loading", "sole/soleBlack", "panel/panelBlack", "EventSystem"}) {
        // The paths are relative to the frame, so the two black overlays are expected as children
        // of the layers they darken.
        EXPECT_NE(world.frame->FindChild(path), nullptr) << path;
    }
    EXPECT_EQ(LayerObject(LayerType::Panel), world.frame->FindChild("panel"))
        << "taken from the template, not made";
    EXPECT_FALSE(M().uiLayer()->panelBlack()->ActiveSelf());
    ASSERT_NE(Root(), nullptr);
    EXPECT_NE(Root()->UICamera(), nullptr);
    EXPECT_EQ(Root()->MainCanvas()->GetRenderMode(), eng::ui::RenderMode::ScreenSpaceCamera);
}

// The columns give the id with no festival, at Christmas and at Valentine. A name without its own
// variant keeps the plain id: UISettingPage is 1001, 10011 and again 1001. Lookup is
// case-sensitive and an unknown name gives 0, so "uilobbypage" yields 0 where "UILobbyPage" yields
// 1.
TEST_F(PagesTest, RegistryHoldsEveryPageAndNamesResolveByFestival) {
    // Exact on purpose: adding or removing a table entry has to be matched here.
    EXPECT_EQ(M().Controller()->uiMap.size(), 87u);
    struct Case {
        const char* name;
        int none, christmas, valentine;
    };
    const Case cases[] = {
        {"UILobbyPage", 1, 1, 1},
        {"uilobbypage", 0, 0, 0},
        {"UIHeartPage", 0, 0, 0},
        {"UIByteLeftBarPage", 0, 0, 0},
        {"UISettingPage", 1001, 10011, 1001},
        {"UILoadingScenePage", 1010, 10101, 1010},
        {"UIGameWinPage", 2001, 20011, 2001},
        {"FestivalPage", 3004, 30041, 30042},
        {"UIEasterChallengeView", 5807, 5807, 5807},
    };
    FestivalType type = FestivalType::None;
    bool open = false;
    // Both functions capture the locals by reference, so assigning open and type in the loop
    // changes the next lookup without setting the state again.
    UIConfig::SetFestivalState([&] { return open; }, [&] { return type; });
    for (const auto& c : cases) {
        // From the second case on, type still holds Valentine from the round before, so this also
        // checks that the type is ignored while no festival is open.
        open = false;
        EXPECT_EQ(UIConfig::GetId(c.name), c.none) << c.name;
        open = true;
        type = FestivalType::Christmas;
        EXPECT_EQ(UIConfig::GetId(c.name), c.christmas) << c.name;
        type = FestivalType::Valentine;
        EXPECT_EQ(UIConfig::GetId(c.name), c.valentine) << c.name;
    }
    // The festival is still open here but has type None, and FestivalPage then resolves to its
    // Christmas id, 30041, not to the plain 3004.
    type = FestivalType::None;
    EXPECT_EQ(UIConfig::GetId("FestivalPage"), 30041);
    EXPECT_TRUE(Log().Contains("未知预制体"));
    // The unknown name resolves to 0, and pushing id 0 must end in a logged error.
    M().PushView(UIConfig::GetId("UIHeartPage"));
    EXPECT_TRUE(Log().Contains("Error None ID = 0"));
}

// Sets no festival state itself, so the plain ids are expected; state set by another test must not
// carry over into this one.
TEST_F(PagesTest, WithoutAFestivalSeamNoFestivalIsOpen) {
    EXPECT_EQ(UIConfig::GetId("UIGamePropPage"), 2006);
    EXPECT_EQ(UIConfig::GetId("FestivalPage"), 3004);
}

// Ids 1001 and 10011 share the class name UISettingPage. The message is counted per class and not
// per id, so it stays at one after the second page has opened.
TEST_F(PagesTest, APageOfAClassNotBuiltYetOpensAsTheBasePageAndSaysSoOnce) {
    UIBase* page = Open(1001);  // UISettingPage has no class yet
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(eng::ComponentRegistry::ClassNameOf(*page), "UIBase");
    EXPECT_EQ(page->SortingOrder(), 400);
    EXPECT_EQ(Log().Count("page class UISettingPage is not built yet"), 1);
    page->Close(true, PopupType::None);
    // Longer than the 0.25 s an exit animation takes, so the page is gone whichever type it has.
    AdvanceTime(0.3f);
    EXPECT_FALSE(M().IsShowView(1001));
    world.WritePage(10011);
    Open(10011);  // the same class under its Christmas id
    EXPECT_TRUE(M().IsShowView(10011));
    EXPECT_EQ(Log().Count("page class UISettingPage is not built yet"), 1);
}

TEST_F(PagesTest, ANewPageShowsInALaterFrameAndItsCallbackRunsRightAfterPlacing) {
    world.WritePage(kShop);
    int calls = 0;
    // The payload is made a std::string explicitly; a bare literal would be stored as const char*
    // and the any_cast below would throw.
    M().PushView(kShop, std::string("first"), [&] { ++calls; });
    EXPECT_FALSE(M().HasUI(kShop));
    EXPECT_EQ(M().GetUILayerNum(LayerType::Panel), 1) << "a loading page counts on its layer";
    EXPECT_EQ(Root()->BlockNum(), 0) << "blocks take effect when the bus delivers";
    ASSERT_TRUE(StepUntil([&] { return M().IsShowView(kShop); }, 10));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"UIShopPage.InitEvent", "UIShopPage.InitView",
                                                  "UIShopPage.PreloadOnce"}));
    // The release of the loading block is a bus message as well, so one more frame delivers it
    // before the count is read.
    StepFrames(1);
    EXPECT_EQ(Root()->BlockNum(), 0);
    EXPECT_TRUE(eng::ui::EventSystem::Current()->Enabled());
    EXPECT_EQ(std::any_cast<std::string>(M().GetUI(kShop)->GetBackData()), "first");
}

TEST_F(PagesTest, AHiddenPageReopensInsideTheCallAndPreloadOnceRunsOnlyOnce) {
    UIBase* page = Open(kShop);
    page->Close();
    EXPECT_FALSE(M().IsShowView(kShop));
    Events().clear();
    int calls = 0;
    // The page object exists already, so no template has to arrive and the callback has run when
    // the call returns. The braces make an empty payload, which must replace the earlier one.
    M().PushView(kShop, {}, [&] { ++calls; });
    EXPECT_TRUE(M().IsShowView(kShop));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"UIShopPage.InitView"}));
    EXPECT_FALSE(page->GetBackData().has_value()) << "an opening without payload replaces it with none";
}

// A push on a shown page runs InitView and swaps the payload, but neither runs the callback nor
// counts the page twice. The layer count stays at 1, so one close brings it to 0.
TEST_F(PagesTest, OpeningAShownPageAgainOnlyRefreshesItAndOneCloseEmptiesTheLayerCount) {
    UIBase* page = Open(kShop);
    Events().clear();
    int calls = 0;
    M().PushView(kShop, 7, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"UIShopPage.InitView"}));
    EXPECT_EQ(std::any_cast<int>(page->GetBackData()), 7);
    EXPECT_EQ(M().GetUILayerNum(LayerType::Panel), 1);
    page->Close();
    EXPECT_EQ(M().GetUILayerNum(LayerType::Panel), 0);
    page->Close();
    EXPECT_EQ(Events().back(), "UIShopPage.RemoveView");
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "UIShopPage.RemoveView"), 1)
        << "closing a hidden page again announces nothing";
}

// The second push is dropped whole, payload and callback alike: the page shows with 1 and only the
// first callback runs.
TEST_F(PagesTest, ASecondOpeningWhileTheTemplateLoadsIsIgnored) {
    world.WritePage(kShop);
    int first = 0, second = 0;
    M().PushView(kShop, 1, [&] { ++first; });
    M().PushView(kShop, 2, [&] { ++second; });
    ASSERT_TRUE(StepUntil([&] { return M().IsShowView(kShop); }, 10));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(std::any_cast<int>(M().GetUI(kShop)->GetBackData()), 1);
}

TEST_F(PagesTest, APageClosedWhileItsTemplateLoadsStaysHiddenAndInputIsFreed) {
    world.WritePage(kShop);
    int calls = 0;
    M().PushView(kShop, {}, [&] { ++calls; });
    M().CloseView(kShop, false, PopupType::None);
    // Enough frames for the template to arrive. The page object is then made and kept, but not
    // shown, and neither its callback nor its layer count may remain.
    StepFrames(4);
    EXPECT_TRUE(M().HasUI(kShop));
    EXPECT_FALSE(M().IsShowView(kShop));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(M().GetUILayerNum(LayerType::Panel), 0);
    EXPECT_EQ(Root()->BlockNum(), 0);
    // The earlier close holds back one arrival only; this push finds the hidden object and shows
    // it inside the call.
    M().PushView(kShop);
    EXPECT_TRUE(M().IsShowView(kShop));
}

TEST_F(PagesTest, APageClosedDuringItsEnterAnimationLeavesWhenItsExitEnds) {
    UIBase* page = Open(kShop);  // MinToMax: the panel still grows
    eng::Transform* panel = page->GetTransform()->Find("Panel");
    // A scale below 1 proves that the enter animation is still running when the close comes.
    EXPECT_LT(panel->LocalScale().x, 1.0f);
    M().CloseView(kShop, true, PopupType::None);
    M().CloseView(kShop, true, PopupType::None);  // a second close while leaving is nothing
    StepFrames(1);
    EXPECT_EQ(Root()->BlockNum(), 1) << "one block for the one closing";
    // Outlasts the 0.25 s exit, after which the page is hidden and RemoveView has been noted once
    // despite two closes.
    AdvanceTime(0.3f);
    EXPECT_FALSE(M().IsShowView(kShop));
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "UIShopPage.RemoveView"), 1);
    StepFrames(1);
    EXPECT_EQ(Root()->BlockNum(), 0);
    // The exit animation works on the page's root, so without a reset on placing the page would
    // come back at the scale the exit left.
    M().PushView(kShop);
    EXPECT_EQ(page->GetTransform()->LocalScale(), glm::vec3(1.0f)) << "placing resets the root";
}

// Each round ends with the page destroyed, so the next Open loads the template again and makes a
// new object under the same id.
TEST_F(PagesTest, APageDestroyedWhileShownOrLeavingGivesBackItsBlockAndItsLayerCount) {
    struct Case {
        const char* name;
        bool animatedClose;  // destroyed while its exit animation runs
        bool byManager;      // DestroyView, else its object destroyed directly
    };
    const Case cases[] = {
        {"leaving, DestroyView", true, true},
        {"leaving, object destroyed", true, false},
        {"shown, object destroyed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBase* page = Open(kShop);
        ASSERT_NE(page, nullptr);
        StepFrames(1);
        ASSERT_EQ(Root()->BlockNum(), 0);
        if (c.animatedClose) M().CloseView(kShop, true, PopupType::None);
        // Delivers the block of the closing animation before the page goes, so there is a counted
        // block to give back.
        StepFrames(1);
        if (c.byManager) {
            M().DestroyView(kShop);
        } else {
            // Goes round DestroyView, so the manager has to notice the loss of the object by
            // itself.
            eng::Destroy(page->GetGameObject());
        }
        StepFrames(2);
        EXPECT_FALSE(M().HasUI(kShop));
        EXPECT_EQ(Root()->BlockNum(), 0) << "input must not wait for the failsafe";
        EXPECT_TRUE(eng::ui::EventSystem::Current()->Enabled());
        EXPECT_EQ(M().GetUILayerNum(LayerType::Panel), 0);
    }
}

TEST_F(PagesTest, TemplateThatFailsToLoadFreesItsPageAndItsBlock) {
    // The load fails, so the failure path has to undo what the push set up: the loading entry, the
    // layer count and the input block.
    M().PushView(kShop);  // no template written
    StepFrames(3);
    EXPECT_FALSE(M().IsLoading(kShop));
    EXPECT_EQ(M().GetUILayerNum(LayerType::Panel), 0);
    EXPECT_EQ(Root()->BlockNum(), 0);
    EXPECT_TRUE(Log().Contains("page 4004 did not load"));
}

// A panel page's order is 400 plus 40 for each page already shown on the layer. It follows their
// number and not the highest order: after the shop page closes two remain, so the deposit page
// gets 400 + 2 * 40 = 480. The loading page has the fixed order 599.
TEST_F(PagesTest, PanelPagesStackByFortyAndTheLoadingPageSitsAt599) {
    EXPECT_EQ(Open(kShop)->SortingOrder(), 400);
    EXPECT_EQ(Open(kStarter)->SortingOrder(), 440);
    EXPECT_EQ(Open(kNoAd)->SortingOrder(), 480);
    M().GetUI(kShop)->Close();
    EXPECT_EQ(Open(kDeposit)->SortingOrder(), 480);
    EXPECT_EQ(Open(kLoading)->SortingOrder(), 599);
    EXPECT_EQ(Open(kGM)->SortingOrder(), 640);
    EXPECT_EQ(Open(kReward)->SortingOrder(), 680);
    // The order must also be on the page's canvas, with overriding switched on, and not just be
    // reported by the page.
    EXPECT_EQ(M().GetUI(kDeposit)->PageCanvas()->SortingOrder(), 480);
    EXPECT_TRUE(M().GetUI(kDeposit)->PageCanvas()->OverrideSorting());
}

// A sole page replaces the other sole page but leaves panel pages alone, while a scene page closes
// both. The game page gets 200 again, which shows that the lobby no longer counted when the order
// was set.
TEST_F(PagesTest, TheSoleLayerReplacesItsPageAndTheSceneLayerClosesEverything) {
    Open(kLobby);
    EXPECT_EQ(M().GetUI(kLobby)->SortingOrder(), 200);
    Open(kShop);
    UIBase* game = Open(kGame);
    EXPECT_FALSE(M().IsShowView(kLobby));
    EXPECT_TRUE(M().IsShowView(kShop));
    EXPECT_EQ(game->SortingOrder(), 200);
    int scene = Custom(9000, LayerType::Scene, PopupType::None);
    world.WritePage(scene);
    UIBase* scenePage = Open(scene);
    EXPECT_EQ(scenePage->SortingOrder(), 0);
    EXPECT_FALSE(M().IsShowView(kGame));
    EXPECT_FALSE(M().IsShowView(kShop));
}

// The new page's slide type makes the old page slide out as well instead of closing at once. While
// it slides it is still counted, so the new page gets 200 + 40 = 240.
TEST_F(PagesTest, ASolePageSlidesOutWhenTheNewOneComesWithASlide) {
    Open(kLobby);
    int sliding = Custom(9001, LayerType::Sole, PopupType::LeftToRight);
    world.WritePage(sliding);
    UIBase* next = Open(sliding);
    EXPECT_TRUE(M().IsShowView(kLobby)) << "the old page slides for 0.5 s";
    EXPECT_EQ(next->SortingOrder(), 240) << "the sliding page still counts";
    AdvanceTime(0.6f);
    EXPECT_FALSE(M().IsShowView(kLobby));
    EXPECT_TRUE(Log().Contains("UI=>UILobbyPage"));
}

// The old page disappears in the middle of its slide, so its end can no longer be what frees input
// for the new page. Both ways in are covered: a template that has to load and an object that
// already exists.
TEST_F(PagesTest, ASolePageDestroyedWhileSlidingOutStillLetsTheNewOneFreeInput) {
    const int a = Custom(9001, LayerType::Sole, PopupType::LeftToRight);
    const int b = Custom(9003, LayerType::Sole, PopupType::LeftToRight);
    world.WritePage(a);
    world.WritePage(b);
    struct Case {
        const char* name;
        int before, opened;  // the page shown, the page that replaces it
    };
    const Case cases[] = {
        {"a page opened for the first time", kLobby, a},
        {"a hidden page opened again", b, a},
    };
    Open(b);
    AdvanceTime(0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first round the lobby replaces b; in the second b is hidden by then and is opened
        // again.
        if (!M().IsShowView(c.before)) Open(c.before);
        // Lets the slides caused by the setup finish, so the only one left running later is the
        // one under test.
        AdvanceTime(0.6f);
        ASSERT_TRUE(M().IsShowView(c.before));
        M().PushView(c.opened);
        StepUntil([&] { return M().IsShowView(c.opened); }, 10);
        // Only two frames, to stay inside the 0.5 s slide; the old page must still be there to be
        // destroyed.
        StepFrames(2);
        ASSERT_TRUE(M().IsShowView(c.before)) << "still sliding out";
        M().DestroyView(c.before);
        // Longer than any slide but far below the ten seconds of the failsafe, so a count of 0 has
        // to come from the normal release.
        AdvanceTime(1.0f);
        EXPECT_EQ(Root()->BlockNum(), 0) << "input must not wait for the failsafe";
        // Leaves page a hidden but still made, which is the starting point the second case needs.
        M().GetUI(c.opened)->Close();
    }
}

TEST_F(PagesTest, TheDarkOverlaySitsUnderTheTopmostPageThatAsksForIt) {
    int dark = Custom(9002, LayerType::Panel, PopupType::None, true);
    world.WritePage(dark);
    eng::GameObject* black = M().uiLayer()->panelBlack();
    Open(kShop);
    EXPECT_FALSE(black->ActiveSelf());
    UIBase* page = Open(dark);
    EXPECT_TRUE(black->ActiveSelf());
    // The overlay must be the sibling directly before the page, so it darkens the pages beneath
    // and not the page itself.
    EXPECT_EQ(black->GetTransform()->GetSiblingIndex() + 1, page->GetTransform()->GetSiblingIndex());
    page->Close();
    EXPECT_FALSE(black->ActiveSelf());
}

// The enter animation moves or scales the child "Panel". Sideways slides take 0.5 s to enter, the
// other moving types 0.25 s, and every animated exit takes 0.25 s.
TEST_F(PagesTest, EveryPopupTypeAnimatesInOnThePanelAndOutOnTheRoot) {
    struct Case {
        PopupType type;
        float enterTime;
        float exitTime;
    };
    const Case cases[] = {{PopupType::None, 0.0f, 0.0f},         {PopupType::MinToMax, 0.25f, 0.25f},
                          {PopupType::MaxToMin, 0.25f, 0.25f},   {PopupType::LeftToRight, 0.5f, 0.25f},
                          {PopupType::RightToLeft, 0.5f, 0.25f}, {PopupType::TopToBottom, 0.25f, 0.25f},
                          {PopupType::BottomToTop, 0.25f, 0.25f}};
    int id = 9100;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Counting up first gives ids 9101 to 9107, so each type has its own descriptor, template
        // and page object.
        Custom(++id, LayerType::Panel, c.type);
        world.WritePage(id);
        UIBase* page = Open(id);
        eng::Transform* panel = page->GetTransform()->Find("Panel");
        // Read right after the page shows: an animated panel is still off its resting scale or
        // position, while type None is at rest at once.
        bool moving = panel->LocalScale() != glm::vec3(1.0f) || panel->LocalPosition() != glm::vec3(0.0f);
        EXPECT_EQ(moving, c.type != PopupType::None);
        AdvanceTime(c.enterTime + 0.05f);
        EXPECT_NEAR(panel->LocalScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(panel->LocalPosition().x, 0.0f, 1e-3f);
        EXPECT_NEAR(panel->LocalPosition().y, 0.0f, 1e-3f);
        M().CloseView(id, true, PopupType::None);
        if (c.type == PopupType::None) {
            EXPECT_FALSE(M().IsShowView(id)) << "type None closes inside the call";
            continue;
        }
        // Brackets the end of the exit: with 0.25 s the page must still show at 0.20 s and be gone
        // at 0.30 s.
        AdvanceTime(c.exitTime - 0.05f);
        EXPECT_TRUE(M().IsShowView(id));
        AdvanceTime(0.1f);
        EXPECT_FALSE(M().IsShowView(id));
    }
}

TEST_F(PagesTest, AClosingTypeGivenByTheCallerWinsOverThePagesOwn) {
    UIBase* page = Open(kShop);
    AdvanceTime(0.3f);
    M().CloseView(kShop, true, PopupType::MaxToMin);
    // No time has passed since the close, so 3 is the start value of the MaxToMin exit on the
    // root. The page's own MinToMax type was not used.
    EXPECT_EQ(page->GetTransform()->LocalScale(), glm::vec3(3.0f));
}

TEST_F(PagesTest, ACustomPreloadPlacesThePageOnlyWhenItCompletes) {
    // Registering the name again replaces the class from SetUp. It has to happen before the page
    // object is made, and the cast to SlowPage below relies on it.
    eng::ComponentRegistry::Register<SlowPage>("UIShopPage");
    world.WritePage(kShop);
    int calls = 0;
    M().PushView(kShop, {}, [&] { ++calls; });
    StepFrames(3);
    auto* page = static_cast<SlowPage*>(M().GetUI(kShop));
    ASSERT_NE(page, nullptr);
    // A preparing page may already count as shown, so the check is that it is not both shown and
    // attached to a parent.
    EXPECT_FALSE(M().IsShowView(kShop) && page->GetTransform()->GetParent() != nullptr);
    EXPECT_EQ(calls, 0);
    // Completing runs the placing and the caller's callback inside this call; no frame is stepped
    // before the count is checked.
    page->PreloadComplete();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"UIShopPage.InitEvent", "SlowPage.Preload",
                                                  "UIShopPage.InitView", "UIShopPage.PreloadOnce"}));
}

TEST_F(PagesTest, APreparationOvertakenOrCancelledFreesInputAndAClosedPageStaysHidden) {
    eng::ComponentRegistry::Register<SlowPage>("UIShopPage");
    world.WritePage(kShop);
    struct Case {
        const char* name;
        bool reopen;  // opened again while preparing, else closed
        bool shown;   // once the preparation completes
    };
    const Case cases[] = {
        {"opened again while it prepares", true, true},
        {"closed while it prepares", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first round there is no page yet and the call must do nothing; in the second it
        // removes the old object so that a new one starts preparing.
        M().DestroyView(kShop);
        M().PushView(kShop);
        ASSERT_TRUE(StepUntil([&] { return M().HasUI(kShop); }, 10));
        auto* page = static_cast<SlowPage*>(M().GetUI(kShop));
        ASSERT_NE(page->PreloadCb, nullptr) << "the first preparation is still running";
        if (c.reopen) {
            M().PushView(kShop);
        } else {
            M().CloseView(kShop, false, PopupType::None);
        }
        StepFrames(2);
        // Completes after the second push or the close has been handled. A reopened page must be
        // placed and counted once, a closed one must neither show nor count.
        page->PreloadComplete();
        StepFrames(2);
        EXPECT_EQ(M().IsShowView(kShop) && page->GetTransform()->GetParent() != nullptr, c.shown);
        EXPECT_EQ(Root()->BlockNum(), 0) << "input must not wait for the failsafe";
        EXPECT_EQ(M().GetUILayerNum(LayerType::Panel), c.shown ? 1 : 0);
    }
}

TEST_F(PagesTest, NestedCanvasesAndSortingRenderersFollowThePageOrderWithoutAccumulating) {
    // Stands for a renderer that sorts itself without a canvas. Its starting order 3 is the offset
    // that has to survive every reordering.
    struct Particles : eng::Component, eng::ui::ISortingRenderer {
        int order = 3;
        int SortingOrder() const override { return order; }
        void SetSortingOrder(int o) override { order = o; }
    };
    UIBase* first = Open(kShop);
    (void)first;
    world.WritePage(kStarter);
    UIBase* page = Open(kStarter);
    auto* nestedObject = eng::GameObject::CreateWith<eng::ui::RectTransform>("Nested", page->GetGameObject());
    auto* nested = nestedObject->AddComponent<eng::ui::Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(5);
    auto* particles = nestedObject->AddComponent<Particles>();
    page->OnDepthChanged();
    // The page is second on its layer at 440, so its own offsets give 440 + 5 = 445 and 440 + 3 =
    // 443.
    EXPECT_EQ(nested->SortingOrder(), 445);
    EXPECT_EQ(particles->order, 443);
    M().GetUI(kShop)->Close();
    page->Close();
    M().PushView(kStarter);
    // Reordering must start from the original offsets each time: the page is now alone at 400, so
    // the canvas gets 405. Taking the current 405 as the offset would give 805.
    page->OnDepthChanged();
    EXPECT_EQ(page->SortingOrder(), 400);
    EXPECT_EQ(nested->SortingOrder(), 405);
    EXPECT_EQ(particles->order, 403);
}

TEST_F(PagesTest, TheMaskIsFittedOncePerPageObject) {
    auto data = M().Controller()->uiMap.at(kShop);
    // Writes a template with a "Mask" child of 10 by 10, so the 1500 by 2400 checked below can
    // only come from the fitting.
    world.WriteFile(
        data->TemplatePath,
        R"({"name": "UIShopPage", "rect": {}, "children": [{"name": "Mask", "rect": {"size": [10, 10]}}]})");
    M().PushView(kShop);
    ASSERT_TRUE(StepUntil([&] { return M().IsShowView(kShop); }, 10));
    UIBase* page = M().GetUI(kShop);
    auto* mask = eng::ui::AsRect(page->GetTransform()->Find("Mask"));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->SizeDelta(), glm::vec2(1500, 2400));
    // A marker size: had reopening fitted the mask again, it would read 1500 by 2400 instead of 20
    // by 20.
    mask->SetSizeDelta({20, 20});
    page->Close();
    M().PushView(kShop);
    EXPECT_EQ(mask->SizeDelta(), glm::vec2(20, 20));
}

TEST_F(PagesTest, BlocksCountAndTheFailsafeFreesInputAfterTenSecondsOfRealTime) {
    auto& bus = PubSubManager::instance();
    // Blocks are counted, not switched: two blocks and one unblock leave 1, so input stays off.
    bus.Publish(GameGlobalEventConfig::EventId_ScreenBlock);
    bus.Publish(GameGlobalEventConfig::EventId_ScreenBlock);
    bus.Publish(GameGlobalEventConfig::EventId_ScreenUnblock);
    StepFrames(1);
    EXPECT_EQ(Root()->BlockNum(), 1);
    EXPECT_FALSE(eng::ui::EventSystem::Current()->Enabled());
    EXPECT_TRUE(eng::ui::EventSystem::Current()->IsPointerOverUi());
    // Scaled time stands still from here, so the failsafe can fire only if it measures real time.
    eng::Time::SetTimeScale(0.0f);  // a paused game
    AdvanceTime(9.0f);
    EXPECT_EQ(Root()->BlockNum(), 1);
    // Brings the total to 10.05 s, just past the limit that 9 s had not reached.
    AdvanceTime(1.05f);
    EXPECT_EQ(Root()->BlockNum(), 0);
    EXPECT_TRUE(eng::ui::EventSystem::Current()->Enabled());
    // The failsafe has already cleared the count, so this release must not take it below 0; at -1
    // the next block would only return it to 0 and leave input on.
    bus.Publish(GameGlobalEventConfig::EventId_ScreenUnblock);  // late release
    StepFrames(1);
    EXPECT_EQ(Root()->BlockNum(), 0);
    EXPECT_TRUE(eng::ui::EventSystem::Current()->Enabled());
}

TEST_F(PagesTest, LoadingPagesOpenByNameAndAStandInClosesWhenAsked) {
    M().OpenLoading();
    // There is no template, so this runs to its limit without the page showing. The failed load
    // must free the id, or the Open below could not start a new one.
    StepUntil([&] { return M().IsShowView(kLoading); }, 10);
    EXPECT_FALSE(M().IsShowView(kLoading)) << "no template yet";
    world.WritePage(kLoading);
    Open(kLoading);
    M().CloseLoading();
    EXPECT_FALSE(M().IsShowView(kLoading));
    M().CloseLoadingScene();  // never made: nothing
}

TEST_F(PagesTest, ALoadingPageClosedBeforeItsTemplateArrivesNeverShows) {
    // Member function pointers let both loading pages go through the same steps.
    struct Case {
        int id;
        void (UIManager::*open)();
        void (UIManager::*close)();
    };
    for (const Case c : {Case{kLoading, &UIManager::OpenLoading, &UIManager::CloseLoading},
                         Case{kLoadingScene, &UIManager::OpenLoadingScene, &UIManager::CloseLoadingScene}}) {
        SCOPED_TRACE(c.id);
        world.WritePage(c.id);
        (M().*c.open)();
        // No frame has been stepped since the opening, so the close below is certain to come while
        // the template is still loading.
        ASSERT_TRUE(M().IsLoading(c.id));
        (M().*c.close)();
        StepFrames(4);
        EXPECT_FALSE(M().IsShowView(c.id)) << "a level ready before its loading screen must not sit under it";
        EXPECT_EQ(Root()->BlockNum(), 0);
    }
}

TEST_F(PagesTest, TheFrameSizeComesFromTheUIFrame) {
    glm::vec2 size;
    glm::vec3 pos;
    // The frame is given one step before its size is read.
    StepFrames(1);
    EXPECT_TRUE(M().GetFullRectSizeDelta(size, pos));
    EXPECT_GT(size.x, 0.0f);
}

TEST_F(PagesTest, ADestroyedPageIsForgottenAndGetsNoMoreMessages) {
    UIBase* page = Open(kTips);
    int hits = 0;
    struct Counter {
        int* hits;
        void On() { ++*hits; }
    } counter{&hits};
    // The handler is filed under the page's instance id, which is what ties it to the page;
    // destroying the page must drop it although the counter itself lives on.
    PubSubManager::instance().Register("ping", page->GetInstanceId(), PlainHandler(&counter, &Counter::On));
    M().DestroyView(kTips);
    StepFrames(1);
    PubSubManager::instance().Publish("ping");
    // The bus delivers on a later frame, so without this step the count would be 0 even if the
    // handler were still registered.
    StepFrames(1);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(M().HasUI(kTips));
    // Matches the logged text letter for letter, so the two have to change together.
    EXPECT_TRUE(Log().Contains("DestoryViewUITipsPage"));
}

}  // namespace
}  // namespace Orvane
