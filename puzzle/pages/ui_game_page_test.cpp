/*
 * Drives the level page and the pages opened over it (pause, revive, prop offer, the two fail
 * pages) on a real level driver, with advertisements, shop, streaks and tutorials scripted. The
 * fixtures build on one another: GamePageTest boots a level and shows its page, PausePageTest adds
 * a log of level messages, RevivePageTest adds scripted services, and PropPageTest adds the prop
 * offer. Presses and bus messages go in, frames are stepped, and the checks read widgets,
 * inventory changes and logged messages. Effects may need frames to appear, so the StepFrames
 * before a check matters. FailRuleTest runs the loss rule without a page.
 */
#include "puzzle/pages/ui_game_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/system_unlock.h"
#include "engine/core/cs_format.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "engine/scene/component_registry.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_root.h"
#include "engine/input/inject.h"
#include "framework/widgets/widget_registration.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/level_schedule.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/pages/page_test_assets.h"
#include "puzzle/pages/pages_registration.h"
#include "puzzle/pages/ui_game_fail_page.h"
#include "puzzle/pages/ui_game_pause_page.h"
#include "puzzle/pages/ui_game_prop_page.h"
#include "puzzle/pages/ui_game_revive_page.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
// Page ids are what UIManager takes to push, find and close a page. The literals 2002, 2006 and
// 2008 further down are used the same way, for the plain fail page, the prop page and the streak
// fail page.
constexpr int kGamePage = 2;
constexpr const char* kTemplate = "Assets/Adr/Template/UI/Game/UIGamePage.template";
constexpr const char* kPauseTemplate = "Assets/Adr/Template/UI/Game/UIGamePausePage.template";
constexpr int kPausePage = 2000;
constexpr const char* kReviveTemplate = "Assets/Adr/Template/UI/Game/UIGameRevivePage.template";
constexpr int kRevivePage = 2003;

// The cards and the three props the pages sell.
constexpr char kItems[] = R"({"game_itemprop":[
  {"id":3,"type":1,"icon_path":"icon_item_card","icon_reward_path":"icon_item_card_big"},
  {"id":6,"type":3,"icon_path":"icon_item_hammer","icon_reward_path":"icon_item_hammer_big"},
  {"id":7,"type":3,"icon_path":"icon_item_magnet","icon_reward_path":"icon_item_magnet_big"},
  {"id":8,"type":3,"icon_path":"icon_item_slot","icon_reward_path":"icon_item_slot_big"}]})";

using testing::ReadAsset;

// A schedule is a pair of start level and interval. The banner rule begins one level after the
// start, the win rule on the start itself, so the two tables differ by one. An interval of 0 means
// a single level instead of a remainder by zero, and -1 means no gap between due levels.
TEST(LevelScheduleTest, BannerAndWinSchedulesNeverDivideByAZeroInterval) {
    struct Case {
        std::vector<int> schedule;
        std::vector<int> due, notDue;
    };
    // With {10, 3} the first due level is 10 + 1 = 11 and the next follow in steps of 3: 14, 17.
    // {10, 0} leaves just 11, {10, -1} takes 11 onwards, and a list without an interval, or with
    // another negative one such as -5, is not due at all.
    const Case banner[] = {
        {{10, 3}, {11, 14, 17}, {9, 10, 12, 13}},
        {{10, 0}, {11}, {10, 12, 13, 100}},
        {{10, -1}, {11, 12, 50}, {10, 3}},
        {{10}, {}, {10, 11}},
        {{10, -5}, {}, {11, 16}},
    };
    for (const Case& c : banner) {
        for (int l : c.due) EXPECT_TRUE(IsBannerDue(l, c.schedule)) << l;
        for (int l : c.notDue) EXPECT_FALSE(IsBannerDue(l, c.schedule)) << l;
    }
    // Counting starts at the first number here: {4, 2} gives 4, 6, 8, while {4, 0} gives 4 alone.
    // An empty list must answer false without being indexed.
    const Case win[] = {
        {{4, 2}, {4, 6, 8}, {3, 5, 7}},
        {{4, 0}, {4}, {3, 5, 6, 40}},
        {{4, -1}, {4, 5, 9}, {3}},
        {{}, {}, {4}},
    };
    for (const Case& c : win) {
        for (int l : c.due) EXPECT_TRUE(IsLevelScheduleDue(l, c.schedule)) << l;
        for (int l : c.notDue) EXPECT_FALSE(IsLevelScheduleDue(l, c.schedule)) << l;
    }
}

class TitleLevelTest : public eng::testing::AppFixture {};

// The difficulty is an index into diffSps, which holds two names here: 1 picks the second, while
// -1, 2 and 7 lie outside. An index outside the list must leave the image as it was.
TEST_F(TitleLevelTest, ADifficultyOutsideTheSpriteListKeepsTheSprite) {
    auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Title");
    auto* img = go->AddComponent<eng::ui::Image>();
    auto* title = go->AddComponent<TitleLevel>();
    title->img = img;
    title->diffSps = {"Common/star_empty", "Common/star_full"};
    GameConfig::Game_LevelCfg row;
    for (int difficult : {-1, 2, 7}) {
        img->SetSpriteName("Common/ribbon");
        row.difficult = difficult;
        title->Apply(&row);
        EXPECT_EQ(img->SpriteName(), "Common/ribbon") << difficult;
    }
    row.difficult = 1;
    title->Apply(&row);
    EXPECT_EQ(img->SpriteName(), "Common/star_full");
}

// Boots the level flow and leaves the game page showing level 1. The message recorders are
// registered before the level loads and the page opens, because a test may depend on messages sent
// while that happens.
class GamePageTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        installed_ = InstallFixtureLevels(FixtureLevels());
        // Five spare slots at the start against a limit of seven leave room for two uses of the
        // add-slot prop. Both numbers are set before the driver is built.
        GlobalConfig::DefaultSpareSlotNum() = 5;
        GlobalConfig::MaxSpareSlotNum() = 7;
        ASSERT_TRUE(Boot([this] { mgr_ = BuildLevelDriver(); }));
        world.Build();
        RegisterWidgetComponents();
        RegisterLanguageComponents();
        RegisterGamePageComponents();
        world.WriteFile(kTemplate, ReadAsset(kTemplate));
        world.WriteFile(kPauseTemplate, ReadAsset(kPauseTemplate));
        world.WriteFile(kReviveTemplate, ReadAsset(kReviveTemplate));
        // The item table is a static, so it outlives the fixture object: it is filled before
        // ItemController is initialised, and TearDown resets it so that a later test does not
        // inherit it.
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        ItemController::instance().Init();
        LevelController::instance().Init();
        LevelController::instance().SetLevelManager(mgr_);
        // With no banner schedule the page asks for no banner when it opens, so the banner tests
        // can count their showBanner calls from zero.
        TeskConfig::data().BANNER_INFO = {};
        host_.emplace();
        // what the inventory changes, in order: a count that fell was used, one that rose added
        PubSubManager::instance().Register(Ev::EventID_Item_UpdateNum, 626262,
                                           PayloadHandler([this](const std::any& p) {
                                               // The message carries just the item id, so the new
                                               // count is read back and compared with the last one
                                               // known. Going from 2 to 1 on item 6 is recorded as
                                               // "use 6"; a message that finds the count unchanged
                                               // adds no entry.
                                               const int id = std::any_cast<int>(p);
                                               const int now = Held(id);
                                               if (now != counted_[id])
                                                   changes_.push_back((now < counted_[id] ? "use " : "add ") + std::to_string(id));
                                               counted_[id] = now;
                                           }, this, 2));
        // Counts the messages without looking at their progress value. It has to be registered
        // before the page is pushed, as the page reports its progress while it is first shown.
        PubSubManager::instance().Register(Ev::EventId_Loading_SetProgress, 515151,
                                           PayloadHandler([this](const std::any&) { ++progressOnes_; }, this, 1));
        // The level is chosen and loaded before the page is pushed, so that the page finds level 1
        // when it fills its title.
        LevelManager::SetLevelToPlay(1, LevelType::Normal);
        mgr_->LoadLevel(0);
        UIManager::instance().PushView(kGamePage);
        ASSERT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(kGamePage); }, 20));
        page_ = dynamic_cast<UIGamePage*>(UIManager::instance().GetUI(kGamePage));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use page_ without a null check.
        ASSERT_NE(page_, nullptr);
        StepFrames(3);
    }
    void TearDown() override {
        GameConfig::ConfigData::game_itemprop.reset();
        AppFixture::TearDown();
    }
    // Searches the page's buttons by type and returns null when none has it.
    PropItem* Prop(PropType type) {
        for (PropItem* p : page_->PropItems())
            if (p->propType == type) return p;
        return nullptr;
    }
    // Writes the count, then tells the listeners. Hold has already moved counted_ to the same
    // number, so the recorder sees no change and changes_ keeps only what the pages did.
    void SetCount(int item, int n) {
        Hold(item, n);
        PubSubManager::instance().Publish(Ev::EventID_Item_UpdateNum, item);
        StepFrames(1);
    }
    // Changes the count without a message, as a test's starting inventory.
    void Hold(int item, int n) {
        // The save data keys items by their decimal id, so item 6 is stored under "6". counted_
        // has to follow, or the next message for the item would be recorded as a use or an add
        // made by a page.
        DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic[std::to_string(item)] = n;
        counted_[item] = n;
    }
    void HoldNothing() {
        // Both sides are emptied together: a missing entry in counted_ reads as 0, which matches
        // an item the player does not hold.
        DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic.clear();
        counted_.clear();
    }
    static int Held(int item) { return ItemController::instance().GetItemCount(item); }
    // Opens or closes a feature at the player's level.
    static void SetUnlocked(SystemUnlockType type, bool open) {
        // The table holds one opening level per feature, indexed by the enum value. Growing it
        // fills the new places with 9999, so features that were not asked for stay closed.
        auto& levels = TeskConfig::data().SYSTEM_LEVEL;
        const auto i = static_cast<std::size_t>(type);
        if (levels.size() <= i) levels.resize(i + 1, 9999);
        levels[i] = open ? 0 : 9999;
    }
    // Runs an advertisement the pages asked for to its end.
    void FinishAd() {
        host_->Answer("onRewardVideoFinish");
        StepFrames(2);
    }
    eng::GameObject* Child(PropItem* p, const char* name) { return p->GetGameObject()->FindChild(name); }

    testing::PageWorld world;
    std::shared_ptr<void> installed_;
    LevelManager* mgr_ = nullptr;
    UIGamePage* page_ = nullptr;
    std::optional<testing::PageHost> host_;
    std::map<int, int> counted_;
    // Entries keep their order, so a test can check that a purchase spends the card before it
    // grants the prop.
    std::vector<std::string> changes_;
    int progressOnes_ = 0;
};

