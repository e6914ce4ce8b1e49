/*
 * Plays levels to their win inside a booted level flow and checks the win page, the start page and
 * the way-out rules through what they show, grant, publish and ask of their ports. SetUp installs
 * fakes and bus handlers that read and write fixture fields, so a test sets fields, starts a
 * level, publishes the win and then reads items, events and counters back. Time passes as a test
 * steps frames, which lets a check stand in the middle of an animation. A test that needs its own
 * streaks, badges or Easter levels installs that port before the level or page that uses it opens.
 */
#include "puzzle/pages/ui_game_win_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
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
#include "data/startup/system_unlock_testing.h"
#include "engine/input/inject.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/ui_camera.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_root.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/ui_fly.h"
#include "framework/widgets/widget_registration.h"
#include "framework/widgets/widget_ports.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/collection_obj.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/page_test_assets.h"
#include "puzzle/pages/pages_registration.h"
#include "puzzle/pages/prop_type.h"
#include "puzzle/pages/ui_game_start_page.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
// The page manager's ids: tests push, look up and query the two pages by these numbers, without
// going through UIConfig.
constexpr int kWinPage = 2001;
constexpr int kStartPage = 2007;
// Item ids. The save record keys its counts by the same numbers written as text, so items_[kPig]
// is the entry "10".
constexpr int kStar = 1, kPig = 10;
constexpr SystemUnlockType kBuild = SystemUnlockType::Build, kStreak = SystemUnlockType::WinningStreak,
                           kPigUnlock = SystemUnlockType::Pig;
// stars, cards, the piggy coin and the Easter egg
constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":10,"type":1},
  {"id":1300,"type":1}]})";

using testing::ReadAsset;

// A booted level flow whose pages open through the page manager, over a fake
// inventory, piggy bank and ad service.
// The Easter event's levels as a test keeps them: the level in play and every level's rewards.
struct ScriptedEaster : EasterLevels {
    // Holds a reference, so a level number set through the port shows in the test's own variable,
    // which has to outlive the use of the port.
    explicit ScriptedEaster(int& level) : level(level) {}
    int EasterLevelId() const override { return level; }
    void SetEasterLevelId(int id) override { level = id; }
    // The level id is ignored: a test changes the rewards between wins by assigning the vector,
    // whatever level is in play.
    std::vector<RewardInfo> LevelRewards(int) const override { return rewards; }
    int& level;
    std::vector<RewardInfo> rewards;
};

// Once the local pointer is gone, the returned reference depends on the port registry's hold on
// the object.
ScriptedEaster& InstallScriptedEaster(int& level) {
    auto easter = std::make_shared<ScriptedEaster>(level);
    PuzzlePorts::Install<EasterLevels>(easter);
    return *easter;
}

