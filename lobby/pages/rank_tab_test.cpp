/*
 * Builds the rank tab from its real template inside a page world, then checks what its cells show
 * and how they react. A test first sets the player's area and any config tables, then calls
 * InitData so that the ranked list is built from them, and only then MakeTab, which shows the tab
 * and waits until the faces are still. After that it changes the skin, language or area, touches a
 * face or publishes a message, steps frames and reads the cells again. The fixture holds the
 * current tab and collects the ids that arrive with the ranking update event.
 */
#include "lobby/pages/rank_tab.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/ui/effects/effects.h"
#include "framework/time/timer_util.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/pages/lobby_pages_install.h"
#include "lobby/pages/pages_page_world.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane::testing {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::UI::Util::TimerUtil;

// Twelve areas, more than the tab shows at once; rates falling with the id.
std::string ManyAreas() {
    // The rates run from 1250 for id 1 down to 700 for id 12, so the ranked order is the id order
    // at any hour: when the day's total is too small to tell two shares apart, the stable sort
    // leaves the tied areas by id. The language ids repeat after five areas.
    std::string text = R"({"game_ranking": [)";
    for (int i = 1; i <= 12; ++i)
        text += (i > 1 ? "," : "") + (R"({"id": )" + std::to_string(i) + R"(, "name": "A", "language_id": )" +
                                      std::to_string(20701 + (i - 1) % 5) + R"(, "rate": )" +
                                      std::to_string(1300 - 50 * i) + "}");
    return text + "]}";
}

// Settle, CellOf and Cells use the tab without a null check, so a test asserts that MakeTab
// succeeded before it goes on.
class RankTabTest : public PagesPageFixture {
protected:
    void SetUp() override {
        PagesPageFixture::SetUp();
        eng::ui::RegisterEffectComponents();
        SkinController::instance().Init();
        RankingController::instance().Init();
        // No area is chosen until a test picks one. A test that does so calls InitData again,
        // because the passes are credited to the area at that moment.
        Player().areaId = -1;
        PubSubManager::instance().Register(Ev::EventId_Home_HomeRankingUpdate, kListener,
                                           PayloadHandler([this](const std::any& p) {
                                               updates.push_back(std::any_cast<int>(p));
                                           }, &updates, 1));
    }
    void TearDown() override {
        // The atlas sits in a static that outlives the fixture. Left in place, it would let the
        // next test's wait for an atlas in Settle pass at once.
        TabPageRank::SkinAtlas().reset();
        PagesPageFixture::TearDown();
    }
    // The tab as the lobby makes it: placed, InitEvent, then shown; settled once its
    // faces have popped in.
    TabPageRank* MakeTab() {
        // A test that loops over cases calls this repeatedly, so the tab of the previous case is
        // destroyed before a new one is placed in the same frame.
        if (tab != nullptr) eng::Destroy(tab->GetGameObject());
        std::string error;
        auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(
            eng::assets::LoadNow("Assets/Adr/Template/UI/Home/TabPage/TabPageRank.template", &error));
        EXPECT_TRUE(tmpl) << error;
        if (!tmpl) return nullptr;
        eng::GameObject* go = tmpl->Instantiate(world.frame, &error);
        EXPECT_NE(go, nullptr) << error;
        tab = go != nullptr ? go->GetComponent<TabPageRank>() : nullptr;
        if (tab == nullptr) return nullptr;
        tab->InitEvent();
        tab->OnTabPageShow();
        Settle();
        return tab;
    }
    // Until every face has popped in: the routines have ended, and a second for their last pops.
    void Settle() {
        StepUntil([this] { return TabPageRank::SkinAtlas() && tab->Scroller()->CellFor(0) != nullptr; }, 60);
        StepFrames(2);
        // A routine that has not begun also counts as not running, which is why this wait comes
        // only after the atlas, the first cell and two further frames. Rows without a cell are
        // skipped.
        StepUntil([this] {
            for (int row = 0; row < tab->Scroller()->DataCount(); ++row)
                if (HomeRankingItem* cell = CellOf(row); cell != nullptr && cell->IsIconRoutineRunning()) return false;
            return true;
        }, 120);
        StepFrames(60);
    }
    // Null when the list has no cell for the row, as happens to rows far out of view in a
    // recycling list.
    HomeRankingItem* CellOf(int row) const {
        eng::GameObject* cell = tab->Scroller()->CellFor(row);
        return cell != nullptr ? cell->GetComponent<HomeRankingItem>() : nullptr;
    }
    // Area ids of the rows with a cell, "*" after one in the own area's look.
    std::string Cells() const {
        // The mark comes from the ground that is active, not from the area id, so a cell left in
        // the wrong look shows up in the text. With area 4 as the own one, five rows give "1 2 3
        // 4* 5 ", with a space after the last id too.
        std::string out;
        for (int row = 0; row < tab->Scroller()->DataCount(); ++row) {
            HomeRankingItem* cell = CellOf(row);
            if (cell == nullptr) continue;
            const bool own = cell->bgs[1]->ActiveSelf();
            EXPECT_NE(own, cell->bgs[0]->ActiveSelf()) << "one ground at a time";
            EXPECT_EQ(own, cell->titles[1]->ActiveSelf());
            out += std::to_string(cell->Id()) + (own ? "* " : " ");
        }
        return out;
    }
    static bool Shine(HomeRankingItem* cell) {
        return cell->ownerSkinImage->GetComponent<eng::ui::ShineEffect>()->Enabled();
    }