// A child renamed in the template shows up here as a null reference or a short list, before the
// behaviour tests fail in less obvious ways. The counts belong to the template: three prop buttons
// and four lock overlays.
TEST_F(GamePageTest, TheTemplateGivesEveryPathThePageLooksUp) {
    EXPECT_EQ(page_->PropItems().size(), 3u);
    EXPECT_EQ(page_->MatchLockItems().size(), 4u);
    EXPECT_NE(page_->BottomRect(), nullptr);
    EXPECT_NE(page_->TitleText(), nullptr);
    EXPECT_NE(page_->BottomText(), nullptr);
    ASSERT_NE(page_->BottomPropTips(), nullptr);
    EXPECT_FALSE(page_->BottomPropTips()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(page_->TitleText()->GetText(), eng::CsFormat(LanguageManager::GetLanguageTxt(5001), 1));
    EXPECT_EQ(progressOnes_, 1);
}

// A button's state comes from the free list first and the count second. The count is taken up on
// the message for the button's own item, so a silent change of item 7 leaves the hammer as it was
// until item 7 is announced.
TEST_F(GamePageTest, PropButtonsFollowTheInventoryAndTheFreeList) {
    PropItem* slot = Prop(PropType::AddSpareSlot);
    PropItem* hammer = Prop(PropType::BreakItem);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(hammer, nullptr);
    SetCount(6, 2);
    EXPECT_EQ(slot->State(), PropItem::kStateOwned);
    EXPECT_TRUE(Child(slot, "Num")->ActiveSelf());
    EXPECT_EQ(Child(slot, "Num/Text")->GetComponent<eng::ui::Text>()->GetText(), "2");
    EXPECT_FALSE(Child(slot, "Add")->ActiveSelf());

    Hold(7, 3);  // changed without a message: only its own message refreshes the hammer
    SetCount(6, 0);
    EXPECT_EQ(slot->State(), PropItem::kStateNone);
    EXPECT_TRUE(Child(slot, "Add")->ActiveSelf());
    EXPECT_EQ(hammer->State(), PropItem::kStateNone);
    SetCount(7, 3);
    EXPECT_EQ(hammer->State(), PropItem::kStateOwned);

    // Marked free twice on purpose: the list must hold a prop once. Free also outranks owned, as
    // the three hammers held here no longer decide the state.
    hammer->SetFree();
    hammer->SetFree();
    EXPECT_EQ(PropItem::FreePropList().size(), 1u);
    EXPECT_EQ(hammer->State(), PropItem::kStateFree);
    EXPECT_TRUE(Child(hammer, "Bg2")->ActiveSelf());
    EXPECT_FALSE(Child(hammer, "Bg")->ActiveSelf());
    EXPECT_TRUE(Child(hammer, "Clock")->ActiveSelf());
}

// A prop step of the tutorial points at its own button and at no other, and lets go of it again.
TEST_F(GamePageTest, ThePropHighlightShowsAFingerOnItsButtonOnlyUntilItStops) {
    const PropType types[] = {PropType::AddSpareSlot, PropType::BreakItem, PropType::ClearNail};
    for (PropType shown : types) {
        SCOPED_TRACE(static_cast<int>(shown));
        page_->PlayPropItemAnim(shown);
        StepFrames(3);
        // The three buttons are all looked at on each round, because a finger shown on a wrong
        // button as well would pass a check of the highlighted one alone.
        for (PropType t : types) {
            eng::GameObject* finger = Child(Prop(t), "Finger");
            ASSERT_NE(finger, nullptr);
            EXPECT_EQ(finger->ActiveInHierarchy(), t == shown);
        }
        page_->StopPropItemAnim(shown);
        StepFrames(3);
        EXPECT_FALSE(Child(Prop(shown), "Finger")->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(Prop(shown)->GetTransform()->LocalScale().x, 1.0f) << "the pulse ends at rest";
    }
}

// A use runs in stages: the press raises the shared in-use flag, the prop works some frames later,
// and payment follows. Item 6 therefore still reads 2 after the first 20 frames and 1 once the
// flag is down.
TEST_F(GamePageTest, AnAddSlotPropIsPaidOnceAfterItWorkedAndASecondRequestMeanwhileIsIgnored) {
    SetCount(6, 2);
    const int remainBefore = mgr_->GetSpareObjRemain();
    Prop(PropType::AddSpareSlot)->OnBtnClick();
    StepFrames(1);
    EXPECT_TRUE(LevelGlobal::IsPropUseing());
    int secondPaid = 0;
    // Sent straight on the bus, past the button, so that the page's own in-use check has to refuse
    // it. Its consume callback must not run, which secondPaid records.
    PubSubManager::instance().Publish(Ev::EventId_Game_UseProp,
                                      PropUseInfo{PropType::AddSpareSlot, [&] { ++secondPaid; }});
    StepFrames(20);
    EXPECT_EQ(Held(6), 2) << "not paid before the prop has worked";
    StepFrames(80);
    EXPECT_FALSE(LevelGlobal::IsPropUseing());
    EXPECT_EQ(Held(6), 1);
    EXPECT_EQ(secondPaid, 0);
    EXPECT_EQ(mgr_->GetSpareObjRemain(), remainBefore + 1);
    // A y of 0 is the bar's resting place, against kBarHiddenY at -500, so the bar must be back on
    // screen once the use has ended.
    EXPECT_FLOAT_EQ(page_->BottomRect()->AnchoredPosition().y, 0.0f);
}

// Arming the hammer costs nothing; payment waits for the hit message. The first half backs out
// through the tip panel and the second goes on to a hit with the same single hammer, which is
// possible only because the cancel left it in the inventory.
TEST_F(GamePageTest, ACancelledHammerIsNotPaidAndAHitPaysOnce) {
    SetCount(7, 1);
    Prop(PropType::BreakItem)->OnBtnClick();
    StepFrames(2);
    EXPECT_TRUE(mgr_->IsBreakItem());
    ASSERT_TRUE(page_->BottomPropTips()->GetGameObject()->ActiveSelf());
    page_->BottomPropTips()->OnBtnClick();
    // Gives the bar time to finish its slide, which takes kBarMoveSeconds, before its position is
    // compared.
    StepFrames(40);
    EXPECT_FALSE(mgr_->IsBreakItem());
    EXPECT_FALSE(LevelGlobal::IsPropUseing());
    EXPECT_FALSE(page_->BottomPropTips()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Held(7), 1);
    EXPECT_FLOAT_EQ(page_->BottomRect()->AnchoredPosition().y, 0.0f);

    Prop(PropType::BreakItem)->OnBtnClick();
    StepFrames(2);
    // The hit is reported twice in a row. The consume action belongs to one arming, so the second
    // message must find nothing left to pay.
    PubSubManager::instance().Publish(Ev::EventId_Game_UsePropBreakItem);
    PubSubManager::instance().Publish(Ev::EventId_Game_UsePropBreakItem);
    StepFrames(2);
    EXPECT_EQ(Held(7), 0);
    EXPECT_FALSE(page_->BottomPropTips()->GetGameObject()->ActiveSelf());
}

TEST_F(GamePageTest, TheHammerTipPanelIsFilledTheFirstTimeItShows) {
    SetCount(7, 1);
    Prop(PropType::BreakItem)->OnBtnClick();
    StepFrames(2);
    eng::GameObject* tips = page_->BottomPropTips()->GetGameObject();
    ASSERT_TRUE(tips->ActiveSelf());
    eng::GameObject* desc = tips->FindChild("Desc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetComponent<eng::ui::Text>()->GetText(), LanguageManager::GetLanguageTxt(48));
}

// Free is spent before owned: the use empties the free list, the count stays at 2, and the button
// falls back to owned.
TEST_F(GamePageTest, AFreePropThatIsAlsoOwnedIsNotChargedToTheInventory) {
    SetCount(6, 2);
    Prop(PropType::AddSpareSlot)->SetFree();
    Prop(PropType::AddSpareSlot)->OnBtnClick();
    StepFrames(80);
    EXPECT_EQ(Held(6), 2);
    EXPECT_TRUE(PropItem::FreePropList().empty());
    EXPECT_EQ(Prop(PropType::AddSpareSlot)->State(), PropItem::kStateOwned);
}

// The magnet, PropType::ClearNail, works on what lies in the spare row, and a newly loaded level
// has nothing there. The request skips the button, so the page itself must refuse it, without
// running the callback and without leaving the in-use flag up, which would block the next prop and
// the pause button.
TEST_F(GamePageTest, TheMagnetOverAnEmptySpareRowIsRefusedAndNotPaid) {
    ASSERT_EQ(mgr_->GetSpareObjNum(), 0);
    int paid = 0;
    PubSubManager::instance().Publish(Ev::EventId_Game_UseProp, PropUseInfo{PropType::ClearNail, [&] { ++paid; }});
    StepFrames(80);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(LevelGlobal::IsPropUseing());
}

TEST_F(GamePageTest, ALateBannerSuccessAfterTheBannerWasHiddenKeepsTheDefaultLayout) {
    // The banner rule starts one level after the first number and -1 leaves no gaps, so {0, -1} is
    // due from level 1, the level in play.
    TeskConfig::data().BANNER_INFO = {0, -1};
    page_->CheckIsShowBanner();
    EXPECT_EQ(host_->Calls("showBanner"), 1);
    // Closing hides the page, which moves bannerGeneration_ on, so the answer sent afterwards
    // belongs to an older generation and is dropped.
    page_->Close();
    StepFrames(1);
    host_->Answer("onBannerShow");
    StepFrames(2);
    EXPECT_FALSE(page_->IsBannerLayout());

    // Opening the page again runs its own check, hence a second showBanner call without
    // CheckIsShowBanner being called here. This answer is current and switches the layout: the
    // bottom bar is 330 high with a banner and 215 without.
    UIManager::instance().PushView(kGamePage);
    StepFrames(2);
    EXPECT_EQ(host_->Calls("showBanner"), 2);
    host_->Answer("onBannerShow");
    StepFrames(2);
    EXPECT_TRUE(page_->IsBannerLayout());
    EXPECT_FLOAT_EQ(page_->BottomRect()->SizeDelta().y, 330.0f);
    EXPECT_EQ(progressOnes_, 1) << "the start-up bar hears 1.0 once a run";
}

// Only the answer to the latest request may lay the bar out: one that comes after the
// banner was hidden by a page over the level, or after a newer check that wanted no
// banner, is stale.
TEST_F(GamePageTest, ABannerAnswerOutlivedByAHideOrANewerCheckChangesNoLayout) {
    // Things that can happen between a banner request and its answer. The page stays open in both
    // cases, unlike in the test above, so being visible is not enough to make an answer count.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"hidden by the prop page", [] { NimbetSDK::instance().HideBanner(); }},
        {"a newer check wants none",
         [this] {
             // The first due level of {100, 1} is 101, so at level 1 the newer check wants no
             // banner and must also outdate the request still waiting.
             TeskConfig::data().BANNER_INFO = {100, 1};
             page_->CheckIsShowBanner();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back on each round, since the second case overwrites the schedule. Calls are counted
        // from asked, as both rounds share one host.
        TeskConfig::data().BANNER_INFO = {0, -1};
        const int asked = host_->Calls("showBanner");
        page_->CheckIsShowBanner();
        EXPECT_EQ(host_->Calls("showBanner"), asked + 1);
        c.meanwhile();
        host_->Answer("onBannerShow");
        StepFrames(2);
        EXPECT_FALSE(page_->IsBannerLayout());
        EXPECT_FLOAT_EQ(page_->BottomRect()->SizeDelta().y, 215.0f);
    }
}

// The page hands out its overlays in the order the lock messages come. The level's own locks took
// the first two, the messages for 0 and 1 take the other two, and the fifth finds none left. A
// revive finds its overlay by lock id, not by place in the list: id 3 is the second one.
TEST_F(GamePageTest, LockOverlaysArePlacedAndARevivedPositionHidesItsOwnAndUnlocksTheBox) {
    int unlocked = -1;
    PubSubManager::instance().Register(Ev::EventId_Game_SetMatchObjUnlock, 616161,
                                       PayloadHandler([&](const std::any& p) { unlocked = std::any_cast<int>(p); },
                                                      this, 2));
    // the driver locked positions 2 and 3 when the level was set up; two more
    // messages than overlays are ignored
    for (int id : {0, 1, 0})
        PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjLock,
                                          std::vector<std::any>{id, glm::vec3(0.0f)});
    StepFrames(1);
    MatchLockItem* first = page_->MatchLockItems()[0];
    MatchLockItem* second = page_->MatchLockItems()[1];
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_EQ(first->lockId(), 2);
    EXPECT_EQ(second->lockId(), 3);
    EXPECT_EQ(page_->MatchLockItems()[2]->lockId(), 0);
    EXPECT_EQ(page_->MatchLockItems()[3]->lockId(), 1);
    PubSubManager::instance().Publish(Ev::EventId_Game_ReviveSetMatchObjUnlock, 3);
    StepFrames(2);
    EXPECT_FALSE(second->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_EQ(unlocked, -1) << "the driver opens the position itself; the lock only shows it";
}

// Init decides how many markers show; each layer message then moves CurrentId on by one and fills
// the marker it passed.
TEST_F(GamePageTest, LayerMarkersAreOneFewerThanTheLevelsLayersAndFillInTurn) {
    GameLayerItem* layers = page_->LayerItem();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->List().size(), 4u);
    auto shown = [layers] {
        int n = 0;
        for (GameLayerItemChild* c : layers->List()) n += c->GetGameObject()->ActiveSelf() ? 1 : 0;
        return n;
    };
    struct Case {
        std::string infoScale;
        int markers;
    };
    GameConfig::Game_LevelCfg row;
    // The bar character separates the fields, and the markers are one fewer: three fields give 2,
    // five give 4. Two fields would leave a single marker and show none, as does an empty text.
    // Six fields ask for 5, more than the 4 in the template, so Init leaves the 4 shown before.
    for (const Case& c : {Case{"x|1.0|1.1-5001", 2}, Case{"x|1.0", 0}, Case{"", 0}, Case{"x|1|2|3|4", 4},
                          Case{"x|1|2|3|4|5", 4}}) {
        row.info_scale = c.infoScale;
        layers->Init(&row);
        EXPECT_EQ(shown(), c.markers) << c.infoScale << " (more layers than markers keeps the last look)";
    }
    row.info_scale = "x|1.0|1.1|1.2";
    layers->Init(&row);
    ASSERT_EQ(shown(), 3);
    auto fill = [layers](int i) {
        return layers->List()[static_cast<size_t>(i)]->GetGameObject()->FindChild("Line/Fill")->GetComponent<eng::ui::Image>();
    };
    EXPECT_FALSE(layers->List()[0]->GetGameObject()->FindChild("Line")->ActiveSelf()) << "the first has no link";
    PubSubManager::instance().Publish(Ev::EventId_Game_UpdateLayerItem);
    StepFrames(40);
    EXPECT_FLOAT_EQ(fill(0)->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(fill(1)->FillAmount(), 0.0f);
    // Four more messages after the first bring CurrentId to 5, past the three markers shown. The
    // extra ones still count, but the marker at index 3 is hidden and keeps its fill at 0.
    for (int i = 0; i < 4; ++i) PubSubManager::instance().Publish(Ev::EventId_Game_UpdateLayerItem);
    StepFrames(40);
    EXPECT_FLOAT_EQ(fill(2)->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(fill(3)->FillAmount(), 0.0f) << "a hidden marker is not filled";
    EXPECT_EQ(layers->CurrentId(), 5);
}

// The gift goes through phases driven by frames: it travels along the waypoints, rests glowing at
// the last one, then disappears. A new message starts the crossing over, and a tap ends it and
// opens the pack.
TEST_F(GamePageTest, TheRandomGiftCrossesOnlyWhenOfferedAndATapOpensTheDrawnPack) {
    bool offered = false;
    std::vector<std::string> openedPacks;
    // Holds references to the test's locals, so setting offered to true later changes the answer
    // without installing the port again, and the pages opened land in openedPacks.
    struct Gifts : RandomGiftBoxes {
        Gifts(bool& offered, std::vector<std::string>& opened) : offered(offered), opened(opened) {}
        bool IsHaveRandomGiftBox() const override { return offered; }
        std::string GetRandomGiftBox() override { return "UIGiftPackRandom"; }
        void OpenRandomGiftPackPage(const std::string& page) override { opened.push_back(page); }
        bool& offered;
        std::vector<std::string>& opened;
    };
    PuzzlePorts::Install<RandomGiftBoxes>(std::make_shared<Gifts>(offered, openedPacks));
    eng::GameObject* gift = page_->RandomGift();
    ASSERT_NE(gift, nullptr);
    ASSERT_GE(page_->WaypointsPath().size(), 2u);

    PubSubManager::instance().Publish(Ev::EventId_Game_LevelRandomGiftBox);
    StepFrames(2);
    EXPECT_FALSE(gift->ActiveSelf()) << "nothing to offer";
    offered = true;
    PubSubManager::instance().Publish(Ev::EventId_Game_LevelRandomGiftBox);
    StepFrames(1);
    EXPECT_TRUE(gift->ActiveSelf());
    // 1200 frames outlast the crossing but not the rest that follows it; the further 360 outlast
    // the rest too.
    StepFrames(60 * 20);
    EXPECT_EQ(gift->GetTransform()->LocalPosition(), page_->WaypointsPath().back());
    EXPECT_TRUE(gift->FindChild("effect_GiftBox")->ActiveSelf()) << "it rests glowing at the end";
    StepFrames(60 * 6);
    EXPECT_FALSE(gift->ActiveSelf()) << "gone after its rest";

    PubSubManager::instance().Publish(Ev::EventId_Game_LevelRandomGiftBox);
    // At this point the gift is still on its way, which the missing glow confirms, so the tap
    // below is made during the crossing.
    StepFrames(60 * 8);
    ASSERT_TRUE(gift->ActiveSelf()) << "the crossing restarts";
    EXPECT_FALSE(gift->FindChild("effect_GiftBox")->ActiveSelf());
    UIRoot* root = world.frame->GetComponent<UIRoot>();
    // The tap goes through the input system at the gift's place on screen, not through
    // ClickRandomGiftBox, so the button's wiring and hit area are covered too. Touch begin and end
    // are fed in separate frames, as a press and a release.
    const glm::vec2 at =
        eng::ui::WorldToScreenPoint(root->UICamera(), gift->FindChild("RandomGiftBox")->GetTransform()->Position());
    eng::input::InjectTouchBegin(0, at);
    StepFrames(1);
    eng::input::InjectTouchEnd(0, at);
    StepFrames(2);
    EXPECT_FALSE(gift->ActiveSelf());
    EXPECT_EQ(openedPacks, std::vector<std::string>{"UIGiftPackRandom"});
    // Waits as long as a whole crossing, so a movement left running by the tap would have time to
    // show the gift again.
    StepFrames(60 * 20);
    EXPECT_FALSE(gift->ActiveSelf()) << "a tapped gift does not come back by itself";
}

// EventId_Game_UIStageComplete lets the level take input. With a streak to reward it must wait for
// the callback of the hand-out; without one it goes out at once.
TEST_F(GamePageTest, TheStreakHandOutRunsBeforeTheLevelTakesInput) {
    int stageComplete = 0;
    PubSubManager::instance().Register(Ev::EventId_Game_UIStageComplete, 818181,
                                       PlainHandler([&stageComplete] { ++stageComplete; }, this, 3));
    std::function<void()> handOutDone;
    int handedLevel = 0;
    // Keeps the callback instead of calling it, so the test decides when the hand-out ends and can
    // check the state in between.
    struct HandOut : WinningStreakBadges {
        HandOut(int& level, std::function<void()>& done) : level(level), done(done) {}
        void PlayWinningStreak(eng::GameObject*, int lv, const std::vector<PropItem*>& props,
                               std::function<void()> whenDone) override {
            level = lv;
            EXPECT_EQ(props.size(), 3u);
            done = std::move(whenDone);
        }
        int& level;
        std::function<void()>& done;
    };
    PuzzlePorts::Install<WinningStreakBadges>(std::make_shared<HandOut>(handedLevel, handOutDone));
    auto& streaks = testing::InstallScriptedStreaks();
    streaks.lv = [] { return 2; };
    SetUnlocked(SystemUnlockType::WinningStreak, true);
    eng::GameObject* handOut = page_->GetGameObject()->FindChild("GameWinningStreak");
    page_->InitUI();
    StepFrames(2);
    EXPECT_EQ(handedLevel, 2);
    EXPECT_TRUE(handOut->ActiveSelf());
    EXPECT_EQ(stageComplete, 0) << "the level waits for the hand-out";
    ASSERT_TRUE(handOutDone);
    handOutDone();
    StepFrames(1);
    EXPECT_EQ(stageComplete, 1);
    EXPECT_FALSE(handOut->ActiveSelf());

    // Replaces the scripted answer through the reference kept above. A streak of 0 leaves nothing
    // to hand out, so the message count goes from 1 to 2 without any callback and the hand-out
    // object stays off.
    streaks.lv = [] { return 0; };
    page_->InitUI();
    StepFrames(1);
    EXPECT_EQ(stageComplete, 2) << "no streak: the level takes input at once";
    EXPECT_FALSE(handOut->ActiveSelf());
}

// Logs four level messages in the order they are sent, with their payloads. The order matters
// because a loss has to be booked before the restart or exit that follows it.
class PausePageTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        for (const char* msg : {Ev::EventId_Game_LevelPause, Ev::EventId_Game_LevelFail, Ev::EventId_Game_LevelRestart,
                                Ev::EventId_Game_LevelExit}) {
            std::string id = msg;
            // The id is copied into the handler, because the loop variable is gone by the time a
            // message arrives.
            PubSubManager::instance().Register(msg, 717171, PayloadHandler([this, id](const std::any& p) {
                                                   heard_.push_back({id, p});
                                               }, this, std::hash<std::string>{}(id)));
        }
    }
    // Goes through the pause button, so the pause message is already in heard_ when the page is
    // up. Returns null when the page does not appear or is of another class.
    UIGamePausePage* OpenPause() {
        page_->OnPauseBtnClick();
        if (!StepUntil([] { return UIManager::instance().IsShowView(kPausePage); }, 20)) return nullptr;
        StepFrames(1);
        return dynamic_cast<UIGamePausePage*>(UIManager::instance().GetUI(kPausePage));
    }
    std::vector<std::pair<std::string, std::any>> heard_;
};

// Three messages in a fixed order: the pause is lifted, the loss is booked as FailType::Restart,
// then the level restarts. The log may hold more after them, hence the check for at least three.
TEST_F(PausePageTest, RestartReleasesThePauseThenBooksARestartLossThenRestarts) {
    UIGamePausePage* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(heard_[0].second));
    heard_.clear();
    pause->OnRestartBtnClick();
    StepFrames(2);
    ASSERT_GE(heard_.size(), 3u);
    EXPECT_EQ(heard_[0].first, Ev::EventId_Game_LevelPause);
    EXPECT_FALSE(std::any_cast<bool>(heard_[0].second));
    EXPECT_EQ(heard_[1].first, Ev::EventId_Game_LevelFail);
    EXPECT_EQ(std::any_cast<FailType>(heard_[1].second), FailType::Restart);
    EXPECT_EQ(heard_[2].first, Ev::EventId_Game_LevelRestart);
    EXPECT_FALSE(UIManager::instance().IsShowView(kPausePage));
}

// Differs from a restart in its payloads and its last message: the loss is FailType::None, and the
// level is left instead of started again. Exactly three messages may go out.
TEST_F(PausePageTest, BackBooksAPlainLossAndLeavesWithExitTypeExit) {
    UIGamePausePage* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    heard_.clear();
    pause->OnBackBtnClick();
    StepFrames(2);
    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_EQ(std::any_cast<FailType>(heard_[1].second), FailType::None);
    EXPECT_EQ(heard_[2].first, Ev::EventId_Game_LevelExit);
    EXPECT_EQ(std::any_cast<LevelExitType>(heard_[2].second), LevelExitType::Exit);
}

TEST_F(PausePageTest, ThePauseButtonDoesNothingWhileAPropIsInUse) {
    // The accessor returns a reference to shared state, so the test raises the flag directly
    // instead of starting a prop. Not even the pause message may go out while it is up.
    LevelGlobal::IsPropUseing() = true;
    page_->OnPauseBtnClick();
    StepFrames(10);
    EXPECT_FALSE(UIManager::instance().IsShowView(kPausePage));
    EXPECT_TRUE(heard_.empty());
}

// Stands in for the fail pages: keeps the payload it was opened with.
class FailPageStandIn : public UIBase {
public:
    void InitView() override {
        UIBase::InitView();
        // The pointer form of any_cast gives null for a payload of another type, so a wrong
        // payload leaves Last untouched instead of throwing.
        if (const auto* vo = std::any_cast<std::shared_ptr<UIGameFailPageVo>>(&Data())) Last() = *vo;
    }
    // One slot for both page names the class is registered under, so a test reads the payload
    // without asking which page object was made. It outlives the pages and must be cleared before
    // each use.
    static std::shared_ptr<UIGameFailPageVo>& Last() {
        static std::shared_ptr<UIGameFailPageVo> last;
        return last;
    }
};

class RevivePageTest : public PausePageTest {
protected:
    void SetUp() override {
        PausePageTest::SetUp();
        FailPageStandIn::Last() = nullptr;
        // From here on the two fail page names build the class above, and WritePage gives pages
        // 2002 and 2008 bare templates. A test that needs the real fail pages has to register them
        // again.
        eng::ComponentRegistry::Register<FailPageStandIn>("UIGameFailPage");
        eng::ComponentRegistry::Register<FailPageStandIn>("UIGameFailPage_WinningStreak");
        world.WritePage(2002);
        world.WritePage(2008);
        // Tutorial 8 counts as due until adCardGuideDone_ is set, and guidesShown_ collects those
        // started. The lambdas capture the fixture, so a test can change adCardGuideDone_ or paid_
        // while a page is open.
        testing::InstallScriptedGuide([this](int type) { return type == 8 && !adCardGuideDone_; }, guidesShown_);
        testing::EventRecorder::Install({"AD_RV_completed", "Revival_Popup_show", "Revival_Popup_close", "Ticket_use"}, tracked_);
        testing::InstallScriptedShop().paid = [this] { return paid_; };
        testing::InstallScriptedStreaks().lv = [] { return 2; };
    }
    // Shows the offer and then empties heard_, so what a test finds there came after the page was
    // up. This also sets the number that Revived returns back to 0.
    UIGameRevivePage* OpenRevive(ReviveType revive, FailType fail = FailType::Fail) {
        auto vo = std::make_shared<UIGameRevivePageVo>();
        vo->reviveType = revive;
        vo->failType = fail;
        UIManager::instance().PushView(kRevivePage, vo);
        if (!StepUntil([] { return UIManager::instance().IsShowView(kRevivePage); }, 20)) return nullptr;
        StepFrames(1);
        heard_.clear();
        return dynamic_cast<UIGameRevivePage*>(UIManager::instance().GetUI(kRevivePage));
    }
    void HearRevives() {
        PubSubManager::instance().Register(Ev::EventId_Game_LevelRevived, 818181,
                                           PayloadHandler([this](const std::any& p) {
                                               heard_.push_back({Ev::EventId_Game_LevelRevived, p});
                                           }, this, 3));
    }
    int Revived() {
        int n = 0;
        for (auto& [id, p] : heard_) n += id == Ev::EventId_Game_LevelRevived;
        return n;
    }
    // The advertisement revives counted on the level in play.
    static int AdRevives() {
        const LevelController& flow = LevelController::instance();
        return flow.GetReviewAdCount(flow.LevelId());
    }
    bool adCardGuideDone_ = false, paid_ = false;
    std::vector<int> guidesShown_;
    std::vector<std::string> tracked_;
};

// Without a card the press leads to the shop and the offer stays; with one it spends the card,
// sends the revive type the page was opened with, and closes. Hold sends no message, so the second
// press must find the new card by itself.
TEST_F(RevivePageTest, ACardRevivesWhenHeldAndOpensTheShopOtherwise) {
    HearRevives();
    UIGameRevivePage* page = OpenRevive(ReviveType::UnlockMatchObj);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetGameObject()->FindChild("Panel/Bg/Desc")->GetComponent<eng::ui::Text>()->GetText(),
              LanguageManager::GetLanguageTxt(7032));
    page->OnAdCardBtnClick();
    StepFrames(2);
    EXPECT_EQ(Revived(), 0);
    EXPECT_TRUE(UIManager::instance().IsShowView(kRevivePage)) << "stays open over the shop";
    Hold(3, 1);
    page->OnAdCardBtnClick();
    StepFrames(2);
    ASSERT_EQ(Revived(), 1);
    EXPECT_EQ(std::any_cast<ReviveType>(heard_.back().second), ReviveType::UnlockMatchObj);
    EXPECT_EQ(Held(3), 0);
    EXPECT_FALSE(UIManager::instance().IsShowView(kRevivePage));
}

// The reward counts, not the press: between showReward and the host's finish answer no revive may
// go out. After it come the revive message, the level's advertisement count and the tracked event.
TEST_F(RevivePageTest, AnAdvertisementRevivesOnlyWhenWatchedAndCountsTheAdRevive) {
    HearRevives();
    UIGameRevivePage* page = OpenRevive(ReviveType::ClearNail);
    ASSERT_NE(page, nullptr);
    page->OnAdBtnClick();
    StepFrames(2);
    EXPECT_EQ(host_->Calls("showReward"), 1);
    EXPECT_EQ(Revived(), 0) << "nothing until the advertisement was watched";
    FinishAd();
    ASSERT_EQ(Revived(), 1);
    EXPECT_EQ(std::any_cast<ReviveType>(heard_.back().second), ReviveType::ClearNail);
    EXPECT_EQ(AdRevives(), 1);
    EXPECT_EQ(tracked_.back(), "AD_RV_completed button_id=Ad_reborn");
    EXPECT_FALSE(UIManager::instance().IsShowView(kRevivePage));
}

// The page object outlives its closing; an advertisement that finishes after the player
// declined (or after the page closed any other way) pays nothing, even when the page has
// opened again meanwhile for the next loss.
TEST_F(RevivePageTest, AnAdvertisementFinishingAfterThePageClosedRevivesNothing) {
    HearRevives();
    // In the second round the page is showing again when the old answer arrives, so a check that
    // it is open would not be enough. The answer has to be tied to the showing that asked for it.
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "on the page's next showing" : "after the player declined");
        UIGameRevivePage* page = OpenRevive(ReviveType::ClearNail);
        ASSERT_NE(page, nullptr);
        page->OnAdBtnClick();
        page->OnCloseBtnClick();
        StepFrames(2);
        if (reopened) {
            ASSERT_NE(OpenRevive(ReviveType::ClearNail), nullptr);
        }
        FinishAd();
        EXPECT_EQ(Revived(), 0) << "a declined offer books a loss, never a revive as well";
        EXPECT_EQ(AdRevives(), 0);
        EXPECT_EQ(UIManager::instance().IsShowView(kRevivePage), reopened);
        // The reopened offer is closed by hand, and so is the plain fail page that declining
        // opened, or they would still be up in the next round.
        if (reopened) UIManager::instance().GetUI(kRevivePage)->Close();
        if (UIManager::instance().IsShowView(2002)) UIManager::instance().GetUI(2002)->Close();
        StepFrames(2);
    }
}