// The fakes capture the fixture and read its fields when they are called, so changing notAD_,
// piggyValid_ or guides_ in the middle of a test takes effect at the next question.
class WinPageTest : public eng::testing::AppFixture {
protected:
    // Boot builds the level driver and hands it to the controller; after that come the component
    // registrations, the templates, the ports and the recorders. All of it has to be in place
    // before a test body pushes a page, since the page is then built from these pieces.
    void SetUp() override {
        AppFixture::SetUp();
        // The handle is kept in a field so that it lives as long as the test does.
        installed_ = InstallFixtureLevels(FixtureLevels());
        // A failed boot ends SetUp here, and the test framework then skips the test body, so no
        // test runs against a level flow that is half built.
        ASSERT_TRUE(Boot([this] {
            mgr_ = BuildLevelDriver();
            LevelController::instance().Init();
            LevelController::instance().SetLevelManager(mgr_);
        }));
        world.Build();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        RegisterGamePageComponents();
        // Both pages get their real template assets, so the child paths in the tests are checked
        // against the layout the game uses.
        for (const char* page : {"UIGameWinPage", "UIGameStartPage"}) {
            const std::string address = std::string("Assets/Adr/Template/UI/Game/") + page + ".template";
            world.WriteFile(address, ReadAsset(address));
        }
        // Replaces the item table with the four rows above, so a test that grants an item with
        // another id has to add its row first.
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        // The default for a test is piggy bank open, home building and streak locked: Next leads
        // to the next level and no streak badge shows.
        Unlock({kPigUnlock});
        struct PiggyBankOpen : PiggyBankPurchase {
            bool IsBuy() const override { return false; }
        };
        PuzzlePorts::Install<PiggyBankPurchase>(std::make_shared<PiggyBankOpen>());
        // Counts come straight from the inventory controller, so widgets asking this port see what
        // the flow has just granted.
        struct HeldItems : ItemShelf {
            int ItemCount(int id) const override { return ItemController::instance().GetItemCount(id); }
        };
        WidgetPorts::Install<ItemShelf>(std::make_shared<HeldItems>());

        // Built anew for each test, so the interstitial count starts at zero.
        host_.emplace();
        // Only the three named events are recorded, each as one text of name and parameters such
        // as "Settlement_Popup_close close_type=0"; the tests compare these texts whole or by
        // prefix.
        testing::EventRecorder::Install({"Settlement_Popup_show", "Settlement_Popup_close", "Start_Button_click"},
                                        tracked_);
        auto& shop = testing::InstallScriptedShop();
        shop.notAD = [this] { return notAD_; };
        // The offer's close action is stored and not run, which stands for an offer page still
        // open. The test decides when to close it, or drops the action to stand for a purchase.
        shop.offer = [this](std::function<void()> close) {
            ++offers_;
            offerClose_ = std::move(close);
        };
        // Sums the amount reported for the interstitial task and ignores reports for other task
        // types.
        testing::InstallScriptedWeeklyTasks([this](WeeklyTaskType type, int n, int) {
            if (type == WeeklyTaskType::Inver) inver_ += n;
        });
        // A fixed streak of 2 unless a test installs its own; the start page's badge check relies
        // on this number.
        testing::InstallScriptedStreaks().lv = [] { return 2; };
        // The guide answers yes for the types a test puts into guides_, and what it was asked to
        // show is collected in shown_.
        testing::InstallScriptedGuide([this](int type) { return guides_.count(type) > 0; }, shown_);
        // The coins are read live from the held items, so the page sees the count after the win's
        // grant. The capacity of 50 is what the piggy coin test measures its cap against.
        struct Piggy : PiggyBankLooks {
            explicit Piggy(WinPageTest& t) : t(t) {}
            bool IsValid() const override { return t.piggyValid_; }
            int Coins() const override { return t.items_[kPig]; }
            int FullVal() const override { return 50; }
            WinPageTest& t;
        };
        PuzzlePorts::Install<PiggyBankLooks>(std::make_shared<Piggy>(*this));

        auto& bus = PubSubManager::instance();
        // One recorder for each way out: nexts_ counts moves to the next level, and exits_ keeps
        // the exit types in order. A payload of another type gives a null any_cast and is not
        // recorded, so a wrong payload shows up as a missing exit.
        bus.Register(Ev::EventId_Game_LevelNext, 626262, PlainHandler([this] { ++nexts_; }, this, 1));
        bus.Register(Ev::EventId_Game_LevelExit, 626262, PayloadHandler([this](const std::any& p) {
                         if (const auto* t = std::any_cast<LevelExitType>(&p)) exits_.push_back(*t);
                     }, this, 2));
        Player().autoReview = 1;  // the review prompt has its own test
        // Just two ids have a text, and only in the third slot, which is the one the tests see
        // after language id 2 is set below. With level 5, id 42 becomes "Level 5 complete!". Other
        // ids report no text.
        LanguageManager::SetTextLookup([](int id) -> std::optional<LanguageTexts> {
            if (id == 42) return LanguageTexts{"", "", "Level {0} complete!", ""};
            if (id == 5001) return LanguageTexts{"", "", "Level {0}", ""};
            return std::nullopt;
        });
        LanguageManager::SetLanguageId(2);
    }
    // Gives the live save record and not a copy, so a test's writes are what the level flow reads
    // next.
    PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    // Counts sixty frames to the second and drops a part of a frame: 0.5 gives 30 frames.
    void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f)); }
    // Of the features a level's end asks about, only these open.
    static void Unlock(const std::set<SystemUnlockType>& open) {
        // Sets each of the four features to open or locked, so a call replaces the set of the call
        // before and nothing stays open from an earlier pass of a loop. No test here opens
        // StreakActivity.
        for (SystemUnlockType type : {SystemUnlockType::Pig, SystemUnlockType::Build, SystemUnlockType::WinningStreak,
                                      SystemUnlockType::StreakActivity}) {
            testing::SetUnlocked(type, open.count(type) > 0);
        }
    }
    // A page that is still loading counts as opened, because the check comes only a few frames
    // after the tap that starts the level.
    bool GameOpened() const {
        const int id = UIConfig::GetId(UIConfig::UIGamePage);
        return UIManager::instance().IsLoading(id) || UIManager::instance().HasUI(id);
    }
    // Plays the won level's end: the flow books it and opens the page.
    void Start(int level) {
        // The level to play is taken from the saved player level, so it has to be written before
        // the start.
        Player().level = level;
        LevelController::instance().LevelStart(false);
        StepFrames(1);
    }
    // Use this when nothing has to happen during the level. A test that collects something or uses
    // cards calls Start, does so, and then calls Won.
    UIGameWinPage* Win(int level) {
        Start(level);
        return Won();
    }
    // Publishes the win and steps until the page shows. It uses EXPECT because the fatal checks
    // need a function returning void; if the page did not come the cast gives null, so callers
    // check the pointer themselves.
    UIGameWinPage* Won() {
        PubSubManager::instance().Publish(Ev::EventId_Game_LevelWin);
        EXPECT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(kWinPage); }, 30));
        return dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
    }
    UIRoot* Root() { return world.frame->GetComponent<UIRoot>(); }
    // Gives null when the child is missing or has no text component.
    eng::ui::Text* Text(UIGameWinPage* page, const char* path) {
        eng::GameObject* go = page->Child(path);
        return go ? go->GetComponent<eng::ui::Text>() : nullptr;
    }
    // A tap on the screen point of an object, through the event system.
    void TapOn(eng::GameObject* go) {
        // A fatal failure here ends only this helper; the calling test goes on after it.
        ASSERT_NE(go, nullptr);
        const glm::vec2 at = eng::ui::WorldToScreenPoint(Root()->UICamera(), go->GetTransform()->Position());
        eng::input::InjectTouchBegin(0, at);
        // Press and release fall into different frames so that the event system meets them one
        // after the other, as with a real tap.
        StepFrames(1);
        eng::input::InjectTouchEnd(0, at);
        StepFrames(2);
    }

    testing::PageWorld world;
    std::shared_ptr<void> installed_;
    LevelManager* mgr_ = nullptr;
    // the held counts, in the inventory's own record
    struct Held {
        // Looks the record up at each use and keeps no copy, so a reference taken before a grant
        // is never what a later check reads. It can be const yet return a writable count because
        // the struct itself holds no state.
        int& operator[](int id) const {
            return DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic[std::to_string(id)];
        }
    } items_;
    std::set<int> guides_;
    std::vector<int> shown_;
    // Counts the calls since the host was built or since its last ClearCalls.
    int Interstitials() const { return host_->Calls("showInterstitial"); }
    std::optional<testing::PageHost> host_;
    std::vector<std::string> tracked_;
    bool notAD_ = false, piggyValid_ = true;
    // Running totals over the whole test. A test that loops over cases either resets them or
    // compares with the value before the case.
    int inver_ = 0, offers_ = 0, nexts_ = 0;
    std::vector<LevelExitType> exits_;
    // Empty until an offer has opened, so a test can also use it to ask whether one did.
    std::function<void()> offerClose_;
};

