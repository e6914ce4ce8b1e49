/*
 * Opens the album page over generated level tables and reads back what its list shows. The tests
 * cover the rows and the count text, a picture held locked until the page's shared LockId is
 * cleared, and the close action. What is won comes from the player record's collectUnlockList,
 * which has to be filled before the page opens. Level table and list are global and are cleared
 * after each test.
 */
#include "lobby/pages/collect_page.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/global_config.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/pages/pages_page_world.h"

namespace Orvane::testing {
namespace {

class CollectPageTest : public PagesPageFixture {
protected:
    // All generated levels share one name and one icon, so pictures can be told apart only by id.
    void Levels(int count) {
        std::string text = R"({"game_level": [)";
        for (int i = 1; i <= count; ++i)
            text += (i > 1 ? "," : "") + (R"({"id": )" + std::to_string(i) +
                                          R"(, "language_id": 20001, "icon_path": "collect_level_1"})");
        text += "]}";
        GameConfig::ConfigData::game_level = GameConfig::BuildReader<GameConfig::Game_LevelCfgReader>(text);
        GlobalConfig::LevelCfgs() = GameConfig::ConfigData::game_level->GetAll();
    }
    void TearDown() override {
        // Emptied before the reader goes, since its entries point to the reader's rows.
        GlobalConfig::LevelCfgs().clear();
        GameConfig::ConfigData::game_level.reset();
        PagesPageFixture::TearDown();
    }
    // Per row the ids shown, "L" after a locked one.
    static std::string Album(UICollectPage* page) {
        // Rows without a cell end the string, so it covers only the part of the list in view. A
        // row holding just an unwon level 7 would read "7L | ", as its hidden second slot is
        // skipped.
        std::string out;
        CollectScroller* list = page->List();
        for (int row = 0; row < list->DataCount(); ++row) {
            eng::GameObject* cell = list->CellFor(row);
            if (cell == nullptr) break;
            for (CollectItemChild* pic : cell->GetComponent<CollectItem>()->Childs()) {
                if (!pic->GetGameObject()->ActiveSelf()) continue;
                out += std::to_string(pic->Id()) + (pic->IsUnlocked() ? "" : "L") + " ";
            }
            out += "| ";
        }
        return out;
    }
};

TEST_F(CollectPageTest, SevenLevelsMakeFourRowsAndWonPicturesShowInColour) {
    Levels(7);
    Player().collectUnlockList = {1, 4, 9};
    auto* page = Open<UICollectPage>(UIConfig::UICollectPage, std::make_shared<UICollectPageVo>());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->List()->DataCount(), 4);
    EXPECT_EQ(Album(page), "1 2L | 3L 4 | 5L 6L | ");  // the rows in view
    // The fourth row is outside the view and has no cell to read, so its data is checked instead.
    EXPECT_EQ(page->List()->Items()[3].Ids, (std::array<int, 2>{7, 0}));
    // level 9 was won beyond the album's pictures: the count stays within them
    EXPECT_EQ(TextOf(page->GetGameObject(), "Panel/Text"), "Unlocked 2/7");
    EXPECT_FALSE(Active(page->GetGameObject(), "Panel/GiftBottomContainer"));
}

TEST_F(CollectPageTest, APictureBeingRevealedShowsLockedUntilTheAlbumLetsItGo) {
    Levels(7);
    Player().collectUnlockList = {3};
    int played = 0;
    auto vo = std::make_shared<UICollectPageVo>();
    vo->lockId = 3;
    vo->onPlayAction = [&played] { ++played; };
    auto* page = Open<UICollectPage>(UIConfig::UICollectPage, vo);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(played, 1);
    // Level 3 is in the record, yet it reads "3L" because LockId still names it.
    EXPECT_EQ(Album(page), "1L 2L | 3L 4L | 5L 6L | ");
    UICollectPage::LockId() = -1;
    // Clearing LockId does not redraw by itself; the event makes the enabled pictures work out
    // their look again.
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Collect_ItemChildUpdate);
    StepFrames(2);
    EXPECT_EQ(Album(page), "1L 2L | 3 4L | 5L 6L | ");
}

TEST_F(CollectPageTest, ClosingRunsTheCloseActionAndForgetsTheLockedPicture) {
    Levels(2);
    int closed = 0;
    auto vo = std::make_shared<UICollectPageVo>();
    // There is no play action here, but the lock is still stored, so the reset to -1 after closing
    // is a real change.
    vo->lockId = 2;
    vo->onCloseAction = [&closed] { ++closed; };
    auto* page = Open<UICollectPage>(UIConfig::UICollectPage, vo);
    ASSERT_NE(page, nullptr);
    Click(page->GetGameObject(), "Panel/BackBtn");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UICollectPage::LockId(), -1);
}

}  // namespace
}  // namespace Orvane::testing