// The loss goes out once, with the fail type the offer was opened with. The scripted streak is 2
// in both rounds but is passed on only when the feature is open: closed, page 2002 gets 0; open,
// page 2008 gets 2.
TEST_F(RevivePageTest, DecliningBooksTheLossAndOpensTheStreakFailPageWithTheStreakBeforeTheLoss) {
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        SetUnlocked(SystemUnlockType::WinningStreak, unlocked);
        FailPageStandIn::Last() = nullptr;
        UIGameRevivePage* page = OpenRevive(ReviveType::UnlockMatchObj, FailType::Fail);
        ASSERT_NE(page, nullptr);
        page->OnCloseBtnClick();
        StepUntil([unlocked] { return UIManager::instance().IsShowView(unlocked ? 2008 : 2002); }, 20);
        ASSERT_EQ(heard_.size(), 1u);
        EXPECT_EQ(heard_[0].first, Ev::EventId_Game_LevelFail);
        EXPECT_EQ(std::any_cast<FailType>(heard_[0].second), FailType::Fail);
        ASSERT_NE(FailPageStandIn::Last(), nullptr);
        EXPECT_EQ(FailPageStandIn::Last()->failType, FailType::Fail);
        EXPECT_EQ(FailPageStandIn::Last()->lastWinningStreakLv, unlocked ? 2 : 0);
        EXPECT_FALSE(UIManager::instance().IsShowView(kRevivePage));
    }
}