// The flow books the win before the page opens: 20 stars become 25 and 7 coins become 8, while the
// page still shows 20 and 7. The rest follows the page as it catches up with the inventory, whose
// counts must not move a second time.
TEST_F(WinPageTest, TheWinIsGrantedOnceAndThePageCountsItUpIntoTheBars) {
    items_[kStar] = 20;
    items_[kPig] = 7;
    UIGameWinPage* page = Win(5);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(items_[kStar], 25);
    EXPECT_EQ(items_[kPig], 8);
    EXPECT_EQ(page->LastStar(), 20) << "the bar starts from before the win";
    EXPECT_EQ(page->LastPig(), 7);
    EXPECT_TRUE(page->IsShowPig());
    EXPECT_EQ(Text(page, "Panel/Content/Level")->GetText(), "Level 5 complete!");

    StepSeconds(1.0f);
    EXPECT_TRUE(Root()->IsBlocked()) << "the entrance holds the screen";
    // 1.8 seconds in, the star bar is already on screen but no star has reached it, so it must
    // still show the old count.
    StepSeconds(0.8f);
    auto* starBar = page->Child("Top/CurrencyStarBar")->GetComponent<CurrencyBar>();
    ASSERT_TRUE(starBar->GetGameObject()->ActiveSelf());
    EXPECT_EQ(starBar->CurNum(), 20) << "the bar waits for the flying stars";
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    EXPECT_FALSE(Root()->IsBlocked());
    EXPECT_EQ(Text(page, "Panel/Content/RewardParent/Reward1/Count")->GetText(), "5");
    EXPECT_EQ(Text(page, "Panel/Content/RewardParent/Reward2/Count")->GetText(), "1");
    // The counters can still be running when the entrance ends; 1.5 seconds outlasts the page's
    // count time of 0.8.
    StepSeconds(1.5f);
    EXPECT_EQ(page->Child("Top/CurrencyStarBar")->GetComponent<CurrencyBar>()->CurNum(), 25);
    EXPECT_EQ(page->LastPig(), 8);
    EXPECT_EQ(items_[kStar], 25) << "the page grants nothing itself";
    EXPECT_EQ(items_[kPig], 8);
}

// The entrance's confetti falls and turns instead of hanging still over the page.
TEST_F(WinPageTest, TheConfettiFallsAndTurnsWhileItShows) {
    UIGameWinPage* page = Win(5);
    ASSERT_NE(page, nullptr);
    StepSeconds(0.2f);
    eng::GameObject* ribbon = page->Child("effect_caidai_win");
    ASSERT_TRUE(ribbon->ActiveInHierarchy());
    // Positions and angles are copied as values, because the transforms themselves move on during
    // the next half second.
    std::vector<glm::vec3> before, turnedBefore;
    eng::Transform* bits = ribbon->GetTransform();
    for (int i = 0; i < bits->ChildCount(); ++i) {
        eng::Transform* bit = bits->GetChild(i);
        before.push_back(bit->LocalPosition());
        turnedBefore.push_back(bit->LocalEulerAngles());
    }
    // With no pieces at all both counts below would pass without proving anything.
    ASSERT_FALSE(before.empty());
    StepSeconds(0.5f);
    int fell = 0, turned = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        eng::Transform* bit = bits->GetChild(static_cast<int>(i));
        // The comparison adds 1 for a piece that is now lower. One that started over in between is
        // back up high and adds 0.
        fell += bit->LocalPosition().y < before[i].y;
        turned += bit->LocalEulerAngles().z != turnedBefore[i].z;
    }
    // With 12 pieces, at least 10 have to be lower than before; two may have started over within
    // the half second.
    EXPECT_GE(fell, static_cast<int>(before.size()) - 2) << "all but those starting over fall";
    EXPECT_EQ(turned, static_cast<int>(before.size()));
}

TEST_F(WinPageTest, ClosedDuringItsAnimationThePageFreesTheScreenAndAReopeningRunsWhole) {
    // Four moments spread over the entrance, so that the close meets different stages of it and
    // the screen block has to be given back from each.
    for (float closeAfter : {0.3f, 1.2f, 2.5f, 3.1f}) {
        SCOPED_TRACE(closeAfter);
        // Each win grants five stars again, so the count is cleared for every pass to make the
        // expected value 5.
        items_[kStar] = 0;
        UIGameWinPage* page = Win(1);
        ASSERT_NE(page, nullptr);
        StepSeconds(closeAfter);
        page->Close();
        StepFrames(2);
        EXPECT_FALSE(Root()->IsBlocked());
        EXPECT_EQ(items_[kStar], 5);
        // Closing the page directly is not one of its ways out, so no next level may start.
        EXPECT_EQ(nexts_, 0);

        // Opened by hand, without a win and without a payload: the entrance must run to its end
        // again, while the inventory stays at 5 because only the level flow grants.
        UIManager::instance().PushView(kWinPage);
        ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600)) << "the flights ran again";
        EXPECT_FALSE(Root()->IsBlocked());
        EXPECT_EQ(items_[kStar], 5) << "reopening grants nothing";
        page->Close();
        StepFrames(1);
    }
    // The second opening arrives while the first entrance still holds the screen. The block has to
    // be balanced over both: a hold left over from the first would keep the screen blocked after
    // the second ends.
    UIGameWinPage* page = Win(1);
    StepSeconds(1.2f);
    UIManager::instance().PushView(kWinPage);  // opened again while shown
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    StepFrames(2);
    EXPECT_FALSE(Root()->IsBlocked());
}

