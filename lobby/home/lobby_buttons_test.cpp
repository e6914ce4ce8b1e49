#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/startup/startup_registration.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_root.h"
#include "lobby/home/event_buttons.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/lobby_test_world.h"
#include "lobby/home/ui_lobby_page.h"

namespace Orvane {
namespace {

// Every feature answers "show me" while `open` holds.
struct OpenFeatures {
    bool open = true;
};

template <typename Port>
struct Shown : Port {
    explicit Shown(std::shared_ptr<OpenFeatures> f) : f_(std::move(f)) {}
    std::shared_ptr<OpenFeatures> f_;
};

struct OpenShop : Shown<ShopQueries> {
    using Shown::Shown;
    bool IsShowStarterGiftPack() const override { return f_->open; }
    bool IsShowUpgradeGiftPack() const override { return f_->open; }
};
struct OpenDeposit : Shown<DepositQueries> {
    using Shown::Shown;
    bool IsValid() const override { return f_->open; }
};
struct OpenPass : Shown<PassQueries> {
    using Shown::Shown;
    PassState GetCurrentPassState() const override { return f_->open ? PassState::Activated : PassState::None; }
    bool IsShowPassBtnEnter() const override { return f_->open; }
    std::int64_t GetRemainingPassTime() const override { return 3600; }
};
struct OpenRace : Shown<RaceQueries> {
    using Shown::Shown;
    bool IsShowUI() const override { return f_->open; }
};
struct OpenPersonal : Shown<CollectionPersonalQueries> {
    using Shown::Shown;
    int CurCfgId() const override { return f_->open ? 1 : 0; }
    bool IsShowUI() const override { return f_->open; }
    bool IsShowGift() const override { return f_->open; }
};
struct OpenCollectionRace : Shown<CollectionRaceQueries> {
    using Shown::Shown;
    int CurCfgId() const override { return f_->open ? 1 : 0; }
    bool IsShowUI() const override { return f_->open; }
    bool IsShowGift() const override { return f_->open; }
};
struct OpenStreak : Shown<WinningStreakQueries> {
    using Shown::Shown;
    bool IsShowChargeGiftEnter() const override { return f_->open; }
};
struct OpenSupply : Shown<UnlimitSupplyQueries> {
    using Shown::Shown;
    bool IsShowUnlimitSupplyEnter() const override { return f_->open; }
};
struct OpenRebate : Shown<RechargeRebateQueries> {
    using Shown::Shown;
    bool IsShowRechargeRebateEnter() const override { return f_->open; }
};
struct OpenKitchen : Shown<SweetKitchenQueries> {
    using Shown::Shown;
    bool IsShowSweetKitchenEnter() const override { return f_->open; }
};
struct OpenFestival : Shown<FestivalQueries> {
    using Shown::Shown;
    bool IsShow() override { return f_->open; }
};
struct OpenStreakActivity : Shown<StreakActivityQueries> {
    using Shown::Shown;
    bool IsShowStreakActivityEnter() const override { return f_->open; }
};
struct OpenEaster : Shown<EasterActQueries> {
    using Shown::Shown;
    bool IsShowEasterActEnter() const override { return f_->open; }
};

class LobbyButtonsTest : public testing::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        RegisterStartupComponents();
    }
    void OpenEverything() {
        LobbyPorts::Install<ShopQueries>(std::make_shared<OpenShop>(features));
        LobbyPorts::Install<DepositQueries>(std::make_shared<OpenDeposit>(features));
        LobbyPorts::Install<PassQueries>(std::make_shared<OpenPass>(features));
        LobbyPorts::Install<RaceQueries>(std::make_shared<OpenRace>(features));
        LobbyPorts::Install<CollectionPersonalQueries>(std::make_shared<OpenPersonal>(features));
        LobbyPorts::Install<CollectionRaceQueries>(std::make_shared<OpenCollectionRace>(features));
        LobbyPorts::Install<WinningStreakQueries>(std::make_shared<OpenStreak>(features));
        LobbyPorts::Install<UnlimitSupplyQueries>(std::make_shared<OpenSupply>(features));
        LobbyPorts::Install<RechargeRebateQueries>(std::make_shared<OpenRebate>(features));
        LobbyPorts::Install<SweetKitchenQueries>(std::make_shared<OpenKitchen>(features));
        LobbyPorts::Install<FestivalQueries>(std::make_shared<OpenFestival>(features));
        LobbyPorts::Install<StreakActivityQueries>(std::make_shared<OpenStreakActivity>(features));
        LobbyPorts::Install<EasterActQueries>(std::make_shared<OpenEaster>(features));
    }
    static std::vector<std::string> Names(const std::vector<HomeBtn*>& column) {
        std::vector<std::string> names;
        for (HomeBtn* b : column) names.push_back(b->GetGameObject()->Name());
        return names;
    }
    // The column's buttons as they stand under their parent, top to bottom.
    static std::vector<std::string> SiblingOrder(const std::vector<HomeBtn*>& column) {
        std::vector<std::string> names;
        if (column.empty()) return names;
        eng::Transform* parent = column.front()->GetTransform()->GetParent();
        for (int i = 0; i < parent->ChildCount(); ++i) names.push_back(parent->GetChild(i)->GetGameObject()->Name());
        return names;
    }
    int RegisteredCount(UILobbyPage* lobby) {
        int n = 0;
        for (const auto& b : lobby->HomeBtnList()) n += b && b->IsRegistered() ? 1 : 0;
        return n;
    }