TEST_F(RevivePageTest, TheFirstOfferStartsTheCardTutorialAndANeverPayingPlayerSeesTheCardFirst) {
    UIGameRevivePage* page = OpenRevive(ReviveType::UnlockMatchObj);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(guidesShown_, std::vector<int>{8});
    // The layout follows the sibling order, so index 0 is the upper button. A player who never
    // paid finds the card there; after a purchase the advertisement moves up.
    EXPECT_EQ(page->AdCardTran()->GetSiblingIndex(), 0);
    eng::Transform* ad = page->GetGameObject()->FindChild("Panel/Bg/BtnGroup/AdBtn")->GetTransform();
    EXPECT_GT(page->AdCardTran()->Position().y, ad->Position().y) << "the card stands above the advertisement";
    paid_ = true;
    // The order changes with the message, but positions follow in a later layout pass, so the
    // index is checked after one frame and y after another.
    PubSubManager::instance().Publish(Ev::Shop_BuyCharge);
    StepFrames(1);
    EXPECT_EQ(page->AdCardTran()->GetSiblingIndex(), 1) << "a purchase meanwhile reorders at once";
    StepFrames(1);
    EXPECT_LT(page->AdCardTran()->Position().y, ad->Position().y) << "and the buttons trade places";
    page->Close();
    OpenRevive(ReviveType::UnlockMatchObj);
    // The scripted guide would still report tutorial 8 as due, as adCardGuideDone_ is not set
    // here, so it is not that answer which holds the second start back.
    EXPECT_EQ(guidesShown_.size(), 1u) << "the second offer starts no tutorial";
}