TEST_F(WinPageTest, NextLeadsToTheNextLevelOnceOrToTheLobbyOnceHomeBuildingIsOpen) {
    UIGameWinPage* page = Win(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    eng::GameObject* next = page->Child("Panel/Content/NextBtnRect/Btn");
    ASSERT_TRUE(next->ActiveInHierarchy());
    EXPECT_FALSE(page->Child("Panel/Content/ContinueBtn")->ActiveSelf());
    // Two taps on the same spot must move on once; the second finds the page already left.
    TapOn(next);
    TapOn(next);
    EXPECT_EQ(nexts_, 1);
    EXPECT_EQ(LevelManager::PlayLevelId(), 2);
    EXPECT_EQ(LevelGlobal::Level(), 2);
    EXPECT_FALSE(UIManager::instance().IsShowView(kWinPage));
    // The close event tells the ways apart: the next button sends type 0 and the close button,
    // further down, type 2. Each is sent once, even after a double tap.
    EXPECT_EQ(std::count(tracked_.begin(), tracked_.end(), "Settlement_Popup_close close_type=0"), 1);

    // With home building open the same kind of win goes to the lobby, so nexts_ stays at 1 from
    // the first half and one exit is recorded.
    Unlock({kPigUnlock, kBuild});
    page = Win(2);
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    TapOn(page->Child("Panel/CloseBtn"));
    EXPECT_EQ(nexts_, 1);
    EXPECT_EQ(exits_, std::vector<LevelExitType>{LevelExitType::Win});
    EXPECT_EQ(std::count(tracked_.begin(), tracked_.end(), "Settlement_Popup_close close_type=2"), 1);
}

TEST_F(WinPageTest, ABuildLevelShowsItsCardAndContinueGoesBackToTheLobby) {
    // A build level is started and won through calls and events of its own, so the Win helper does
    // not fit here.
    LevelController::instance().BuildLevelStart(2);
    StepFrames(1);
    PubSubManager::instance().Publish(Ev::EventId_Game_BuildLevelWin);
    ASSERT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(kWinPage); }, 30));
    auto* page = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(items_[3], 1) << "one universal card, granted by the flow";
    EXPECT_FALSE(page->IsShowPig());
    EXPECT_TRUE(page->Child("Panel/Content/RewardParent/Reward3")->ActiveSelf());
    EXPECT_FALSE(page->Child("Panel/Content/NextBtnRect")->ActiveSelf());
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    EXPECT_EQ(Text(page, "Panel/Content/RewardParent/Reward3/Count")->GetText(), "1");
    TapOn(page->Child("Panel/Content/ContinueBtn/Btn"));
    EXPECT_EQ(exits_, std::vector<LevelExitType>{LevelExitType::Win});
    EXPECT_EQ(nexts_, 0);
    // Finding the name at position 0 means the text starts with it, so a close event with any
    // close type would be counted.
    EXPECT_EQ(std::count_if(tracked_.begin(), tracked_.end(),
                            [](const std::string& t) { return t.rfind("Settlement_Popup_close", 0) == 0; }),
              0)
        << "continue sends no close event";
}

TEST_F(WinPageTest, AnEasterWinCountsItsStarsAndEggsAndFliesTheEggsToTheEasterBar) {
    struct Case {
        std::vector<RewardInfo> rewards;
        int stars, eggs;
    };
    // The flow raises this number at each win, so the title has to show one less: the first win
    // leaves 4 here and the page says "Level 3 complete!".
    int easterLevel = 3;
    auto& easter = InstallScriptedEaster(easterLevel);
    TeskConfig::data().NO_ADS_INFO = {100, 1};  // no offer page stops the way out
    // the second win has no eggs: the page keeps the egg count of the one before; an
    // Easter level grants its own stars, not a normal win's five
    for (const Case& c : {Case{{{1300, 4, 0}, {1, 2, 0}}, 2, 4}, Case{{{1, 3, 0}}, 3, 4}, Case{{{1300, 5, 0}}, 0, 5}}) {
        SCOPED_TRACE(c.stars);
        easter.rewards = c.rewards;
        // Both counts are set back before each win, which keeps the expected numbers independent
        // of the pass before.
        items_[1300] = 10;
        items_[kStar] = 20;
        LevelController::instance().EasterLevelStart();
        StepFrames(1);
        PubSubManager::instance().Publish(Ev::EventId_Game_EasterLevelWin);
        ASSERT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(kWinPage); }, 30));
        auto* page = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(items_[kStar], 20 + c.stars);
        auto* starBar = page->Child("Top/CurrencyStarBar")->GetComponent<CurrencyBar>();
        EXPECT_EQ(starBar->CurNum(), 20) << "the star bar starts from before the win";
        auto* easterBar = page->Child("Top/CurrencyEaster")->GetComponent<CurrencyBar>();
        // The bar starts at the held count less the page's egg count. The second win grants no
        // eggs, so 10 are held, but the page still has 4 from the win before and starts at 10 - 4
        // = 6; it then counts back up to 10.
        EXPECT_EQ(easterBar->CurNum(), std::max(0, items_[1300] - c.eggs)) << "the bar starts from before the win";
        EXPECT_EQ(Text(page, "Panel/Content/Level")->GetText(), "Level " + std::to_string(easterLevel - 1) + " complete!");
        ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
        EXPECT_TRUE(easterBar->GetGameObject()->ActiveSelf());
        EXPECT_EQ(Text(page, "Panel/Content/RewardParent/Reward1/Count")->GetText(), std::to_string(c.stars));
        EXPECT_EQ(Text(page, "Panel/Content/RewardParent/Reward3/Count")->GetText(), std::to_string(c.eggs));
        EXPECT_EQ(page->Child("UIFlyStar")->GetComponent<UIFly>()->maxCount, c.stars) << "the stars granted fly";
        StepSeconds(1.5f);
        EXPECT_EQ(easterBar->CurNum(), items_[1300]);
        EXPECT_EQ(starBar->CurNum(), items_[kStar]);
        // Exits pile up over the three wins, so the check compares with the count just before the
        // tap.
        const std::size_t exits = exits_.size();
        TapOn(page->Child("Panel/Content/ContinueBtn/Btn"));
        ASSERT_EQ(exits_.size(), exits + 1) << "each win leaves by its continue button";
        EXPECT_EQ(exits_.back(), LevelExitType::Win);
    }
}

