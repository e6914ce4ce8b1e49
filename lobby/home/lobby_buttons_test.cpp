/*
 * Tests which registered buttons the lobby creates, in what order, and how the opening copes with
 * broken templates. The fixture installs fake feature ports on request, and the tests then open
 * the page, let it settle and inspect its button list, columns, log or step chain. Ports and
 * template files have to be prepared before Open, because the page loads its buttons and tabs
 * while opening. Several tests close and reopen the lobby to check what a second pass adds or
 * repairs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/startup/startup_registration.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_root.h"
#include "data/save/prefs_data_service.h"
#include "lobby/home/event_buttons.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/open_feature_ports.h"
#include "lobby/home/lobby_test_world.h"
#include "lobby/home/ui_lobby_page.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

// Without OpenEverything a test runs with the feature ports closed, and the rules that rest on
// unlock levels alone can still hold.
class LobbyButtonsTest : public testing::LobbyFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, and the registration is done before any test opens the
        // page.
        LobbyFixture::SetUp();
        RegisterStartupComponents();
    }
    // The ports share the features object with the test, so changing features->open later changes
    // the rules' answers without a new install.
    void OpenEverything() { testing::InstallOpenFeatures(features); }
    static std::vector<std::string> Names(const std::vector<HomeBtn*>& column) {
        std::vector<std::string> names;
        for (HomeBtn* b : column) names.push_back(b->GetGameObject()->Name());
        return names;
    }
    // The column's buttons as they stand under their parent, top to bottom.
    static std::vector<std::string> SiblingOrder(const std::vector<HomeBtn*>& column) {
        // Walks all children of the first button's parent, not just the given column, so a stray
        // or duplicate child makes the comparison fail. An empty column has no button to find the
        // parent by and gives an empty list.
        std::vector<std::string> names;
        if (column.empty()) return names;
        eng::Transform* parent = column.front()->GetTransform()->GetParent();
        for (int i = 0; i < parent->ChildCount(); ++i) names.push_back(parent->GetChild(i)->GetGameObject()->Name());
        return names;
    }
    int RegisteredCount(UILobbyPage* lobby) {
        int n = 0;
        // The conditional applies to the whole b && b->IsRegistered() test, so null entries and
        // the fixed buttons, which have no registry row, add 0. Hidden buttons still count.
        for (const auto& b : lobby->HomeBtnList()) n += b && b->IsRegistered() ? 1 : 0;
        return n;
    }

    std::shared_ptr<testing::OpenFeatures> features = std::make_shared<testing::OpenFeatures>();
};

TEST_F(LobbyButtonsTest, EveryRowWhoseRuleHoldsGetsItsButtonInSortOrder) {
    OpenEverything();
    UILobbyPage* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    // 8 rows on the left and 11 on the right.
    EXPECT_EQ(RegisteredCount(lobby), 19);
    // WinningStreakChargeBtn is the last left row registered, yet its sort of 1 puts it second,
    // behind PigBtn with the same sort.
    const std::vector<std::string> left = {"PigBtn", "WinningStreakChargeBtn", "GiftPackStarterBtn", "GiftPackUpgradeBtn",
                                           "NoAdsBtn", "UnlimitSupplyBtn", "RechargeRebateBtn", "PassPackBtn"};
    const std::vector<std::string> right = {"TurntableBtn", "RaceBtn", "PassBtn", "CollectionPersonalBtn",
                                            "CollectionRaceBtn", "CollectionPersonalGiftBtn", "CollectionRaceGiftBtn",
                                            "SweetKitchenBtn", "ChristmasBtn", "StreakActivityBtn", "EasterActBtn"};
    EXPECT_EQ(Names(lobby->Column(HomeBtnPlaceType::Left)), left) << "stable for equal Sort: registry order";
    EXPECT_EQ(Names(lobby->Column(HomeBtnPlaceType::Right)), right);
    // The column list and the scene hierarchy are checked apart, since a correct list could still
    // be laid out in another order on screen.
    EXPECT_EQ(SiblingOrder(lobby->Column(HomeBtnPlaceType::Left)), left);
    EXPECT_EQ(SiblingOrder(lobby->Column(HomeBtnPlaceType::Right)), right);

    // The first opening has to finish before the page is closed and opened again; duplicates would
    // push the count above 19.
    Settle();
    lobby->Close();
    StepFrames(2);
    lobby = Open(LevelExitType::Exit);
    EXPECT_EQ(RegisteredCount(lobby), 19) << "a second pass creates no second button of a type and column";
}

TEST_F(LobbyButtonsTest, AButtonWhoseRuleTurnsFalseHidesAndComesBackWhenItHoldsAgain) {
    OpenEverything();
    UILobbyPage* lobby = Open();
    Settle();
    ASSERT_NE(lobby->GetHomeBtn(HomeBtnType::Race), nullptr);
    features->open = false;
    // Refreshes directly, so the result can be checked without stepping a frame, unlike the event
    // published below.
    lobby->UpdateExcludeBtn();
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Race), nullptr) << "GetHomeBtn answers only shown buttons";
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Pass), nullptr);
    // The buttons were hidden and not destroyed, so a refresh is enough to bring them back.
    features->open = true;  // the next day's race, the next collection event
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Home_UpdateBtn);
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Race), nullptr) << "the bus delivers a frame later";
    StepFrames(1);
    EXPECT_NE(lobby->GetHomeBtn(HomeBtnType::Race), nullptr);
    EXPECT_NE(lobby->GetHomeBtn(HomeBtnType::Pass), nullptr);
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Start), nullptr) << "no fixed button";
}

// NoAds and Turntable pass because their rules need no open feature: NoAds wants IsNotAD to be
// false, and Turntable asks for the unlock alone. Pig is tied to an unlock as well, but its closed
// port stops it.
TEST_F(LobbyButtonsTest, WithEveryPortClosedOnlyTheUnlockedTurntableAndNoAdsButtonsAreMade) {
    UILobbyPage* lobby = Open();
    std::vector<std::string> made;
    for (const auto& b : lobby->HomeBtnList()) {
        if (b && b->IsRegistered()) made.push_back(b->GetGameObject()->Name());
    }
    EXPECT_EQ(made, (std::vector<std::string>{"NoAdsBtn", "TurntableBtn"}));
    Player().level = 3;  // below both unlock levels
    lobby->Close();
    StepFrames(2);
    lobby = Open();
    // RegisteredCount includes hidden buttons, so 2 shows that the old ones were kept, not that
    // they are visible.
    EXPECT_EQ(RegisteredCount(lobby), 2) << "made buttons stay, but none is added";
}

// The failures that used to hang the opening for good.
struct BrokenTemplate {
    // Becomes the suffix of the test's name, so it may hold letters and digits but no spaces or
    // punctuation.
    const char* name;
    const char* address;
    const char* text;  // null: the file is missing
};

// Adds a parameter to the lobby fixture; each template case gets a fresh fixture, so a removed or
// overwritten file is set up anew for each.
class BrokenTemplateTest : public LobbyButtonsTest, public ::testing::WithParamInterface<BrokenTemplate> {};

TEST_P(BrokenTemplateTest, TheOpeningStillFinishes) {
    const BrokenTemplate c = GetParam();
    // The race rule has to hold, or the page would never ask for RaceBtn and its broken template
    // would go unnoticed.
    OpenEverything();
    if (c.text == nullptr)
        Remove(c.address);
    else
        world.WriteFile(c.address, c.text);
    UILobbyPage* lobby = Open(LevelExitType::Win, 60 * 60);
    ASSERT_NE(lobby, nullptr);
    Settle();
    StepFrames(60 * 6);
    // An opening that hangs would show in one of these three: the loading page still open, the
    // root still blocked, or the page change still marked as running.
    EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId("UILoadingPage"))) << "the loading page closed";
    EXPECT_FALSE(world.frame->GetComponent<UIRoot>()->IsBlocked());
    EXPECT_FALSE(lobby->IsChangePage());
}

// Covers three ways to fail for a button (no file, valid JSON without the class, text that is not
// JSON) and the first two again for the home tab, which is loaded apart from the buttons.
INSTANTIATE_TEST_SUITE_P(
    Templates, BrokenTemplateTest,
    ::testing::Values(
        BrokenTemplate{"MissingButton", "Assets/Adr/Template/UI/Home/Btn/RaceBtn.template", nullptr},
        BrokenTemplate{"ButtonWithoutItsClass", "Assets/Adr/Template/UI/Home/Btn/RaceBtn.template",
                       R"({"name": "RaceBtn", "rect": {"size": [140, 140]}})"},
        BrokenTemplate{"ButtonNotATemplate", "Assets/Adr/Template/UI/Home/Btn/RaceBtn.template", "not json"},
        BrokenTemplate{"MissingHomeTab", "Assets/Adr/Template/UI/Home/TabPage/TabPageHome.template", nullptr},
        BrokenTemplate{"HomeTabWithoutItsClass", "Assets/Adr/Template/UI/Home/TabPage/TabPageHome.template",
                       R"({"name": "TabPageHome", "rect": {"size": [10, 10]}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A step's rule stops at its first false condition: a counter behind a closed feature
// is never touched.
TEST_F(LobbyButtonsTest, CountersCountOnlyCallsWhoseFeatureIsOpen) {
    OpenEverything();  // the gift packs show, but the collection events are not open
    Open(LevelExitType::Exit);
    Settle();
    StepFrames(120);
    // A missing key proves the counter was never written, which a value of 0 would not.
    EXPECT_FALSE(PrefsDataService::HasSetting("collection_personal_auto_exit"));
    EXPECT_FALSE(PrefsDataService::HasSetting("collection_race_auto_exit"));
    EXPECT_FALSE(PrefsDataService::HasSetting("cp_reward_auto_exit"));
    // Shows that counters are written in this run at all, so the missing keys above mean
    // something.
    EXPECT_TRUE(PrefsDataService::HasSetting("unlimit_supply_auto_exit")) << "an open feature's first call";
}

TEST_F(LobbyButtonsTest, AFailedButtonIsSkippedAndAskedForAgainAtTheNextOpening) {
    OpenEverything();
    Remove("Assets/Adr/Template/UI/Home/Btn/RaceBtn.template");
    UILobbyPage* lobby = Open();
    Settle();
    // One less than the 19 rows: the failed button is left out and the rest are still made.
    EXPECT_EQ(RegisteredCount(lobby), 18);
    EXPECT_TRUE(Log().Contains("lobby button RaceBtn not placed"));
    // Restores the template before the second opening, which asks again for the row that has no
    // button yet.
    Copy("Assets/Adr/Template/UI/Home/Btn/RaceBtn.template");
    lobby->Close();
    StepFrames(2);
    lobby = Open(LevelExitType::Exit);
    EXPECT_EQ(RegisteredCount(lobby), 19);
    EXPECT_NE(lobby->GetHomeBtn(HomeBtnType::Race), nullptr);
}

TEST_F(LobbyButtonsTest, AFailedTabLeavesTheTabEmptyAndTheNextChoiceAsksAgain) {
    Remove("Assets/Adr/Template/UI/Home/TabPage/TabPageHome.template");
    UILobbyPage* lobby = Open();
    Settle();
    StepFrames(60 * 6);
    // Index 1 is the home tab, whose template was removed above.
    EXPECT_EQ(lobby->GetTabPage(1), nullptr);
    EXPECT_EQ(lobby->Chain().RunSteps().size(), 17u) << "the chain still runs";
    Copy("Assets/Adr/Template/UI/Home/TabPage/TabPageHome.template");
    lobby->Close();
    StepFrames(2);
    lobby = Open();
    Settle();
    EXPECT_NE(lobby->GetTabPage(1), nullptr);
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

// After a build-level win the player's level has not moved: the offer pages' level rule
// must not hold again at every build win.
struct OfferCase {
    // Also the suffix of the test's name.
    const char* name;
    LevelType kind;
    // Whether the starter offer's step is expected to be reached after a win of this kind.
    bool offered;
};

class OfferAfterWinTest : public LobbyButtonsTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferAfterWinTest, TheStarterAndNoAdsOffersFollowNewLevelsOnly) {
    const OfferCase c = GetParam();
    OpenEverything();
    // starter: unlock 5 + 1 + 8; no-ads: unlock 6 + 2 + 8 on level 16
    Player().level = 14;
    // Init has to come after the player's level is set, because it reads it; the level type is
    // then set on top for the case under test.
    LevelController::instance().Init();  // reads the player's level from the records
    LevelController::instance().SetCurLevelTypeForTest(c.kind);
    UILobbyPage* lobby = Open(LevelExitType::Win);
    ASSERT_NE(lobby, nullptr);
    StepFrames(180);
    // Checked first because a missing log line proves nothing if the chain stopped early.
    EXPECT_EQ(lobby->Chain().RunSteps().size(), 15u);
    // The log line is written when the step runs but no page opens, so its presence marks that the
    // offer's rule held. Level 14 meets the starter's sum of 5 + 1 + 8, while the no-ads sum is
    // 16.
    EXPECT_EQ(Log().Contains("ProcedureStartPack opened no page"), c.offered);
}

// Both cases use player level 14 and differ in the level type alone, so the type must cause the
// different result.
INSTANTIATE_TEST_SUITE_P(Kinds, OfferAfterWinTest,
                         ::testing::Values(OfferCase{"NormalWin", LevelType::Normal, true},
                                           OfferCase{"BuildWin", LevelType::Build, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane
