/*
 * Opens the pass pages from their real templates and checks what a player would see: rows,
 * markers, buttons, dialogs and chest pages. The fixtures stack up: one registers the components,
 * builds the page world and runs the pass start-up, and the second adds a desktop host with a
 * catalogue and the live shop. Tests change the record through the controller, open a page, then
 * step frames or advance time before they look, because pages and animations settle over several
 * frames. Widgets are found by path, so the tests also depend on the templates' child names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/startup/controller_inits.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/anim/registration.h"
#include "engine/assets/assets.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/registration.h"
#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_install.h"
#include "events/progress/pass/pass_shop_pages.h"
#include "events/progress/pass/pass_test_world.h"
#include "events/progress/pass/pass_track_page.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/ui_tips_page.h"
#include "framework/widgets/widget_registration.h"
#include "shop/purchase/pay_controller.h"
#include "shop/purchase/purchase_test_world.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_install.h"
#include "shop/rewards/reward_page_vo.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {
namespace {

using namespace pass_testing;

// Reads a whole config file into a string. A file that can't be opened gives an empty string, so a
// wrong name is not reported at this point.
std::string ShippedTable(const char* name) {
    std::ifstream in(eng::assets::ResolveAddress(std::string("Assets/Adr/Config/") + name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pass pages from their shipped templates over the page manager, on the shipped table of
// levels 0 to 30 per theme.
class PassPagesTest : public PassWorld {
protected:
    void SetUp() override {
        PassWorld::SetUp();
        // Assigned after the base SetUp, so the shipped rows are the ones in force for these
        // tests.
        GameConfig::ConfigData::game_pass =
            GameConfig::BuildReader<GameConfig::Game_PassCfgReader>(ShippedTable("Game_PassCfg.json"));
        // The component types must be known before a template that names them is instantiated, so
        // all registration comes before the first page opens.
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::anim::RegisterComponents();
        eng::ui::RegisterListComponents();
        RegisterRewardComponents();
        RegisterPassComponents();
        world.Build(true);
        // as the game installs it: the pass products complete through the shop
        InstallPass();
        ControllerInits::Run("PassController");
    }
    bool CapturePages() const override { return false; }
    UIPassPage* Open() {
        Pass().OpenPassPage(std::make_shared<UIPassPageVo>());
        StepFrames(3);
        // Names the theme 1 page, so the result is null when another theme is running or the page
        // failed to open.
        return dynamic_cast<UIPassPage*>(UIManager::instance().GetUI(UIConfig::GetId("UIPassPage1")));
    }
    static bool Shown(const char* page) { return UIManager::instance().IsShowView(UIConfig::GetId(page)); }
    // The row object under the list showing `level`, null when none does.
    static eng::GameObject* RowOf(UIPassPage* page, int level) {
        eng::GameObject* content = page->GetGameObject()->FindChild("Content/ScrollViewMY/Viewport/Content");
        for (int i = 0; content != nullptr && i < content->ChildCount(); ++i) {
            eng::GameObject* row = content->GetChild(i);
            // The head, the bank and inactive rows are passed over, so a match is a visible level
            // row and not a leftover that still carries old data.
            const auto* item = row->GetComponent<PassItem>();
            if (item != nullptr && item->Data().type == PSIType::Body && item->Data().level == level && row->ActiveSelf())
                return row;
        }
        return nullptr;
    }
    static std::string Markers(eng::GameObject* row, const char* cell) {
        std::string shown;
        for (const char* m : {"Tick", "Button", "Lock"}) {
            // A missing child counts as not shown. Several active markers are joined in this fixed
            // order, such as "Tick+Button", and none gives "-", so one string compares the whole
            // state of a cell.
            eng::GameObject* go = row->FindChild(std::string("Body/") + cell + "/State/" + m);
            if (go != nullptr && go->ActiveSelf()) shown += (shown.empty() ? "" : "+") + std::string(m);
        }
        return shown.empty() ? "-" : shown;
    }

    testing::PageWorld world;
};

TEST_F(PassPagesTest, TheTrackListsAnEmptyHeadEveryLevelOfTheThemeAndTheBank) {
    Win();
    UIPassPage* page = Open();
    ASSERT_NE(page, nullptr);
    // Levels 0 to 30 make 31 rows; the head and the bank bring the list to 33, at indexes 0 to 32.
    ASSERT_EQ(page->Rows().size(), 33u);
    EXPECT_EQ(page->Rows().front().type, PSIType::Head);
    EXPECT_EQ(page->Rows().back().type, PSIType::End);
    EXPECT_EQ(page->ItemSizeFunc(0).y, 0.0f);
    EXPECT_EQ(page->ItemSizeFunc(1).y, 284.0f);
    EXPECT_EQ(page->ItemSizeFunc(32).y, 375.0f);
    // One past the last row: an index out of range gives a zero size.
    EXPECT_EQ(page->ItemSizeFunc(33), glm::vec2(0.0f));
}

TEST_F(PassPagesTest, OpeningWithoutStagedPointsOnlyShowsAndHidesTheMask) {
    Win();
    // Whatever the win staged is taken back, to leave the page nothing to apply.
    Record().SetStagingProgress(0);
    UIPassPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsMaskShown());
    AdvanceTime(0.7f);
    EXPECT_FALSE(page->IsMaskShown());
    EXPECT_EQ(Record().Level, 1);
}

TEST_F(PassPagesTest, ThePageAppliesTheStagedPointsWhenItShows) {
    Win();
    Record().SetStagingProgress(4);  // the shipped row 1 takes 3
    Open();
    // Six seconds give the progress animation time to finish. The 4 staged points cover row 1's 3,
    // so the level goes from 1 to 2, and the staged count falls to 0 because the whole amount is
    // taken, not just the row's 3.
    AdvanceTime(6.0f);
    EXPECT_EQ(Record().Level, 2);
    EXPECT_EQ(Record().StagingProgress(), 0);
}

TEST_F(PassPagesTest, PaidCellsShowTheLockUntilAPassIsOwnedAndFreeCellsNever) {
    struct C {
        const char* name;
        int product;  // 0: nothing bought
        const char* free0;
        const char* paid0;
        const char* paid1;
    };
    // In a fresh cycle level 0 is finished and level 1 is not. Buying either pass turns the
    // finished row's paid lock into a claim button and removes the unfinished row's lock, while
    // the free cells stay the same.
    for (const C& c : {C{"no pass", 0, "Button", "Lock", "Lock"}, C{"the pass", 10001, "Button", "Button", "-"},
                       C{"the high pass", 10002, "Button", "Button", "-"}}) {
        SCOPED_TRACE(c.name);
        Pass().ResetPassCycle();
        Pass().ActivatePassEvent();
        if (c.product != 0) Pass().CheckBuyPass(ShopRow(c.product));
        UIPassPage* page = Open();
        ASSERT_NE(page, nullptr);
        AdvanceTime(0.6f);
        eng::GameObject* row0 = RowOf(page, 0);
        eng::GameObject* row1 = RowOf(page, 1);
        ASSERT_NE(row0, nullptr);
        ASSERT_NE(row1, nullptr);
        EXPECT_EQ(Markers(row0, "Free"), c.free0) << "a finished row's free cell";
        EXPECT_EQ(Markers(row0, "Paid"), c.paid0) << "a finished row's paid cell";
        EXPECT_EQ(Markers(row1, "Free"), "-") << "an unfinished row's free cell";
        EXPECT_EQ(Markers(row1, "Paid"), c.paid1) << "an unfinished row's paid cell";
        page->Close();
        StepFrames(2);
        // The ownership flags are cleared by hand so the next case starts without a pass.
        Record().IsBuyPass = Record().IsBuyHeightPass = false;
    }
}

TEST_F(PassPagesTest, ClaimingFromAFreeCellMarksItClaimedWithATick) {
    Win();
    UIPassPage* page = Open();
    AdvanceTime(0.6f);
    eng::GameObject* row0 = RowOf(page, 0);
    ASSERT_NE(row0, nullptr);
    auto* claim = row0->FindChild("Body/Free/State/Button")->GetComponent<AButton>();
    ASSERT_NE(claim, nullptr);
    claim->TouchCallback();
    StepFrames(3);
    EXPECT_TRUE(Record().ProgressDic["1_0"].IsNGetReward);
    // the chest page holds the list's refresh until it closes; the cell shows the tick then
    UIManager::instance().CloseAllView(UIConfig::GetId("UIPassPage1"));
    StepFrames(3);
    EXPECT_EQ(Markers(RowOf(page, 0), "Free"), "Tick");
}

TEST_F(PassPagesTest, OnTheBookingDayThePageRunsTheEndOfCycleDialogAndClosesWithIt) {
    Win();
    // Thirty days take the cycle past its running time into InBooking, the state in which the
    // opened page raises the dialog. Closing that dialog closes the track page and sets IsResult.
    Elapse(30 * kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
    Open();
    ASSERT_TRUE(Shown("UITipsConfirmPage"));
    EXPECT_TRUE(Shown("UIPassPage1"));
    auto* dialog = dynamic_cast<UITipsConfirmPage*>(UIManager::instance().GetUI(UIConfig::GetId("UITipsConfirmPage")));
    ASSERT_NE(dialog, nullptr);
    dialog->OnCloseBtnClick();
    StepFrames(30);
    EXPECT_FALSE(Shown("UIPassPage1"));
    EXPECT_TRUE(Record().IsResult);
}

// The pass products as shipped: rewards from the pass, and a chest page after the purchase.
class PassPurchasePagesTest : public PassPagesTest {
protected:
    void SetUp() override {
        PassPagesTest::SetUp();
        for (int id : {10001, 10002, 10003}) ShopRow(id).IsShowPage = 1;
        // The fixture's address goes into the file name, which keeps the files of fixtures alive
        // in one process apart.
        catalogue_ = std::filesystem::temp_directory_path() /
                     ("pass_catalogue_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json");
        // Only p10001 is in the catalogue, so the tests of this fixture can buy just the plain
        // pass.
        shop_testing::WriteCatalogue(catalogue_, {"p10001"});
        eng::host::DesktopHostOptions options;
        options.catalogue = catalogue_;
        // The host carries the catalogue, so it is installed before the SDK and the shop start up.
        eng::host::Install(eng::host::MakeDesktopHost(std::move(options)));
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
        InstallShop();
        ShopController::instance().init();
        PayController::instance().init();
        AdvanceTime(3.0f);
    }
    void TearDown() override {
        PassPagesTest::TearDown();
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove(catalogue_, ec);
    }
    // The chest pages that showed, each as its rewards ("1x300"), until none is left.
    std::vector<std::string> CloseChests() {
        std::vector<std::string> chests;
        // Waits up to 30 frames for each chest page and stops after four, so a page that keeps
        // coming back fails the comparison instead of looping for ever.
        for (int i = 0; i < 4 && StepUntil([] { return Shown("UIRewardPage"); }, 30); ++i) {
            auto* page = UIManager::instance().GetUI(UIConfig::GetId("UIRewardPage"));
            // The pointer form of any_cast gives null for another payload type, and the page is
            // then listed as "empty".
            const auto* vo = std::any_cast<std::shared_ptr<UIRewardPageVo>>(&page->UiData->Data);
            std::string shown;
            for (const RewardInfo& info : vo != nullptr ? (*vo)->infos : std::vector<RewardInfo>{})
                shown += (shown.empty() ? "" : " ") + std::to_string(info.id) + "x" + std::to_string(info.count);
            chests.push_back(shown.empty() ? "empty" : shown);
            page->Close();
            StepFrames(30);
        }
        return chests;
    }

    std::filesystem::path catalogue_;
};

// The store lists a pass paid in a run that died before its grant: the next start grants it
// in the purchase's commit, and with no buyer's page left to show them, the pass shows its
// rewards on the chest page.
TEST_F(PassPurchasePagesTest, APassOrderRecoveredAtStartUpShowsItsRewardsOnTheChestPage) {
    Win();
    ShopController::instance().OnUnAckPurchaseListReceived({{"token-of-a-dead-run", "p10001", 1}});
    StepFrames(5);
    EXPECT_EQ(Held(1), 300);
    EXPECT_TRUE(Pass().IsByPassAndActivatePass());
    EXPECT_EQ(CloseChests(), std::vector<std::string>{"1x300"});
}

// Bought on the pass shop page: the rewards once, on one chest page, whose closing closes the
// shop page and opens the track with the unlock.
TEST_F(PassPurchasePagesTest, APassBoughtOnItsShopPageShowsItsRewardsOnceThenTheTrackUnlocks) {
    Win();
    Pass().OpenPassShopPage(std::make_shared<UIPassShopPageVo>());
    StepFrames(3);
    ASSERT_TRUE(Shown("UIPassShopPage1"));
    eng::GameObject* root = UIManager::instance().GetUI(UIConfig::GetId("UIPassShopPage1"))->GetGameObject();
    root->FindChild("Content/Left/Button")->GetComponent<AButton>()->TouchCallback();
    AdvanceTime(2.0f);
    EXPECT_EQ(Held(1), 300);
    EXPECT_EQ(CloseChests(), std::vector<std::string>{"1x300"});
    EXPECT_FALSE(Shown("UIPassShopPage1"));
    EXPECT_TRUE(Shown("UIPassPage1"));
    EXPECT_EQ(Held(1), 300) << "granted once";
}

// One row of the offer table: the products bought, in order, whether a cycle is started, and which
// widgets must then be visible.
struct Offer {
    const char* name;
    std::vector<int> bought;
    bool running;
    bool pass, high, upgrade, owned;  // the three buttons and the "owned" label
};

TEST_F(PassPagesTest, TheShopOffersOnlyWhatStillMakesSenseAndNothingOutsideARunningCycle) {
    // After the pass, the right side offers the upgrade in place of the high pass, until either
    // the upgrade or the high pass is owned. With the high pass alone the plain pass stays on
    // offer, and the "owned" label stays off because it follows the plain pass.
    const Offer offers[] = {
        {"nothing bought", {}, true, true, true, false, false},
        {"the pass", {10001}, true, false, false, true, true},
        {"the pass and the upgrade", {10001, 10003}, true, false, false, false, true},
        {"the pass and the high pass", {10001, 10002}, true, false, false, false, true},
        {"the high pass alone", {10002}, true, true, false, false, false},
        {"the booking day", {}, false, false, false, false, false},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.name);
        Pass().ResetPassCycle();
        Record().IsBuyPass = Record().IsBuyHeightPass = Record().IsBuyUpgratePass = false;
        // The last case doesn't wait for a booking day: it leaves the cycle unstarted after the
        // reset, which is enough to take everything off sale.
        if (o.running) Pass().ActivatePassEvent();
        for (int id : o.bought) Pass().CheckBuyPass(ShopRow(id));
        Pass().OpenPassShopPage(std::make_shared<UIPassShopPageVo>());
        StepFrames(3);
        ASSERT_TRUE(Shown("UIPassShopPage1"));
        eng::GameObject* root = UIManager::instance().GetUI(UIConfig::GetId("UIPassShopPage1"))->GetGameObject();
        EXPECT_EQ(root->FindChild("Content/Left/Button")->ActiveSelf(), o.pass);
        EXPECT_EQ(root->FindChild("Content/Right/Button")->ActiveSelf(), o.high);
        EXPECT_EQ(root->FindChild("Content/Right/Button2")->ActiveSelf(), o.upgrade);
        EXPECT_EQ(root->FindChild("Content/Left/l5")->ActiveSelf(), o.owned);
        // Closing the page makes the next case open it afresh, so InitView works out the buttons
        // again.
        UIManager::instance().CloseAllView(0);
        StepFrames(3);
    }
}

// The shop and tips pages look children up by path and treat a missing one as null, so a renamed
// child would leave a button dead or a label empty without an error. This test makes such a rename
// fail.
TEST_F(PassPagesTest, BothThemesTemplatesHoldEveryChildThePagesLookUp) {
    const std::vector<std::string> track = {
        "Content/TitleImage3/Time", "Content/closeBtn", "Content/ScrollViewMY", "Content/ScrollViewMY/Viewport/Content",
        "Content/TitleImage4/board/progress", "Content/TitleImage4/board/progress_text",
        "Content/TitleImage4/board/effect_Passfish", "Content/TitleImage4/board/target/text",
        "Content/TitleImage4/Activate", "Content/TitleImage4/Upgrade", "Content/tipsBtn", "AnimMask",
        "Content/Head/ticket1/ticket1_text", "Content/Head/ticket2/ticket2_text"};
    const std::vector<std::string> shop = {"Content/closeBtn", "Content/clock/text", "Content/Left/Button",
                                           "Content/Right/Button", "Content/Right/Button2", "Content/Left/Ribbon/l1",
                                           "Content/Left/l5", "Content/Right/Ribbon/r1", "Content/Right/Button/r7"};
    const std::vector<std::string> tips = {"Panel/Title", "Panel/Item1", "Panel/Arraw1", "Panel/Item2", "Panel/Arraw2",
                                           "Panel/Item3", "Panel/Item4", "ContinueBtn"};
    for (int theme : {1, 2}) {
        SCOPED_TRACE(theme);
        const std::string n = std::to_string(theme);
        std::string error;
        for (const auto& [page, paths] : {std::pair{"UIPassPage" + n, track}, std::pair{"UIPassShopPage" + n, shop},
                                          std::pair{"UIPassTipsPage" + n, tips}}) {
            auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(
                eng::assets::LoadNow("Assets/Adr/Template/UI/Pass/" + page + ".template", &error));
            ASSERT_TRUE(tmpl) << page << ": " << error;
            eng::GameObject* go = tmpl->Instantiate(nullptr, &error);
            ASSERT_NE(go, nullptr) << page << ": " << error;
            // A template that doesn't load ends the test above, while missing children are
            // collected with EXPECT so one run reports them all.
            for (const std::string& path : paths) EXPECT_NE(go->FindChild(path), nullptr) << page << " " << path;
            if (page.starts_with("UIPassPage")) {
                // Only the track page has a row prototype. Its fields are filled from the template
                // by name, so an empty one points to a name that no longer matches RowFields or
                // CellFields.
                const auto* row = go->FindChild("Content/ScrollViewMY/Template/Row")->GetComponent<PassItem>();
                ASSERT_NE(row, nullptr);
                EXPECT_TRUE(row->Bg && row->zProgress && row->xProgress && row->Target && row->targetText &&
                            row->DRewardItem && row->HRewardBg && row->bank_coin_text && row->bank_progress &&
                            row->bankBtn && row->borkLock && row->bankTips && row->BoardObject && row->layout &&
                            row->Bank_TEXT);
                const auto* free = row->DRewardItem.Get();
                const auto* paid = row->HRewardBg.Get();
                // IsN tells the two cells apart: true on the free one, false on the paid one.
                EXPECT_TRUE(free->IsN && !paid->IsN);
                EXPECT_TRUE(paid->RewardItem && paid->Number && paid->Mask && paid->State && paid->Tips && paid->Lock);
            }
        }
    }
}

}  // namespace
}  // namespace Orvane