// Next, close and continue: one way out per opening, to the next level only after a
// normal win while home building is still locked.
TEST_F(WinPageTest, EveryWayOutLeavesOnceToTheNextLevelOrTheLobbyByTheLevelsKind) {
    // Ways are called through the page's handlers and not by taps, so that even a button the
    // layout hides or a page already closed receives the second call.
    enum class Kind { Normal, Build, Easter };
    enum class Way { Next, Close, Continue };
    struct Case {
        Kind kind;
        Way way;
        bool buildOpen, toNext;
    };
    // Only the first two rows lead to the next level. Close follows the same rule as the main
    // button, and a build or Easter level goes to the lobby even while home building is locked.
    const Case cases[] = {
        {Kind::Normal, Way::Next, false, true},       {Kind::Normal, Way::Close, false, true},
        {Kind::Normal, Way::Next, true, false},       {Kind::Normal, Way::Close, true, false},
        {Kind::Build, Way::Continue, false, false},   {Kind::Build, Way::Close, false, false},
        {Kind::Easter, Way::Continue, false, false},  {Kind::Easter, Way::Close, true, false},
    };
    int easterLevel = 1;
    InstallScriptedEaster(easterLevel).rewards = {{1300, 1, 0}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Unlock(c.buildOpen ? std::set<SystemUnlockType>{kPigUnlock, kBuild} : std::set<SystemUnlockType>{kPigUnlock});
        // Totals before the case: the differences below prove that exactly one of the two events
        // came, and came once.
        const int nextsBefore = nexts_;
        const std::size_t exitsBefore = exits_.size();
        UIGameWinPage* page = nullptr;
        if (c.kind == Kind::Normal) {
            page = Win(1);
        } else {
            if (c.kind == Kind::Build)
                LevelController::instance().BuildLevelStart(2);
            else
                LevelController::instance().EasterLevelStart();
            StepFrames(1);
            PubSubManager::instance().Publish(c.kind == Kind::Build ? Ev::EventId_Game_BuildLevelWin
                                                                    : Ev::EventId_Game_EasterLevelWin);
            EXPECT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(kWinPage); }, 30));
            page = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
        }
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
        // The second call has to be ignored; otherwise the difference for the expected way would
        // be 2.
        for (int tap = 0; tap < 2; ++tap) {
            if (c.way == Way::Next) page->OnNextBtnClick();
            if (c.way == Way::Close) page->OnCloseBtnClick();
            if (c.way == Way::Continue) page->OnContinueBtnClick();
        }
        StepFrames(2);
        EXPECT_FALSE(UIManager::instance().IsShowView(kWinPage));
        EXPECT_EQ(nexts_ - nextsBefore, c.toNext ? 1 : 0);
        ASSERT_EQ(exits_.size() - exitsBefore, c.toNext ? 0u : 1u);
        if (!c.toNext) {
            EXPECT_EQ(exits_.back(), LevelExitType::Win);
        }
    }
}