// The loss rule on the real level flow, the level in play set by each test.
class FailRuleTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        host_.emplace();
        LevelController::instance().Init();
    }
    static void SetLevel(int level) { LevelController::instance().SetLevelId(level); }
    int Interstitials() const { return host_->Calls("showInterstitial"); }
    std::optional<testing::PageHost> host_;
};

// Two counters run side by side over the same 14 exits: an interstitial on each third, the offer
// on each seventh. Exit 9 being the third after 6 shows that exit 7, where the offer came, counted
// towards the interstitial as well.
TEST_F(FailRuleTest, TheLossRuleCountsExitsFromTheStartLevelOn) {
    int offers = 0, closed = 0;
    std::vector<int> interAt, offerAt;
    SetLevel(5);
    // The shop must call close when the player is done with the offer; answering at once here
    // keeps closed equal to the number of exits.
    testing::InstallScriptedShop().offer = [&](std::function<void()> close) {
        ++offers;
        close();
    };
    for (int exit = 1; exit <= 14; ++exit) {
        const int i0 = Interstitials(), o0 = offers;
        UIGameFail::CheckInterAD([&] { ++closed; });
        if (Interstitials() > i0) interAt.push_back(exit);
        if (offers > o0) offerAt.push_back(exit);
    }
    EXPECT_EQ(interAt, (std::vector<int>{3, 6, 9, 12}));
    EXPECT_EQ(offerAt, (std::vector<int>{7, 14}));
    EXPECT_EQ(closed, 14);
    // Below the start level an exit moves neither counter. The null callback checks that a caller
    // may pass none.
    SetLevel(3);
    const int inter = UIGameFail::Show_InterCount(), noAds = UIGameFail::Show_NoAdsCount();
    UIGameFail::CheckInterAD(nullptr);
    EXPECT_EQ(UIGameFail::Show_InterCount(), inter);
    EXPECT_EQ(UIGameFail::Show_NoAdsCount(), noAds);
}