    static constexpr int kListener = 987002;
    TabPageRank* tab = nullptr;
    std::vector<int> updates;
};

// The rows in ranked order, the own area marked and selected, the list scrolled to it.
TEST_F(RankTabTest, TheTabListsTheRankedAreasAndMarksAndSelectsOnlyTheOwnArea) {
    // The selected value is a row index counted from 0, so area 4 in fourth place gives 3; -1
    // means that no row is selected.
    struct Case {
        int area;
        std::string cells;
        int selected;
    };
    const Case cases[] = {
        {-1, "1 2 3 4 5 ", -1},
        {1, "1* 2 3 4 5 ", 0},
        {4, "1 2 3 4* 5 ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        Player().areaId = c.area;
        RankingController::instance().InitData();
        ASSERT_NE(MakeTab(), nullptr);
        EXPECT_EQ(tab->Scroller()->DataCount(), 5);
        EXPECT_EQ(Cells(), c.cells);
        EXPECT_EQ(tab->Scroller()->Context().SelectedIndex, c.selected);
    }
}

TEST_F(RankTabTest, ACellWritesRankNamePassesAndItsLabelsInTheCurrentLanguage) {
    Player().areaId = 2;
    // The key is the day's stamp as text, the same one InitData looks up. 100000 passes outweigh
    // any simulated share, as the whole day's total stays below 4000, so area 2 leads at any hour.
    Player().dailyPassDic[std::to_string(TimerUtil::GetCurrentDateStamp())] = 100000;
    RankingController::instance().InitData();
    ASSERT_NE(MakeTab(), nullptr);
    HomeRankingItem* top = CellOf(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Id(), 2) << "the own wins put the own area first";
    EXPECT_EQ(top->rankText->GetText(), "No. 1");
    EXPECT_EQ(top->nameText->GetText(), "Europe");
    EXPECT_EQ(top->numText->GetText(), std::to_string(RankingController::instance().GetRankingAreaInfos()[0].passNum));
    EXPECT_EQ(top->dayText->GetText(), "Wins today");
    EXPECT_EQ(top->tipText->GetText(), "My area");
    struct Case {
        int language;
        const char* rank;
        const char* name;
        const char* day;
    };
    // The same cell is read after each switch, so its texts must change in place, without a new
    // tab. The last case returns to language 2, whose texts are those checked at the start.
    for (const Case& c : {Case{0, "第1名", "欧洲", "今日通关"}, Case{1, "第1名", "歐洲", "今日通關"},
                          Case{3, "1位", "ヨーロッパ", "今日のクリア"}, Case{2, "No. 1", "Europe", "Wins today"}}) {
        SCOPED_TRACE(c.language);
        LanguageManager::SetLanguageId(c.language);
        StepFrames(1);
        EXPECT_EQ(top->rankText->GetText(), c.rank);
        EXPECT_EQ(top->nameText->GetText(), c.name);
        EXPECT_EQ(top->dayText->GetText(), c.day);
    }
}

// The faces pop in; the own area's main face is the dressed skin with its bubble, shine
// and shadow, and follows a change of skin.
TEST_F(RankTabTest, TheOwnAreaWearsTheDressedSkinWithItsBubbleAndTheOthersRandomFaces) {
    // the skins the shipped atlas draws
    std::string skins = R"({"game_skin": [)";
    for (int i = 1; i <= 6; ++i)
        skins += (i > 1 ? "," : "") + (R"({"id": )" + std::to_string(i) + R"(, "unlock_type": 0, "unlock_param": 0, )" +
                                       R"("icon_path": "skin_head_)" + std::to_string(i) + R"(", "scale": ""})");
    GameConfig::ConfigData::game_skin = GameConfig::BuildReader<GameConfig::Game_SkinCfgReader>(skins + "]}");
    // SetUp initialised the controller with the former table, so it has to run again after the
    // replacement.
    SkinController::instance().Init();
    Player().areaId = 3;
    Player().currentSkinId = 1;
    RankingController::instance().InitData();
    ASSERT_NE(MakeTab(), nullptr);
    for (int row = 0; row < 5; ++row) {
        HomeRankingItem* cell = CellOf(row);
        SCOPED_TRACE(cell->Id());
        EXPECT_FALSE(cell->IsIconRoutineRunning());
        // These faces are random, so only the prefix of the name can be checked: rfind from
        // position 0 matches at the start or not at all. A scale of 1 shows that the pop has run
        // to its end.
        for (const auto& face : cell->otherSkins) {
            auto* img = face->GetComponent<eng::ui::Image>();
            EXPECT_EQ(img->SpriteName().rfind("skin_head_", 0), 0u) << img->SpriteName();
            EXPECT_FLOAT_EQ(img->GetTransform()->LocalScale().x, 1.0f);
        }
        const bool own = cell->Id() == 3;
        EXPECT_EQ(cell->talkTran->ActiveSelf(), own);
        EXPECT_EQ(Shine(cell), own);
        EXPECT_EQ(cell->ownerSkinImage->GetComponent<eng::ui::ShadowEffect>()->Enabled(), own);
        EXPECT_EQ(cell->ownerBtn->IsInteractable(), own);
        EXPECT_FLOAT_EQ(cell->ownerSkinImage->GetTransform()->LocalScale().x, 1.0f);
        if (own) {
            EXPECT_EQ(cell->ownerSkinImage->SpriteName(), "skin_head_1");
        }
    }
    // Row 2 holds area 3, the own one. The tab is not rebuilt, so the new skin has to reach the
    // cell that is already there.
    SkinController::instance().SetSkinId(2);
    Settle();
    EXPECT_EQ(CellOf(2)->ownerSkinImage->SpriteName(), "skin_head_2");
    EXPECT_TRUE(CellOf(2)->talkTran->ActiveSelf());
}

TEST_F(RankTabTest, OnlyTheOwnAreasFaceOpensTheSkinPage) {
    Player().areaId = 1;
    RankingController::instance().InitData();
    ASSERT_NE(MakeTab(), nullptr);
    // The other area's face is touched first, while no skin page is open; in the reverse order the
    // page would already be up and the check would mean nothing. Twenty frames give an unwanted
    // page time to appear.
    CellOf(1)->ownerBtn->TouchCallback();
    StepFrames(20);
    EXPECT_FALSE(Shown("UISkinPage"));
    CellOf(0)->ownerBtn->TouchCallback();
    EXPECT_TRUE(StepUntil([] { return Shown("UISkinPage"); }, 60));
}

// A new area moves the own look from the old area's cell to the new one's.
TEST_F(RankTabTest, AChangeOfAreaMovesTheOwnLook) {
    Player().areaId = -1;
    RankingController::instance().InitData();
    ASSERT_NE(MakeTab(), nullptr);
    // SetOWnerAreaId stores the id and publishes the change without ranking again, so the look
    // moves while the rows keep their order. Going on from 5 to 2 also checks that the old cell
    // gives the look up, which the first step, starting from -1, cannot show.
    RankingController::instance().SetOWnerAreaId(5);
    Settle();
    EXPECT_EQ(Cells(), "1 2 3 4 5* ");
    RankingController::instance().SetOWnerAreaId(2);
    Settle();
    EXPECT_EQ(Cells(), "1 2* 3 4 5 ");
}

// With more areas than fit, the lobby learns which areas have a cell on screen, and the
// local-area button's message scrolls the list to an area.
TEST_F(RankTabTest, TheTabScrollsToAnAreaAndTellsTheLobbyWhichAreasAreOnScreen) {
    // The table has to be in place before InitData, which reads its rows at once.
    GameConfig::ConfigData::game_ranking = GameConfig::BuildReader<GameConfig::Game_RankingCfgReader>(ManyAreas());
    InstallLobbyPages();
    Player().areaId = -1;
    RankingController::instance().InitData();
    ASSERT_NE(MakeTab(), nullptr);
    const auto& ranking = LobbyPorts::Get<RankingQueries>();
    EXPECT_EQ(tab->Scroller()->ScrollOffset(), 0.0f) << "no area: the top";
    EXPECT_TRUE(ranking.IsAreaCellShown(1));
    EXPECT_FALSE(ranking.IsAreaCellShown(12));
    EXPECT_NE(std::find(updates.begin(), updates.end(), 1), updates.end());

    // Emptied so that an id 12 found below can only have arrived after the message.
    updates.clear();
    PubSubManager::instance().Publish(Ev::EventId_Home_MoveToTargetArea, std::any(12));
    StepFrames(1);
    EXPECT_TRUE(tab->Scroller()->IsScrolling());
    // The scroll lasts 0.2 s, so 0.25 s carries it past its end. Area 12 has the lowest rate and
    // therefore stands in row 11.
    AdvanceTime(TabPageRank::kScrollSeconds + 0.05f);
    StepFrames(5);
    EXPECT_FALSE(tab->Scroller()->IsScrolling());
    EXPECT_EQ(tab->Scroller()->Context().SelectedIndex, 11);
    EXPECT_TRUE(ranking.IsAreaCellShown(12));
    EXPECT_FALSE(ranking.IsAreaCellShown(1));
    EXPECT_NE(std::find(updates.begin(), updates.end(), 12), updates.end());

    // No row has area 99, so both the offset and the selected row must stay exactly as the last
    // scroll left them.
    const float offset = tab->Scroller()->ScrollOffset();
    PubSubManager::instance().Publish(Ev::EventId_Home_MoveToTargetArea, std::any(99));
    StepFrames(20);
    EXPECT_EQ(tab->Scroller()->ScrollOffset(), offset) << "an area the list lacks moves nothing";
    EXPECT_EQ(tab->Scroller()->Context().SelectedIndex, 11);

    // Area 12 had a cell on screen until here, so it is the hiding that takes it away.
    tab->OnTabPageHide();
    EXPECT_FALSE(tab->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ranking.IsAreaCellShown(12)) << "a hidden tab shows no cell";
}

}  // namespace
}  // namespace Orvane::testing