// Bought on the offer page, the pack closes the offer without its close action: the page
// stays, and its next tap goes on without the offer or an interstitial.
TEST_F(WinPageTest, AfterTheNoAdsPackIsBoughtOnTheWayOutTheNextTapGoesOnWithoutAnAd) {
    // Starting at level 1 with a step of 1, both the offer and the interstitial are due for this
    // first win.
    TeskConfig::data().NO_ADS_INFO = {1, 1};
    TeskConfig::data().INTER_INFO = {1, 1};
    UIGameWinPage* page = Win(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    page->OnNextBtnClick();
    StepFrames(2);
    EXPECT_EQ(offers_, 1);
    EXPECT_EQ(nexts_, 0);
    EXPECT_TRUE(UIManager::instance().IsShowView(kWinPage)) << "the offer holds the way on";

    // Dropping the stored action without running it is the purchase: the offer is gone, but
    // nothing told the page to go on.
    offerClose_ = nullptr;
    notAD_ = true;
    // The first tap must not have used up the page's single way out, or this one would do nothing
    // and the player would be stuck on the page.
    page->OnNextBtnClick();
    StepFrames(2);
    EXPECT_EQ(offers_, 1);
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(inver_, 1) << "the due interstitial still counts for the weekly task";
    EXPECT_EQ(nexts_, 1);
    EXPECT_FALSE(UIManager::instance().IsShowView(kWinPage));
}

TEST_F(WinPageTest, TheStreakBadgeShowsTheStreakBeforeTheWinThenFillsToTheNewOne) {
    std::vector<std::string> badge;
    struct Badge : WinningStreakBadges {
        explicit Badge(std::vector<std::string>& seen) : seen(seen) {}
        void BadgeInit(eng::GameObject*, int lv) override { seen.push_back("init " + std::to_string(lv)); }
        void BadgePlayAdd(eng::GameObject*, int from, int to) override {
            seen.push_back("add " + std::to_string(from) + " " + std::to_string(to));
        }
        std::vector<std::string>& seen;
    };
    PuzzlePorts::Install<WinningStreakBadges>(std::make_shared<Badge>(badge));
    int streakLv = 1;  // read by the flow before the win raises it
    auto& streaks = testing::InstallScriptedStreaks();
    // Both functions work on the local number, so what the flow adds at the win is what a later
    // read returns.
    streaks.lv = [&streakLv] { return streakLv; };
    streaks.addLv = [&streakLv](int n) { streakLv += n; };
    // The streak number is not reset between passes, so the pass that expects it to start at 1 has
    // to come first. It expects "init 1" and then "add 1 2", in that order; the locked pass
    // expects no badge call at all.
    for (bool unlocked : {true, false}) {
        SCOPED_TRACE(unlocked);
        badge.clear();
        Unlock(unlocked ? std::set<SystemUnlockType>{kStreak} : std::set<SystemUnlockType>{});
        UIGameWinPage* page = Win(1);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
        const std::vector<std::string> expected = unlocked ? std::vector<std::string>{"init 1", "add 1 2"}
                                                           : std::vector<std::string>{};
        EXPECT_EQ(badge, expected);
        EXPECT_EQ(page->Child("Panel/ItemWinningStreak")->ActiveSelf(), unlocked);
        page->Close();
        StepFrames(1);
    }
}

// A template without the page's children and a payload of another type: the page still
// runs its entrance, frees the screen and leaves.
TEST_F(WinPageTest, ABareTemplateAndAStrangePayloadNeitherCrashNorHoldTheScreen) {
    // Replaces the template written in SetUp with a root that has no children, so each lookup of a
    // child by the page finds nothing.
    world.WriteFile("Assets/Adr/Template/UI/Game/UIGameWinPage.template",
                    R"({"name": "UIGameWinPage", "rect": {"anchorMin": 0, "anchorMax": 1}})");
    // The page expects its own payload type; an int stands for a caller that passes something
    // else.
    UIManager::instance().PushView(kWinPage, std::any(42));
    ASSERT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(kWinPage); }, 30));
    auto* page = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    StepFrames(1);
    EXPECT_FALSE(Root()->IsBlocked());
    // Without a usable payload the page behaves as after a normal level, and with home building
    // locked that leads to the next one.
    page->OnNextBtnClick();
    StepFrames(2);
    EXPECT_EQ(nexts_, 1);
}

TEST_F(WinPageTest, TheLayoutFollowsCollectiblesAndTheStreak) {
    struct Case {
        bool collect, streak;
        glm::vec2 size, pos, next;
    };
    // The two flags act on different values. Collectibles make the panel 760 high where it is 650
    // without them, and without them the button sits 20 lower. An unlocked streak raises the panel
    // by 120 to make room for its badge.
    const Case cases[] = {
        {true, true, {618, 760}, {0, 120}, {0, 0}},
        {true, false, {618, 760}, {0, 0}, {0, 0}},
        {false, true, {618, 650}, {0, 120}, {0, -20}},
        {false, false, {618, 650}, {0, 0}, {0, -20}},
    };
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.collect << c.streak);
        Unlock(c.streak ? std::set<SystemUnlockType>{kStreak} : std::set<SystemUnlockType>{});
        Start(level++);
        // Has to come between start and win: the collectible belongs to the level in play, and the
        // page takes its layout from it when it opens.
        if (c.collect) PubSubManager::instance().Publish(Ev::EventId_Game_LevelCollectionAdd, CollectionInfo{1, ""});
        UIGameWinPage* page = Won();
        ASSERT_NE(page, nullptr);
        auto* panel = page->Child("Panel")->GetComponent<eng::ui::RectTransform>();
        EXPECT_EQ(panel->SizeDelta(), c.size);
        EXPECT_EQ(panel->AnchoredPosition(), c.pos);
        EXPECT_EQ(page->Child("Panel/Content/NextBtnRect/Btn")->GetComponent<eng::ui::RectTransform>()->AnchoredPosition(),
                  c.next);
        EXPECT_EQ(page->Child("Panel/Content/ItemCollection")->ActiveSelf(), c.collect);
        EXPECT_EQ(page->Child("Panel/Content/Line_Reward")->ActiveSelf(), !c.collect);
        EXPECT_EQ(page->Child("Panel/ItemWinningStreak")->ActiveSelf(), c.streak);
        page->Close();
        StepFrames(1);
    }
}