// A pair needs a start level and a count, so one number or none switches the rule off instead of
// being read past its end. Each exit must still run its callback, or whoever waits for it would
// not go on.
TEST_F(FailRuleTest, ARemotePairShorterThanTwoNumbersNeverQualifies) {
    TeskConfig::data().INTER_INFO_LOSE = {4};
    TeskConfig::data().NO_ADS_INFO_LOSE = {};
    SetLevel(50);
    int closed = 0;
    for (int i = 0; i < 10; ++i) UIGameFail::CheckInterAD([&] { ++closed; });
    EXPECT_EQ(closed, 10);
    EXPECT_EQ(UIGameFail::Show_InterCount(), 0);
}

// Derives from PausePageTest and not from RevivePageTest, so the fail pages are the real ones, and
// heard_ holds what they send.
class FailPageTest : public PausePageTest {
protected:
    UIGameFail* OpenFail(int id, FailType type) {
        auto vo = std::make_shared<UIGameFailPageVo>();
        vo->failType = type;
        // Two pages share this helper: 2002 is the plain one, and another id gets the streak
        // template, which here means 2008. The payload has the same type for both.
        const char* address = id == 2002 ? "Assets/Adr/Template/UI/Game/UIGameFailPage.template"
                                         : "Assets/Adr/Template/UI/Game/UIGameFailPage_WinningStreak.template";
        world.WriteFile(address, ReadAsset(address));
        UIManager::instance().PushView(id, vo);
        if (!StepUntil([id] { return UIManager::instance().IsShowView(id); }, 20)) return nullptr;
        StepFrames(1);
        heard_.clear();
        return dynamic_cast<UIGameFail*>(UIManager::instance().GetUI(id));
    }
};

// The bar shows how far the player got as a fill that ends under the marker.
TEST_F(FailPageTest, TheProgressBarFillsUpToTheMarker) {
    struct Case {
        int filled, boxes;
        const char* percent;
    };
    // Percentages are cut to whole numbers: 1 of 7 is 14.28 and reads 14%, 1 of 3 is 33.3 and
    // reads 33%. The ends are included because an empty bar must be switched off and a full one
    // must reach the width of its track.
    for (const Case& c : {Case{1, 7, "14%"}, Case{1, 3, "33%"}, Case{0, 4, "0%"}, Case{5, 5, "100%"}}) {
        SCOPED_TRACE(c.percent);
        LevelGlobal::InitNail(3 * c.boxes, c.boxes, {});
        for (int i = 0; i < c.filled; ++i) LevelGlobal::AddCurrentMatchObjNum();
        UIGameFail* fail = OpenFail(2002, FailType::Fail);
        ASSERT_NE(fail, nullptr);
        AdvanceTime(1.5f);
        eng::GameObject* page = fail->GetGameObject();
        eng::GameObject* fill = page->FindChild("Panel/Progress/Bg/Fill");
        ASSERT_NE(fill, nullptr);
        auto* track = eng::ui::AsRect(page->FindChild("Panel/Progress/Bg")->GetTransform());
        auto* marker = eng::ui::AsRect(page->FindChild("Panel/Progress/Bg/Icon")->GetTransform());
        const float r = static_cast<float>(c.filled) / static_cast<float>(c.boxes);
        // Fill width and marker place are the same share of the track: with 1 of 7 filled, each is
        // a seventh of its width.
        EXPECT_NEAR(eng::ui::AsRect(fill->GetTransform())->SizeDelta().x, r * track->SizeDelta().x, 0.5f);
        EXPECT_EQ(fill->ActiveSelf(), c.filled > 0) << "an empty bar draws no sliver";
        EXPECT_NEAR(marker->AnchoredPosition().x, r * track->SizeDelta().x, 0.5f);
        EXPECT_EQ(page->FindChild("Panel/Progress/Bg/Icon/Num")->GetComponent<eng::ui::Text>()->GetText(), c.percent);
        // Destroyed and not merely closed, so that the next round builds the page from its
        // template again.
        UIManager::instance().DestroyView(2002);
        StepFrames(1);
    }
}

TEST_F(FailPageTest, TheMarkerWearsTheDressedSkinOrThePagesOwnWithoutSkins) {
    struct Dressed final : DressedSkin {
        std::string IconPath() const override { return "skin_head_4"; }
    };
    // The round without skins has to come first, since nothing takes the port out again once it is
    // installed.
    for (const bool dressed : {false, true}) {
        SCOPED_TRACE(dressed ? "a skin dressed" : "no skins");
        if (dressed) PuzzlePorts::Install<DressedSkin>(std::make_shared<Dressed>());
        UIGameFail* page = OpenFail(2002, FailType::Fail);
        ASSERT_NE(page, nullptr);
        auto* marker = page->GetGameObject()->FindChild("Panel/Progress/Bg/Icon")->GetComponent<eng::ui::Image>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->SpriteName(), dressed ? "Skin/skin_head_4" : "Skin/skin_head_1");
        UIManager::instance().DestroyView(2002);
        StepFrames(1);
    }
}

TEST_F(FailPageTest, LeavingANoneLossExitsAndAnyOtherLeavesAsAFail) {
    struct Case {
        int page;
        FailType type;
        LevelExitType exit;
    };
    // FailType::None is the loss booked when the player walks out of the pause page, so leaving
    // counts as an exit; Fail and Restart leave as a fail. The third case runs the streak page
    // through the same rule.
    for (const Case& c : {Case{2002, FailType::None, LevelExitType::Exit}, Case{2002, FailType::Fail, LevelExitType::Fail},
                          Case{2008, FailType::Restart, LevelExitType::Fail}}) {
        SCOPED_TRACE(c.page);
        UIGameFail* page = OpenFail(c.page, c.type);
        ASSERT_NE(page, nullptr);
        page->OnBackBtnClick();
        StepFrames(2);
        ASSERT_EQ(heard_.size(), 1u);
        EXPECT_EQ(std::any_cast<LevelExitType>(heard_[0].second), c.exit);
        EXPECT_FALSE(UIManager::instance().IsShowView(c.page));
    }
}

// One box of three is filled, hence 33%. Restarting sends the restart message alone: the loss was
// booked before the fail page opened, and booking it here again would count it twice.
TEST_F(FailPageTest, ThePlainPageShowsTheShareOfBoxesFilled) {
    LevelGlobal::InitNail(9, 3, {});
    LevelGlobal::AddCurrentMatchObjNum();
    auto* page = dynamic_cast<UIGameFailPage*>(OpenFail(2002, FailType::Fail));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->NumText()->GetText(), "33%");
    page->OnRestartBtnClick();
    StepFrames(2);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].first, Ev::EventId_Game_LevelRestart);
}

class PropPageTest : public RevivePageTest {
protected:
    // Opens the offer for one prop. param carries what a prop needs beyond its type, such as the
    // position for UnlockBox. changes_ is emptied last, so it holds only what the purchase does.
    UIGamePropPage* OpenProp(PropType type, int itemId, std::any param = {}) {
        const char* address = "Assets/Adr/Template/UI/Game/UIGamePropPage.template";
        world.WriteFile(address, ReadAsset(address));
        auto vo = std::make_shared<UIGamePropPageVo>();
        vo->propType = type;
        vo->itemId = itemId;
        vo->param = std::move(param);
        UIManager::instance().PushView(2006, vo);
        if (!StepUntil([] { return UIManager::instance().IsShowView(2006); }, 20)) return nullptr;
        StepFrames(1);
        changes_.clear();
        return dynamic_cast<UIGamePropPage*>(UIManager::instance().GetUI(2006));
    }
};

