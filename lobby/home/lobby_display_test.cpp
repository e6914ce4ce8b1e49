/*
 * Checks that the lobby's templates match what the code expects of them, and that a few buttons
 * display their data correctly. The template tests instantiate the real files and look up child
 * paths, component classes and widget references, so a renamed child or a lost reference fails
 * here and not in the running lobby. The display tests install a fake port or a small config
 * table, change its values between checks and read the resulting text, fill, position or mark.
 * Config tables are shared static state, so the tests that fill them empty them again at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/pass_cfg_reader.h"
#include "data/config/table_reader.h"
#include "engine/assets/assets.h"
#include "engine/template/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/currency_bar.h"
#include "lobby/home/event_buttons.h"
#include "lobby/home/fixed_buttons.h"
#include "lobby/home/hor_scroller_rect.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/lobby_test_world.h"
#include "lobby/home/tab_page.h"

namespace Orvane {
namespace {

// Adds template loading to the lobby fixture, so that a single template can be examined without
// opening the whole page.
class LobbyDisplayTest : public testing::LobbyFixture {
protected:
    // A copy of a committed template under a fresh root object.
    eng::GameObject* Make(const std::string& address) {
        std::string error;
        // The cast gives null both for a file that fails to load and for an asset that is not a
        // template, so one check covers both cases.
        auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &error));
        EXPECT_TRUE(tmpl) << address << ": " << error;
        // The expectation above records the failure but does not stop the test, so this return
        // keeps the null template from being used. Callers receive null and have to check it.
        if (!tmpl) return nullptr;
        // The null parent makes the copy a root object.
        eng::GameObject* go = tmpl->Instantiate(nullptr, &error);
        EXPECT_NE(go, nullptr) << address << ": " << error;
        return go;
    }
};

// Every child the lobby's code looks up by path, and what it must carry.
struct ChildPath {
    // Relative to the page's root object, with child names separated by slashes. A rename in the
    // template has to be repeated here and in the code that looks the child up.
    const char* path;
    const char* component;  // "" for a plain object
};

// Extend this table when the lobby's code starts to look up another child. A component name used
// here must also be known to Has.
const ChildPath kLobbyChildren[] = {
    {"Container/Common", ""},
    {"Container/Common/RightTop", ""},
    {"Container/Common/LeftTop", ""},
    {"Container/Common/LeftTop2", ""},
    {"Container/Common/RightBottom", ""},
    {"Container/Common/RightBottom/WeeklyTaskBtn", "HomeWeeklyTaskBtn"},
    {"Container/Common/LeftBottom", ""},
    {"Container/Common/LeftBottom/LocalBtn", "HomeLocalBtn"},
    {"Container/Common/LeftBottom/BuildBtn", "HomeBuildBtn"},
    {"Container/Scroll View/StartBtn", "HomeStartBtn"},
    {"Container/Common/Top", ""},
    {"Container/Common/Top/SettingBtn", "AButton"},
    {"Container/Common/Top/Currency/CurrencyAdBar", "CurrencyBar"},
    {"Container/Common/Top/DailySign", "AButton"},
    {"Container/Top", ""},
    {"Container/Common/Top/ProfileBtn2", "HomeProfileBtn"},
    {"Container/Common/christlight", ""},
    {"Container/Scroll View", "HorScrollerRect"},
    {"Container/Scroll View/Tab", ""},
    {"Container/Scroll View/Tab/bg", ""},
    {"Container/Scroll View/Tab/Menu", ""},
    {"Container/Scroll View/Tab/Menu/TabShopBtn", "AButton"},
    {"Container/Scroll View/Tab/Menu/TabShopBtn/unclick", ""},
    {"Container/Scroll View/Tab/Menu/TabShopBtn/click/Image", ""},
    {"Container/Scroll View/Tab/Menu/TabHouseBtn", "AButton"},
    {"Container/Scroll View/Tab/Menu/TabHouseBtn/unclick", ""},
    {"Container/Scroll View/Tab/Menu/TabHouseBtn/click/Image", ""},
    {"Container/Scroll View/Tab/Menu/TabRankBtn", "AButton"},
    {"Container/Scroll View/Tab/Menu/TabRankBtn/unclick/Lock", ""},
    {"Container/Scroll View/Tab/Menu/TabRankBtn/click/Image", ""},
    {"Container/Scroll View/Viewport/Content", ""},
    {"Container/Scroll View/Viewport/Content/Tab1", ""},
    {"Container/Scroll View/Viewport/Content/Tab2", ""},
    {"Container/Scroll View/Viewport/Content/Tab3", ""},
};

// Maps the table's component names to typed lookups, because GetComponent takes a type and not a
// string. An empty name asks for nothing and passes, while an unknown name gives false, so a
// typing error in the table shows up as a failed check.
bool Has(eng::GameObject* go, const std::string& component) {
    if (component.empty()) return true;
    if (component == "HomeWeeklyTaskBtn") return go->GetComponent<HomeWeeklyTaskBtn>() != nullptr;
    if (component == "HomeLocalBtn") return go->GetComponent<HomeLocalBtn>() != nullptr;
    if (component == "HomeBuildBtn") return go->GetComponent<HomeBuildBtn>() != nullptr;
    if (component == "HomeStartBtn") return go->GetComponent<HomeStartBtn>() != nullptr;
    if (component == "HomeProfileBtn") return go->GetComponent<HomeProfileBtn>() != nullptr;
    if (component == "HorScrollerRect") return go->GetComponent<HorScrollerRect>() != nullptr;
    if (component == "CurrencyBar") return go->GetComponent<CurrencyBar>() != nullptr;
    if (component == "AButton") return go->GetComponent<AButton>() != nullptr;
    return false;
}

TEST_F(LobbyDisplayTest, TheLobbyTemplateHoldsEveryChildItsCodeLooksUp) {
    eng::GameObject* page = Make("Assets/Adr/Template/UI/Home/UILobbyPage.template");
    ASSERT_NE(page, nullptr);
    for (const ChildPath& c : kLobbyChildren) {
        eng::GameObject* child = page->FindChild(c.path);
        // Expectations, not assertions, so one run reports all missing children together; the null
        // test below then protects the component check.
        EXPECT_NE(child, nullptr) << "missing " << c.path;
        if (child != nullptr) {
            EXPECT_TRUE(Has(child, c.component)) << c.path << " lacks " << c.component;
        }
    }
    // each tab button: unselected look first, selected second, a caption under "click"
    eng::GameObject* menu = page->FindChild("Container/Scroll View/Tab/Menu");
    // Asserted because the loop below fetches children 0 to 2 by index.
    ASSERT_EQ(menu->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* button = menu->GetChild(i);
        ASSERT_GE(button->ChildCount(), 2);
        // The order matters as well as the names: the unselected look has to be child 0 and the
        // selected one child 1.
        EXPECT_EQ(button->GetChild(0)->Name(), "unclick");
        EXPECT_EQ(button->GetChild(1)->Name(), "click");
        EXPECT_FALSE(button->GetChild(1)->GetComponentsInChildren<eng::ui::Text>(true).empty());
    }
    // The lock on the rank tab needs a text of its own besides the caption under click.
    EXPECT_FALSE(page->FindChild("Container/Scroll View/Tab/Menu/TabRankBtn/unclick/Lock")
                     ->GetComponentsInChildren<eng::ui::Text>(true)
                     .empty());
    EXPECT_TRUE(page->FindChild("Container/Common/Top/Currency/CurrencyAdBar/Add")) << "the shop shortcut";
}

// A template can load without error and still lack its button class or a widget reference, so each
// row tests both for one button.
TEST_F(LobbyDisplayTest, EachButtonTemplateCarriesItsClassAndItsWidgets) {
    struct Row {
        const char* name;
        // Gives false if the class is missing or a needed reference is unset; the class is tested
        // first, so the later checks never go through a null pointer.
        std::function<bool(eng::GameObject*)> ok;
    };
    // A countdown reference counts as set when Get finds its target.
    auto countdown = [](const CountdownRef& c) { return c.Get() != nullptr; };
    // The list sizes are part of the contract as well: the race button needs exactly 5 rank
    // objects, and the two collection buttons 2 tip backgrounds each.
    const std::vector<Row> rows = {
        {"PigBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomePigBtn>(); return b && b->progressImg && countdown(b->countDownText); }},
        {"GiftPackStarterBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeGiftPackStarterBtn>(); return b && countdown(b->countDownText); }},
        {"GiftPackUpgradeBtn", [](eng::GameObject* g) { auto* b = g->GetComponent<HomeGiftPackUpgradeBtn>(); return b && b->text; }},
        {"NoAdsBtn", [](eng::GameObject* g) { auto* b = g->GetComponent<HomeNoAdsBtn>(); return b && b->text; }},
        {"UnlimitSupplyBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeUnlimitSuppleBtn>(); return b && countdown(b->countDownText); }},
        {"RechargeRebateBtn", [](eng::GameObject* g) { return g->GetComponent<HomeRechargeRebateBtn>() != nullptr; }},
        {"PassPackBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomePassPackBtn>(); return b && b->themeObj && countdown(b->countDownText); }},
        {"WinningStreakChargeBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeWinningStreakChargeBtn>(); return b && countdown(b->countDownText); }},
        {"TurntableBtn", [](eng::GameObject* g) { auto* b = g->GetComponent<HomeTurntableBtn>(); return b && b->progressImg && b->progressText && b->tipTran && b->tipBubbleRect && b->tipText; }},
        {"RaceBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeRaceBtn>(); return b && b->rankTran && b->rankObjs.size() == 5 && countdown(b->countDownText); }},
        {"PassBtn", [](eng::GameObject* g) { auto* b = g->GetComponent<HomePassBtn>(); return b && b->time_text && b->progressImg && b->A_Text && b->openTran && b->themeTrans; }},
        {"CollectionPersonalBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeCollectionPersonalBtn>(); return b && b->tipsTran && b->tipsBgs.size() == 2 && b->tipsText && b->collectText && countdown(b->countDownText); }},
        {"CollectionRaceBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeCollectionRaceBtn>(); return b && b->tipsTran && b->tipsBgs.size() == 2 && b->tipsText && b->collectText; }},
        {"CollectionPersonalGiftBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeCollectionPersonalGiftBtn>(); return b && b->iconImg && countdown(b->countDownText); }},
        {"CollectionRaceGiftBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeCollectionRaceGiftBtn>(); return b && b->iconImg && countdown(b->countDownText); }},
        {"SweetKitchenBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeSweetKitchenBtn>(); return b && b->openTran && b->themeTrans && countdown(b->countDownText); }},
        {"ChristmasBtn", [](eng::GameObject* g) { auto* b = g->GetComponent<HomeChristmasBtn>(); return b && b->festival && b->normal; }},
        {"StreakActivityBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeStreakActivityBtn>(); return b && b->time_text && b->progressImg && b->A_Text && countdown(b->CountDownText); }},
        {"EasterActBtn", [&](eng::GameObject* g) { auto* b = g->GetComponent<HomeEasterActBtn>(); return b && b->tipsText && b->timeText && countdown(b->countDownText); }},
    };
    // Ties this table to kButtons: a button added there without a row here fails at once and does
    // not go untested.
    ASSERT_EQ(rows.size(), std::size(kButtons));
    for (const Row& row : rows) {
        eng::GameObject* go = Make(std::string("Assets/Adr/Template/UI/Home/Btn/") + row.name + ".template");
        // Has to stop the test on null, because the row's check uses the object directly.
        ASSERT_NE(go, nullptr) << row.name;
        EXPECT_TRUE(row.ok(go)) << row.name;
        // Looks the button up by its base class, where the click widget is declared, so one line
        // serves all rows. HomeBtn::Init skips a missing widget silently, and the button would
        // then never react to a click.
        EXPECT_NE(go->GetComponent<HomeBtn>()->button.Get(), nullptr) << row.name << ": its click widget";
    }
    // The tabs have no widget table; it is enough here that a component of the TabPage base class
    // is present.
    for (const char* tab : {"TabPageShop", "TabPageHome", "TabPageRank"}) {
        eng::GameObject* go = Make(std::string("Assets/Adr/Template/UI/Home/TabPage/") + tab + ".template");
        ASSERT_NE(go, nullptr);
        EXPECT_NE(go->GetComponent<TabPage>(), nullptr) << tab;
    }
}

// A wheel of 5 whose current count the test sets freely, even above the maximum. At 7 the
// remaining count is max(0, 5 - 7) = 0, so it never turns negative.
struct Spins : TurntableQueries {
    int current = 0;
    int GetCurrentProgress() const override { return current; }
    int GetMaxProgress() const override { return 5; }
    bool IsFree() const override { return current >= 5; }
    int GetRemainProgress() const override { return std::max(0, 5 - current); }
};

TEST_F(LobbyDisplayTest, TheTurntableShowsItsCountCappedAtTheWheelsSize) {
    // The test keeps its own pointer to the installed port, so setting current below changes what
    // the button reads at its next UpdateUI.
    auto spins = std::make_shared<Spins>();
    LobbyPorts::Install<TurntableQueries>(spins);
    auto* button = Make("Assets/Adr/Template/UI/Home/Btn/TurntableBtn.template")->GetComponent<HomeTurntableBtn>();
    // The first entry names std::tuple so that the others can be plain brace lists. A count of 7
    // must be capped to 5/5 with a full bar, 3 gives 3 / 5 = 0.6, and 0 leaves the bar empty.
    for (const auto& [current, text, fill] : {std::tuple{7, "5/5", 1.0f}, {3, "3/5", 0.6f}, {0, "0/5", 0.0f}}) {
        spins->current = current;
        button->UpdateUI();
        EXPECT_EQ(button->progressText->GetText(), text) << current;
        EXPECT_FLOAT_EQ(button->progressImg->FillAmount(), fill) << current;
    }
}

TEST_F(LobbyDisplayTest, TheStartButtonMarksTheLevelsDifficultyAndMovesItsLabel) {
    auto* start = Make("Assets/Adr/Template/UI/Home/UILobbyPage.template")
                      ->FindChild("Container/Scroll View/StartBtn")->GetComponent<HomeStartBtn>();
    ASSERT_NE(start, nullptr);
    // The level table holds pointers, so the row is static and outlives the test body; the table
    // is emptied again below.
    static GameConfig::Game_LevelCfg row;
    row.id = 1;  // the flow answers level 1 without its records
    GlobalConfig::LevelCfgs() = {&row};
    struct Case {
        int difficult;
        int language;
        // Expected local x of the start label, which depends on the language as well as on the
        // difficulty.
        float x;
        int mark;  // shown mark, -1 none
    };
    // Difficulty 1 shows mark 0 and difficulty 2 shows mark 1, while 0 and 5 lie outside that
    // range and show none, with the label at 0. With a mark shown, the label moves to 10 in
    // language 2 and to 35 in languages 3 and 0.
    for (const Case& c : {Case{0, 2, 0.0f, -1}, Case{2, 2, 10.0f, 1}, Case{2, 3, 35.0f, 1}, Case{1, 0, 35.0f, 0},
                          Case{5, 2, 0.0f, -1}}) {
        // The table points at this same row, so changing the field is enough for the next UpdateUI
        // to see it.
        row.difficult = c.difficult;
        LanguageManager::SetLanguageId(c.language);
        start->UpdateUI();
        EXPECT_FLOAT_EQ(start->startText1->GetTransform()->LocalPosition().x, c.x) << c.difficult << "/" << c.language;
        // Checks both marks each time, so one left on from the previous case is caught.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(start->diffcults[static_cast<std::size_t>(i)]->ActiveSelf(), i == c.mark) << c.difficult;
    }
    // The last case had no mark either, but for its difficulty; here the row itself is gone, and
    // UpdateUI has to cope with finding none.
    GlobalConfig::LevelCfgs().clear();
    start->UpdateUI();
    EXPECT_FALSE(start->diffcults[0]->ActiveSelf()) << "no level row: no mark";
    EXPECT_FLOAT_EQ(start->startText1->GetTransform()->LocalPosition().x, 0.0f);
}

// Starts with no progress at all, which is a separate case from a progress of 0.
struct PassAt : PassQueries {
    std::optional<PassProgress> progress;
    int staged = 0;
    std::optional<PassProgress> GetCurrentProgress() const override { return progress; }
    int StagingProgress() const override { return staged; }
};

TEST_F(LobbyDisplayTest, ThePassFillNeedsARowWithARateAndStaysWithinTheBar) {
    auto pass = std::make_shared<PassAt>();
    LobbyPorts::Install<PassQueries>(pass);
    // Two rows of theme 1: level 1 with a usable rate of 10, and level 2 with a rate of 0 to test
    // the division.
    GameConfig::ConfigData::game_pass = GameConfig::BuildReader<GameConfig::Game_PassCfgReader>(
        R"({"game_pass": [{"id": 1, "ThemeId": 1, "Level": 1, "Rate": 10}, {"id": 2, "ThemeId": 1, "Level": 2, "Rate": 0}]})");
    EXPECT_EQ(HomePassBtn::TargetFill(), 0.0f) << "no progress";
    // The fields are theme, level and progress, in that order. With 2 staged, the fill is (4 + 2)
    // / 10 = 0.6.
    pass->progress = PassProgress{1, 1, 4};
    pass->staged = 2;
    EXPECT_FLOAT_EQ(HomePassBtn::TargetFill(), 0.6f);
    // (4 + 20) / 10 = 2.4, which has to be cut to 1.
    pass->staged = 20;
    EXPECT_FLOAT_EQ(HomePassBtn::TargetFill(), 1.0f) << "clamped";
    // Level 2 has a row, but its rate of 0 cannot be divided by, so the fill is 0 and the log
    // names the theme and level.
    pass->progress = PassProgress{1, 2, 4};
    EXPECT_EQ(HomePassBtn::TargetFill(), 0.0f) << "rate 0";
    EXPECT_TRUE(Log().Contains("no pass rate for theme 1 level 2"));
    // Theme 3 is not in the table, which must give 0 just like an unusable rate.
    pass->progress = PassProgress{3, 1, 4};
    EXPECT_EQ(HomePassBtn::TargetFill(), 0.0f) << "no row";
    // Tests the case of no table at all, and also keeps this test's rows from reaching later
    // tests, since game_pass is static.
    GameConfig::ConfigData::game_pass.reset();
    EXPECT_EQ(HomePassBtn::TargetFill(), 0.0f) << "no table";
}

}  // namespace
}  // namespace Orvane
