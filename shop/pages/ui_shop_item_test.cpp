/*
 * Checks UIShopItem on small hand-built cells against a three-row item table. The count can be
 * read right after SetData, but the icon waits for the atlas, so the icon tests step frames until
 * the sprite name appears or changes.
 */
#include "shop/pages/ui_shop_item.h"

#include <gtest/gtest.h>

#include <string>

#include "data/config/config_data.h"
#include "engine/scene/game_object.h"
#include "engine/render/sprites.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/rect_transform.h"

namespace Orvane {
namespace {

// One row for each case SetData tells apart: 9 shows its count as time, 3 has its icon replaced,
// and 1 is an ordinary item.
constexpr char kItems[] = R"({"game_itemprop":[
  {"id":1,"type":1,"icon_path":"icon_item_star"},
  {"id":3,"type":1,"icon_path":"icon_item_card"},
  {"id":9,"type":4,"icon_path":"icon_item_energy_inf"}]})";

class UIShopItemTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::render::sprites::InstallResolver();
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
    }
    void TearDown() override {
        // The table is static and outlives the fixture, so it is dropped here to keep it from
        // reaching other tests.
        GameConfig::ConfigData::game_itemprop.reset();
        AppFixture::TearDown();
    }
    // The cell starts inactive so that a test can see SetData switch it on. Without the icon
    // child, tubiao stays empty and SetData stops after the count.
    static UIShopItem* MakeCell(bool withIcon = true) {
        auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Item");
        if (withIcon) eng::GameObject::CreateWith<eng::ui::RectTransform>("Item", go)->AddComponent<eng::ui::Image>();
        eng::GameObject::CreateWith<eng::ui::RectTransform>("Number", go)->AddComponent<eng::ui::Text>();
        go->SetActive(false);
        return go->AddComponent<UIShopItem>();
    }
    static UIShopItemData Data(int id, int count) {
        return UIShopItemData{GameConfig::ConfigData::game_itemprop->GetById(id), count};
    }
    static std::string Count(UIShopItem* cell) { return cell->number->GetText(); }
    static std::string Sprite(UIShopItem* cell) { return cell->tubiao->SpriteName(); }
};

TEST_F(UIShopItemTest, EndlessEnergyCountsTimeAndEverythingElseCountsPieces) {
    // The id picks the format, not the size of the number: 120 reads "2h" for item 9 and "x120"
    // for item 3. Parts that are zero are left out, as in "45m" and "1h".
    const struct {
        int id;
        int count;
        const char* text;
    } cases[] = {{9, 90, "1h 30m"}, {9, 120, "2h"}, {9, 45, "45m"}, {9, 60, "1h"}, {1, 5, "x5"}, {3, 120, "x120"}};
    auto* cell = MakeCell();
    for (const auto& c : cases) {
        cell->SetData(Data(c.id, c.count), 0);
        EXPECT_EQ(Count(cell), c.text) << c.id << " " << c.count;
        EXPECT_TRUE(cell->GetGameObject()->ActiveSelf());
    }
}

TEST_F(UIShopItemTest, TheIconArrivesWithTheAtlasAndTheCardShowsAsAStoreTicket) {
    auto* cell = MakeCell();
    cell->SetData(Data(1, 5), 0);
    ASSERT_TRUE(StepUntil([&] { return !Sprite(cell).empty(); }, 60));
    EXPECT_EQ(Sprite(cell), "Items/icon_item_star");
    cell->SetData(Data(3, 2), 0);
    // The star's name stays on the image until the second answer, so waiting for a non-empty name
    // would end at once.
    ASSERT_TRUE(StepUntil([&] { return Sprite(cell) != "Items/icon_item_star"; }, 60));
    // The table gives item 3 the path icon_item_card, so this name can come only from the special
    // case in SetData.
    EXPECT_EQ(Sprite(cell), "Items/icon_store_ticket_01");
}

TEST_F(UIShopItemTest, ASizeSetsTheIconsWidthAndKeepsItsShape) {
    auto* cell = MakeCell();
    cell->SetData(Data(1, 5), 65);
    ASSERT_TRUE(StepUntil([&] { return !Sprite(cell).empty(); }, 60));
    const glm::vec2 size = cell->tubiao->Rect()->SizeDelta();
    const glm::vec2 own = cell->tubiao->GetSprite()->size;
    EXPECT_FLOAT_EQ(size.x, 65.0f);
    // The height follows the sprite's own ratio: 130 by 100 at width 65 expects 100 * 65 / 130 =
    // 50.
    EXPECT_FLOAT_EQ(size.y, own.y * 65.0f / own.x);
}

TEST_F(UIShopItemTest, ALaterItemsIconIsNotOverwrittenByAnEarlierOnesLateAtlas) {
    auto* cell = MakeCell();
    cell->SetData(Data(1, 5), 0);
    // No frame is stepped between the two fills, so the first item's request can still be open
    // when the second takes over the cell.
    cell->SetData(Data(9, 30), 0);
    ASSERT_TRUE(StepUntil([&] { return !Sprite(cell).empty(); }, 60));
    // The extra frames give a late answer for item 1 time to arrive and do its damage before the
    // check.
    StepFrames(5);
    EXPECT_EQ(Sprite(cell), "Items/icon_item_energy_inf");
}

TEST_F(UIShopItemTest, ACellWithoutAnIconStillCounts) {
    auto* cell = MakeCell(false);
    cell->SetData(Data(1, 7), 0);
    StepFrames(5);
    EXPECT_EQ(Count(cell), "x7");
}

}  // namespace
}  // namespace Orvane