// Buying and using are separate inventory steps. The card is spent, the hammer is added, and the
// game page arms it; the hammer leaves the inventory only when the hit message comes, so a
// cancelled one would stay with the player.
TEST_F(PropPageTest, AHammerBoughtWithACardIsGrantedUsedAndPaidOnlyAfterItsHit) {
    Hold(3, 1);
    UIGamePropPage* page = OpenProp(PropType::BreakItem, 7);
    ASSERT_NE(page, nullptr);
    page->OnAdCardBtnClick();
    StepFrames(2);
    EXPECT_EQ(changes_, (std::vector<std::string>{"use 3", "add 7"}));
    EXPECT_EQ(tracked_.back(), "Ticket_use item=3 scene=Prop_2");
    EXPECT_TRUE(mgr_->IsBreakItem()) << "the game page armed the hammer";
    EXPECT_EQ(Held(7), 1);
    PubSubManager::instance().Publish(Ev::EventId_Game_UsePropBreakItem);
    StepFrames(2);
    EXPECT_EQ(Held(7), 0);
    EXPECT_EQ(changes_.back(), "use 7");
    EXPECT_FALSE(UIManager::instance().IsShowView(2006));
}

TEST_F(PropPageTest, EachPropBoughtByAdvertisementIsUsedAndAnUnlockGrantsNoItem) {
    // Starts from an empty inventory, so item 6 ending at 0 together with one more spare slot
    // means that the granted prop was used up.
    HoldNothing();
    UIGamePropPage* page = OpenProp(PropType::AddSpareSlot, 6);
    ASSERT_NE(page, nullptr);
    const int remain = mgr_->GetSpareObjRemain();
    page->OnAdBtnClick();
    FinishAd();
    EXPECT_EQ(tracked_.back(), "AD_RV_completed button_id=Ad_prop_1");
    StepFrames(90);
    EXPECT_EQ(mgr_->GetSpareObjRemain(), remain + 1);
    EXPECT_EQ(Held(6), 0) << "granted, then paid by its use";

    int unlocked = -1;
    PubSubManager::instance().Register(Ev::EventId_Game_SetMatchObjUnlock, 919191,
                                       PayloadHandler([&](const std::any& p) { unlocked = std::any_cast<int>(p); },
                                                      this, 4));
    // UnlockBox is sold for a position, not as an item: the param 2 has to come out again as the
    // payload of the unlock message, while item 501 and changes_ stay as they were.
    page = OpenProp(PropType::UnlockBox, 501, 2);
    page->OnAdBtnClick();
    FinishAd();
    EXPECT_EQ(tracked_.back(), "AD_RV_completed button_id=Ad_box");
    EXPECT_EQ(unlocked, 2);
    EXPECT_EQ(Held(501), 0);
    EXPECT_TRUE(changes_.empty());
}

TEST_F(PropPageTest, AnAdvertisementFinishingAfterThePageClosedGrantsNothing) {
    HoldNothing();
    UIGamePropPage* page = OpenProp(PropType::AddSpareSlot, 6);
    ASSERT_NE(page, nullptr);
    const int remain = mgr_->GetSpareObjRemain();
    page->OnAdBtnClick();
    // The page closes while its advertisement is still running. The 90 frames after the late
    // finish give an add-slot use the time it would need to show up in the remaining slots.
    page->Close();
    StepFrames(2);
    FinishAd();
    StepFrames(90);
    EXPECT_EQ(mgr_->GetSpareObjRemain(), remain);
    EXPECT_TRUE(changes_.empty()) << "nothing granted, nothing used";
}

// With no card held, the press must leave the offer open and grant nothing. The purchase message
// then moves the card group from first to second place while the page stays up, as on the revive
// page.
TEST_F(PropPageTest, WithoutACardTheShopOpensAndNothingIsGranted) {
    UIGamePropPage* page = OpenProp(PropType::ClearNail, 8);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CardGroup()->GetSiblingIndex(), 0);
    page->OnAdCardBtnClick();
    StepFrames(2);
    EXPECT_EQ(Held(8), 0);
    EXPECT_TRUE(UIManager::instance().IsShowView(2006));
    paid_ = true;
    PubSubManager::instance().Publish(Ev::Shop_BuyCharge);
    StepFrames(1);
    EXPECT_EQ(page->CardGroup()->GetSiblingIndex(), 1);
}


// Closing the offer sends a check message instead of showing the banner itself, so the game page
// decides again by its schedule.
TEST_F(PropPageTest, ClosingThePageAsksTheGamePageForTheBannerAgain) {
    int checks = 0;
    const int hidden = host_->Calls("hideBanner");
    PubSubManager::instance().Register(Ev::EventId_Game_CheckIsShowBanner, 929292,
                                       PlainHandler([&checks] { ++checks; }, this, 5));
    UIGamePropPage* page = OpenProp(PropType::BreakItem, 7);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(host_->Calls("hideBanner"), hidden + 1) << "the banner is hidden while the offer is up";
    EXPECT_EQ(checks, 0);
    page->GetGameObject()->FindChild("Panel/CloseBtn")->GetComponent<AButton>()->TouchCallback();
    StepFrames(2);
    EXPECT_FALSE(UIManager::instance().IsShowView(2006));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(changes_.empty()) << "closing buys nothing";
}

// Keeps the text a tips page was opened with.
class TipsPageStandIn : public UIBase {
public:
    void InitView() override {
        UIBase::InitView();
        if (const auto* text = std::any_cast<std::string>(&Data())) Last() = *text;
    }
    static std::string& Last() {
        static std::string last;
        return last;
    }
};

// A button with none of its prop left sells it on the prop page, unless the prop would
// have nothing to work on: then the player is told why and nothing is offered.
TEST_F(PropPageTest, APressWithNoneLeftOffersThePropOrSaysWhyItCannotWork) {
    eng::ComponentRegistry::Register<TipsPageStandIn>("UITipsPage");
    const int tips = UIConfig::GetId(UIConfig::UITipsPage);
    world.WritePage(tips);
    const char* address = "Assets/Adr/Template/UI/Game/UIGamePropPage.template";
    world.WriteFile(address, ReadAsset(address));
    while (!mgr_->IsSpareObjMaxSlot()) mgr_->UsePropAddSpareSlot();
    // The two props that can be refused now both have nothing to work on: the loop above brought
    // the slots to their maximum, and the spare row is empty. The hammer has no such condition
    // here, so it is offered.
    ASSERT_EQ(mgr_->GetSpareObjNum(), 0);
    struct Case {
        PropType type;
        int tipsText;   // 0: the prop page opens
        int titleText;  // of the prop page
    };
    // Text 11 answers a full set of slots and text 56 an empty spare row, each in place of the
    // offer. The hammer expects no tip and the prop page titled with text 7004.
    for (const Case& c : {Case{PropType::AddSpareSlot, 11, 0}, Case{PropType::ClearNail, 56, 0},
                          Case{PropType::BreakItem, 0, 7004}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        HoldNothing();
        TipsPageStandIn::Last().clear();
        PropItem* button = Prop(c.type);
        ASSERT_NE(button, nullptr);
        // HoldNothing sends no message, so the button has to be refreshed by hand before its state
        // is read.
        button->UpdateUI();
        ASSERT_EQ(button->State(), PropItem::kStateNone);
        button->OnBtnClick();
        StepFrames(20);
        if (c.tipsText != 0) {
            EXPECT_EQ(TipsPageStandIn::Last(), LanguageManager::GetLanguageTxt(c.tipsText));
            EXPECT_FALSE(UIManager::instance().IsShowView(2006));
            UIManager::instance().GetUI(tips)->Close();
        } else {
            EXPECT_TRUE(TipsPageStandIn::Last().empty());
            ASSERT_TRUE(UIManager::instance().IsShowView(2006));
            eng::GameObject* title = UIManager::instance().GetUI(2006)->GetGameObject()->FindChild("Panel/TitleText");
            EXPECT_EQ(title->GetComponent<eng::ui::Text>()->GetText(), LanguageManager::GetLanguageTxt(c.titleText));
            UIManager::instance().GetUI(2006)->Close();
        }
        StepFrames(2);
        EXPECT_TRUE(changes_.empty()) << "nothing paid or granted";
    }
}

TEST_F(GamePageTest, AFreePropEndsWithTheLevelItWasGivenFor) {
    for (const char* leave : {Ev::EventId_Game_LevelRestart, Ev::EventId_Game_LevelExit}) {
        SCOPED_TRACE(leave);
        Prop(PropType::ClearNail)->SetFree();
        ASSERT_EQ(Prop(PropType::ClearNail)->State(), PropItem::kStateFree);
        PubSubManager::instance().Publish(leave);
        StepFrames(2);
        EXPECT_TRUE(PropItem::FreePropList().empty());
        // The message empties the free list, and UpdateUI then works the state out anew: no free
        // entry and none held gives kStateNone.
        Prop(PropType::ClearNail)->UpdateUI();
        EXPECT_EQ(Prop(PropType::ClearNail)->State(), PropItem::kStateNone);
    }
}

TEST_F(GamePageTest, TheBottomHintFollowsItsMessageAndIgnoresABadOne) {
    eng::GameObject* hint = page_->GetGameObject()->FindChild("BottomText");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ActiveSelf());
    auto send = [this](std::any payload) {
        PubSubManager::instance().Publish(Ev::EventId_Game_SetBottomText, std::move(payload));
        StepFrames(1);
    };
    // The payload is a list with the visible flag first and the text second. The text has to be a
    // std::string, since std::any keeps the exact type and a bare literal would be stored as a
    // char pointer.
    send(std::vector<std::any>{true, std::string("Tap a nail")});
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(page_->BottomText()->GetText(), "Tap a nail");
    // No payload, a number, an empty list and a list with swapped types, in turn. Each must be
    // dropped without touching the text or throwing out of the handler.
    for (std::any bad : {std::any(), std::any(7), std::any(std::vector<std::any>{}),
                         std::any(std::vector<std::any>{std::string("x"), true})}) {
        send(std::move(bad));
        EXPECT_EQ(page_->BottomText()->GetText(), "Tap a nail");
    }
    send(std::vector<std::any>{false});
    EXPECT_FALSE(hint->ActiveSelf());
}