    std::shared_ptr<OpenFeatures> features = std::make_shared<OpenFeatures>();
};

TEST_F(LobbyButtonsTest, EveryRowWhoseRuleHoldsGetsItsButtonInSortOrder) {
    OpenEverything();
    UILobbyPage* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(RegisteredCount(lobby), 19);
    const std::vector<std::string> left = {"PigBtn", "WinningStreakChargeBtn", "GiftPackStarterBtn", "GiftPackUpgradeBtn",
                                           "NoAdsBtn", "UnlimitSupplyBtn", "RechargeRebateBtn", "PassPackBtn"};
    const std::vector<std::string> right = {"TurntableBtn", "RaceBtn", "PassBtn", "CollectionPersonalBtn",
                                            "CollectionRaceBtn", "CollectionPersonalGiftBtn", "CollectionRaceGiftBtn",
                                            "SweetKitchenBtn", "ChristmasBtn", "StreakActivityBtn", "EasterActBtn"};
    EXPECT_EQ(Names(lobby->Column(HomeBtnPlaceType::Left)), left) << "stable for equal Sort: registry order";
    EXPECT_EQ(Names(lobby->Column(HomeBtnPlaceType::Right)), right);
    EXPECT_EQ(SiblingOrder(lobby->Column(HomeBtnPlaceType::Left)), left);
    EXPECT_EQ(SiblingOrder(lobby->Column(HomeBtnPlaceType::Right)), right);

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
    lobby->UpdateExcludeBtn();
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Race), nullptr) << "GetHomeBtn answers only shown buttons";
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Pass), nullptr);
    features->open = true;  // the next day's race, the next collection event
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Home_UpdateBtn);
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Race), nullptr) << "the bus delivers a frame later";
    StepFrames(1);
    EXPECT_NE(lobby->GetHomeBtn(HomeBtnType::Race), nullptr);
    EXPECT_NE(lobby->GetHomeBtn(HomeBtnType::Pass), nullptr);
    EXPECT_EQ(lobby->GetHomeBtn(HomeBtnType::Start), nullptr) << "no fixed button";
}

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
    EXPECT_EQ(RegisteredCount(lobby), 2) << "made buttons stay, but none is added";
}

// The failures that used to hang the opening for good.
struct BrokenTemplate {
    const char* name;
    const char* address;
    const char* text;  // null: the file is missing
};

class BrokenTemplateTest : public LobbyButtonsTest, public ::testing::WithParamInterface<BrokenTemplate> {};

TEST_P(BrokenTemplateTest, TheOpeningStillFinishes) {
    const BrokenTemplate c = GetParam();
    OpenEverything();
    if (c.text == nullptr)
        Remove(c.address);
    else
        world.WriteFile(c.address, c.text);
    UILobbyPage* lobby = Open(LevelExitType::Win, 60 * 60);
    ASSERT_NE(lobby, nullptr);
    Settle();
    StepFrames(60 * 6);
    EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId("UILoadingPage"))) << "the loading page closed";
    EXPECT_FALSE(world.frame->GetComponent<UIRoot>()->IsBlocked());
    EXPECT_FALSE(lobby->IsChangePage());
}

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

TEST_F(LobbyButtonsTest, AFailedButtonIsSkippedAndAskedForAgainAtTheNextOpening) {
    OpenEverything();
    Remove("Assets/Adr/Template/UI/Home/Btn/RaceBtn.template");
    UILobbyPage* lobby = Open();
    Settle();
    EXPECT_EQ(RegisteredCount(lobby), 18);
    EXPECT_TRUE(Log().Contains("lobby button RaceBtn not placed"));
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