TEST_F(WinPageTest, PiggyCoinsShowOnlyWhileTheBankRunsAndCountCardUses) {
    struct Case {
        bool valid, unlocked;
        int cards;
        bool shown;
        int getPig;
        int coins, curPig, lastPig;
    };
    // coins above the capacity show as the capacity; the count before never goes below 0
    const Case cases[] = {{true, true, 3, true, 4, 60, 50, 46},
                          {false, true, 0, false, 1, 60, 50, 49},
                          {true, false, 0, false, 1, 60, 50, 49},
                          {true, true, 3, true, 4, 2, 3, 0}};
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(level);
        piggyValid_ = c.valid;
        Unlock(c.unlocked ? std::set<SystemUnlockType>{kPigUnlock} : std::set<SystemUnlockType>{});
        Start(level++);
        // Card uses count for the running level, so they are added after its start and before the
        // win is published.
        LevelGlobal::AddItemUse(kItemUniversalCard, c.cards);
        items_[kPig] = c.coins;
        UIGameWinPage* page = Won();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->IsShowPig(), c.shown);
        // One coin for the win and one for each universal card used: three cards give 4. The
        // number is worked out even when the bank does not show.
        EXPECT_EQ(page->GetPig(), c.getPig);
        EXPECT_EQ(page->CurPig(), c.curPig);
        // The count before is the shown count less the coins earned. In the first row more than 50
        // are held, so 50 shows and 50 - 4 = 46. In the last row 2 held and 1 granted make 3, and
        // 3 - 4 would be -1, so it shows 0.
        EXPECT_EQ(page->LastPig(), c.lastPig);
        EXPECT_EQ(page->Child("Panel/Content/RewardParent/Reward2")->ActiveSelf(), c.shown);
        ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
        EXPECT_EQ(page->Child("Top/PigBtn")->ActiveSelf(), c.shown);
        page->Close();
        StepFrames(1);
    }
}

TEST_F(WinPageTest, TwoTapsOnTheMaskEndTheFlightsAndTheCountsReachTheirEnds) {
    items_[kStar] = 10;
    UIGameWinPage* page = Win(2);
    ASSERT_NE(page, nullptr);
    eng::GameObject* mask = page->Child("MaskBtn");
    // The mask appears only partway through the entrance, and a tap can end the flights only from
    // then on.
    ASSERT_TRUE(StepUntil([mask] { return mask->ActiveSelf(); }, 300));
    page->OnMaskBtnClick();
    EXPECT_TRUE(mask->ActiveSelf()) << "the first tap does nothing";
    EXPECT_TRUE(page->IsEntranceRunning());
    page->OnMaskBtnClick();
    EXPECT_FALSE(mask->ActiveSelf());
    StepFrames(2);
    EXPECT_FALSE(page->IsEntranceRunning());
    // The flights were cut short, yet the bar must still go from 10 to 15: ending them early may
    // skip the show but not the final count.
    StepSeconds(1.5f);
    EXPECT_EQ(page->Child("Top/CurrencyStarBar")->GetComponent<CurrencyBar>()->CurNum(), 15)
        << "a bar whose first star had not arrived still counts up";
}

TEST_F(WinPageTest, LeavingAppliesTheInterstitialScheduleAndTheNoAdsOffer) {
    struct Case {
        int won;
        std::vector<int> noAds, inter;
        bool notAD;
        int offers, interstitials, inver;
    };
    // A schedule is a first level and a step. {4, 3} is due at 4 and 7 but not at 3 or 5, and {4,
    // 1} at 4 and 5. A step of 0 leaves just the first level, so 5 is not due under {4, 0}, while
    // under {4, -1} level 6 is. In the fifth row the player has no ads: no offer and no
    // interstitial, but the weekly task still counts.
    const Case cases[] = {
        {3, {4, 3}, {4, 1}, false, 0, 0, 0},  {4, {4, 3}, {4, 1}, false, 1, 1, 1},
        {5, {4, 3}, {4, 1}, false, 0, 1, 1},  {7, {4, 3}, {4, 1}, false, 1, 1, 1},
        {4, {4, 3}, {4, 1}, true, 0, 0, 1},   {5, {4, 3}, {4, 0}, false, 0, 0, 0},
        {4, {9, 1}, {4, 0}, false, 0, 1, 1},  {6, {9, 1}, {4, -1}, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        TeskConfig::data().NO_ADS_INFO = c.noAds;
        TeskConfig::data().INTER_INFO = c.inter;
        notAD_ = c.notAD;
        offers_ = inver_ = 0;
        host_->ClearCalls();
        offerClose_ = nullptr;
        // The saved level is the next one to play, and the schedules look at the level just won,
        // one less.
        Player().level = c.won + 1;
        int continued = 0;
        UIGameWin::CheckInterAD([&continued] { ++continued; });
        // Set only if the offer opened. The order is offer, then interstitial, then the way on, so
        // nothing further may have happened until the test closes the offer.
        if (offerClose_) {
            EXPECT_EQ(continued, 0) << "the offer page holds the way on";
            EXPECT_EQ(Interstitials(), 0);
            offerClose_();
        }
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(offers_, c.offers);
        EXPECT_EQ(Interstitials(), c.interstitials);
        EXPECT_EQ(inver_, c.inver);
    }
}

// Each level kind has its own interstitial schedule, read at the kind's level number less
// one: the level just won, for a build level the group before the one in play.
TEST_F(WinPageTest, TheInterstitialFollowsTheScheduleOfTheLevelKindWon) {
    auto& remote = TeskConfig::data();
    // A first level far above those played here keeps the offer out of the way.
    remote.NO_ADS_INFO = {100, 1};
    // Each schedule has a step of 0 and its own first level, so it is due at one number only. The
    // normal case gives 5 - 1 = 4, the build case 2 - 1 = 1 and the Easter case 4 - 1 = 3; reading
    // another kind's schedule or the wrong level number would show no interstitial.
    remote.INTER_INFO = {4, 0};
    remote.INTER_INFO_Build = {1, 0};
    remote.INTER_INFO_Easter = {3, 0};
    int easterLevel = 4;  // raised past the level won
    InstallScriptedEaster(easterLevel);
    struct Case {
        const char* kind;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"normal level 4", [this] { Player().level = 5; LevelController::instance().LevelStart(false); }},
        {"build group 2", [] { LevelController::instance().BuildLevelStart(2); }},
        {"Easter level 3", [] { LevelController::instance().EasterLevelStart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.start();
        StepFrames(1);
        host_->ClearCalls();
        // The callback may be empty; this test looks only at the interstitial.
        UIGameWin::CheckInterAD(nullptr);
        EXPECT_EQ(Interstitials(), 1) << "due only by its own kind's schedule";
    }
}

TEST_F(WinPageTest, TheReviewPromptComesOnceFromTheRemoteLevelAndWinBackTakesLevelFour) {
    TeskConfig::data().REVIEW = {5};
    Player().autoReview = 0;
    // The calls follow a player whose saved level goes 5, 6, 7. At 5 the level just won is 4, too
    // early for the remote level of 5; at 6 the prompt is due, and at 7 the saved flag must stop a
    // second one.
    for (int levelId : {5, 6, 7}) {
        Player().level = levelId;
        UIGameWin::CheckReview();
    }
    EXPECT_EQ(Player().autoReview, 1) << "opened after the win that took the level to 6, once";

    Player().autoReview = 0;
    // Winning level 3 takes the player to level 4, where the guide of type 11 is shown; the review
    // flag, cleared just above, has to stay 0.
    guides_ = {11};
    UIGameWinPage* page = Win(3);
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 600));
    EXPECT_EQ(shown_, std::vector<int>{11});
    EXPECT_EQ(Player().autoReview, 0);
}