// The revive page's look follows the level kind and a running streak challenge, whose
// fail sign stands exactly while the page is open.
TEST_F(RevivePageTest, TheOfferShowsItsPicturesAndTheStreakAtStakeOnlyOnNonBuildLevels) {
    std::vector<bool> signs;
    auto& streaks = testing::InstallScriptedStreaks();
    streaks.inActivity = [] { return true; };
    streaks.progress = [] { return std::string("3/7"); };
    streaks.failSign = [&signs](bool on) { signs.push_back(on); };
    struct Case {
        bool build;
        ReviveType revive;
        const char* shownGroup;
        const char* hiddenGroup;
        bool streak;
        float panelY;
        int descText;
    };
    // The cases change level kind and revive type together. The kind picks the picture group and
    // whether the streak line shows; the revive type picks the image inside the group. The panel
    // stands at 200 with the streak line and at 0 without it.
    for (const Case& c : {Case{false, ReviveType::UnlockMatchObj, "Bg2", "Bg3", true, 200.0f, 7032},
                          Case{true, ReviveType::ClearNail, "Bg3", "Bg2", false, 0.0f, 7033}}) {
        SCOPED_TRACE(c.build);
        LevelController::instance().SetCurLevelTypeForTest(c.build ? LevelType::Build : LevelType::Normal);
        signs.clear();
        UIGameRevivePage* page = OpenRevive(c.revive);
        ASSERT_NE(page, nullptr);
        eng::GameObject* mid = page->GetGameObject()->FindChild("Panel/Bg/MidBg");
        EXPECT_TRUE(mid->FindChild(c.shownGroup)->ActiveSelf());
        EXPECT_FALSE(mid->FindChild(c.hiddenGroup)->ActiveSelf());
        eng::GameObject* group = mid->FindChild(c.shownGroup);
        EXPECT_EQ(group->FindChild("Image")->ActiveSelf(), c.revive == ReviveType::UnlockMatchObj);
        EXPECT_EQ(group->FindChild("Image2")->ActiveSelf(), c.revive == ReviveType::ClearNail);
        EXPECT_EQ(page->GetGameObject()->FindChild("Panel/Bg/Desc")->GetComponent<eng::ui::Text>()->GetText(),
                  LanguageManager::GetLanguageTxt(c.descText));
        eng::GameObject* streak = page->GetGameObject()->FindChild("Panel/Bg/StreakActInfo");
        EXPECT_EQ(streak->ActiveSelf(), c.streak);
        if (c.streak) {
            EXPECT_EQ(streak->FindChild("Val")->GetComponent<eng::ui::Text>()->GetText(), "3/7");
        }
        EXPECT_FLOAT_EQ(
            page->GetGameObject()->FindChild("Panel")->GetComponent<eng::ui::RectTransform>()->AnchoredPosition().y,
            c.panelY);
        EXPECT_FALSE(page->AdCardTran()->GetGameObject()->FindChild("GuideTips")->ActiveSelf());
        page->OnCloseBtnClick();
        StepFrames(3);
        // Closing switches the sign off in both cases, while only the streak case has switched it
        // on before.
        EXPECT_EQ(signs, (c.streak ? std::vector<bool>{true, false} : std::vector<bool>{false}));
    }
}

TEST_F(RevivePageTest, EachWayOfClosingTheOfferIsTrackedWithItsCloseType) {
    std::vector<std::string> tracked;
    // Just the two popup events are recorded here, so the advertisement and ticket events of the
    // same presses stay out of the exact comparison below.
    testing::EventRecorder::Install({"Revival_Popup_show", "Revival_Popup_close"}, tracked);
    Hold(3, 1);
    struct Case {
        const char* name;
        std::function<void(UIGameRevivePage*)> act;
        int closeType;
    };
    const Case cases[] = {
        {"advertisement",
         [this](UIGameRevivePage* p) {
             p->OnAdBtnClick();
             FinishAd();
         },
         0},
        {"card", [](UIGameRevivePage* p) { p->OnAdCardBtnClick(); }, 1},
        {"decline", [](UIGameRevivePage* p) { p->OnCloseBtnClick(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracked.clear();
        UIGameRevivePage* page = OpenRevive(ReviveType::UnlockMatchObj);
        ASSERT_NE(page, nullptr);
        c.act(page);
        StepFrames(3);
        EXPECT_EQ(tracked, (std::vector<std::string>{"Revival_Popup_show",
                                                     "Revival_Popup_close close_type=" + std::to_string(c.closeType)}));
        EXPECT_FALSE(UIManager::instance().IsShowView(kRevivePage));
        // Declining leaves the plain fail page open behind the offer, so it is closed before the
        // round ends.
        if (UIManager::instance().IsShowView(2002)) UIManager::instance().GetUI(2002)->Close();
        StepFrames(2);
    }
}

// A player with the no-ads subscription never meets an interstitial or the offer, but the
// rule still counts the exits (and the weekly task its skipped interstitials).
TEST_F(FailRuleTest, TheAdFreeBranchCountsExitsWithoutShowingAnything) {
    // The second number is a count to go past: with {4, 2} exits 1 and 2 only count and exit 3
    // qualifies, after which counting starts over, giving 3, 6, 9. Level 9 lies above both start
    // levels.
    TeskConfig::data().INTER_INFO_LOSE = {4, 2};
    TeskConfig::data().NO_ADS_INFO_LOSE = {4, 6};
    int offers = 0, closed = 0;
    std::vector<int> taskAt;
    int exit = 0;
    SetLevel(9);
    auto& shop = testing::InstallScriptedShop();
    shop.notAD = [] { return true; };
    // Does not call its close callback, so an offer made here would show up twice: in offers and
    // as a closed count below 9.
    shop.offer = [&](std::function<void()>) { ++offers; };
    testing::InstallScriptedWeeklyTasks([&](WeeklyTaskType type, int num, int itemId) {
        EXPECT_EQ(type, WeeklyTaskType::Inver);
        EXPECT_EQ(num, 1);
        EXPECT_EQ(itemId, 0);
        taskAt.push_back(exit);
    });
    for (exit = 1; exit <= 9; ++exit) UIGameFail::CheckInterAD([&] { ++closed; });
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(closed, 9);
    EXPECT_EQ(taskAt, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(UIGameFail::Show_NoAdsCount(), 0);
}

// Pages opened from bare templates (no children) or with a payload of the wrong kind
// show, take every press and close without a crash.
TEST_F(RevivePageTest, PagesWithoutTheirChildrenOrWithABadPayloadTakeEveryPress) {
    // Five cards cover the three rounds of the prop page, each of which presses the card button
    // once.
    Hold(3, 5);
    NimbetSDK::instance().ChangeTestVal();  // test mode: every advertisement pays at once
    struct Case {
        int id;
        std::function<void(UIBase*)> press;
    };
    const Case cases[] = {
        {2000,
         [](UIBase* p) {
             auto* page = dynamic_cast<UIGamePausePage*>(p);
             page->OnContinueBtnClick();
         }},
        {2003,
         [](UIBase* p) {
             auto* page = dynamic_cast<UIGameRevivePage*>(p);
             page->SetAdTipActive(true);
             page->OnAdBtnClick();
         }},
        {2006,
         [](UIBase* p) {
             auto* page = dynamic_cast<UIGamePropPage*>(p);
             page->OnAdCardBtnClick();
             page->OnAdBtnClick();
         }},
        {2002, [](UIBase* p) { dynamic_cast<UIGameFail*>(p)->OnRestartBtnClick(); }},
        {2008, [](UIBase* p) { dynamic_cast<UIGameFail*>(p)->OnBackBtnClick(); }},
    };
    // SetUp put another class under these two names; the real fail pages are registered over it,
    // so that their own code meets the bad payloads.
    eng::ComponentRegistry::Register<UIGameFailPage>("UIGameFailPage");
    eng::ComponentRegistry::Register<UIGameFailPage_WinningStreak>("UIGameFailPage_WinningStreak");
    for (const Case& c : cases) {
        // No payload, a payload of a foreign type, and an empty UIVo pointer. The last gets past a
        // check that something was passed and must still not be followed.
        for (std::any payload : {std::any(), std::any(std::string("junk")), std::any(std::shared_ptr<UIVo>())}) {
            SCOPED_TRACE(c.id);
            world.WritePage(c.id);
            UIManager::instance().CloseView(c.id, false, PopupType::None);
            StepFrames(1);
            UIManager::instance().PushView(c.id, std::move(payload));
            ASSERT_TRUE(StepUntil([&c] { return UIManager::instance().IsShowView(c.id); }, 20));
            StepFrames(1);
            c.press(UIManager::instance().GetUI(c.id));
            StepFrames(3);
            EXPECT_FALSE(UIManager::instance().IsShowView(c.id));
        }
    }
}
}  // namespace
}  // namespace Orvane