// Inherits the whole win page setup, so the scripted streak of 2 and the event recorder apply to
// the start page as well.
class StartPageTest : public WinPageTest {
protected:
    UIGameStartPage* Open() {
        UIManager::instance().PushView(kStartPage);
        EXPECT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(kStartPage); }, 30));
        StepSeconds(0.5f);
        return dynamic_cast<UIGameStartPage*>(UIManager::instance().GetUI(kStartPage));
    }
};

TEST_F(StartPageTest, TheHintFollowsTheLevelsDifficulty) {
    struct Case {
        int difficult;
        bool tip1, tip2;
        float x;
    };
    // A value the scripted streak never gives, set again after each pass, so a page that opened
    // without setting up its badge is noticed.
    int badgeLv = -1;
    struct Badge : WinningStreakBadges {
        explicit Badge(int& lv) : lv(lv) {}
        void BadgeInit(eng::GameObject*, int level) override { lv = level; }
        int& lv;
    };
    PuzzlePorts::Install<WinningStreakBadges>(std::make_shared<Badge>(badgeLv));
    for (const Case& c : {Case{0, false, false, 0}, Case{1, true, false, 25}, Case{2, false, true, 25},
                          Case{3, false, false, 0}}) {
        Player().level = 1;
        // Changes the loaded level row in place, so the page has to read the difficulty anew at
        // each opening.
        GlobalConfig::GetLevelCfg(1)->difficult = c.difficult;
        UIGameStartPage* page = Open();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Tip(0)->ActiveSelf(), c.tip1) << c.difficult;
        EXPECT_EQ(page->Tip(1)->ActiveSelf(), c.tip2) << c.difficult;
        // The label moves to 25 only where one of the hints shows, for difficulty 1 and 2; for 0
        // and 3 it stays at 0.
        EXPECT_EQ(page->StartLabel()->LocalPosition().x, c.x) << c.difficult;
        EXPECT_EQ(page->Title()->GetText(), "Level 1");
        EXPECT_EQ(badgeLv, 2) << "the badge shows the current streak";
        badgeLv = -1;
        page->Close();
        StepFrames(1);
    }
}

TEST_F(StartPageTest, StartStartsTheLevelAndCloseStaysInTheLobby) {
    Player().level = 4;
    // Starting a level opens the game page, so that page needs a template in the test world too.
    world.WritePage(UIConfig::GetId(UIConfig::UIGamePage));
    UIGameStartPage* page = Open();
    ASSERT_NE(page, nullptr);
    TapOn(page->GetGameObject()->FindChild("Panel/CloseBtn"));
    EXPECT_FALSE(UIManager::instance().IsShowView(kStartPage));
    EXPECT_FALSE(GameOpened()) << "no level started";

    Open();
    // The pointer from the first opening is used again, so this test relies on the page manager
    // keeping the same page object after a close.
    TapOn(page->GetGameObject()->FindChild("Panel/StartBtn"));
    EXPECT_TRUE(GameOpened());
    EXPECT_EQ(LevelManager::PlayLevelId(), 4);
    // The whole list is compared: one start event for the start, and none of the recorded events
    // for the earlier close.
    EXPECT_EQ(tracked_, std::vector<std::string>{"Start_Button_click button_type=1"});
    EXPECT_FALSE(UIManager::instance().IsShowView(kStartPage));

    // From here on a start reports failure, which must leave the page open and send no further
    // start event.
    UIGameStartPage::SetLevelStart([] { return false; });
    Open();
    TapOn(page->GetGameObject()->FindChild("Panel/StartBtn"));
    EXPECT_TRUE(UIManager::instance().IsShowView(kStartPage)) << "a start that failed leaves the page up";
    EXPECT_EQ(tracked_.size(), 1u);
}

}  // namespace
}  // namespace Orvane
