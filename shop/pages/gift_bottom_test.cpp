/*
 * Tests the gift strip through its slots: which cards it picks, how the shared strip loads and
 * moves, and how a purchase from a card pays out. The fixture swaps in a small gift-pack table and
 * counts the screen block and unblock events. Slot creates a container on the page and Show places
 * the strip and steps frames until it exists. Since a kind has one strip, a second slot in a test
 * receives the same object. Some tests replace the table or a port before showing.
 */
#include "shop/pages/gift_bottom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/widgets/a_button.h"
#include "shop/pages/gift_bottom_container.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/pages/shop_pages_test_world.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

using namespace shop_pages_testing;

// Win (6) offers five packs, the revive type (5) four, one type a pack of each kind.
constexpr char kGiftPacks[] = R"({"game_giftpack":[
  {"id":1,"ShopType":6,"GoodsId":3003,"Priority":4},
  {"id":2,"ShopType":6,"GoodsId":3001,"Priority":2},
  {"id":3,"ShopType":6,"GoodsId":5003,"Priority":5},
  {"id":4,"ShopType":6,"GoodsId":3002,"Priority":1},
  {"id":5,"ShopType":6,"GoodsId":3004,"Priority":3},
  {"id":6,"ShopType":5,"GoodsId":3002,"Priority":1},
  {"id":7,"ShopType":5,"GoodsId":3003,"Priority":2},
  {"id":8,"ShopType":5,"GoodsId":3004,"Priority":3},
  {"id":9,"ShopType":5,"GoodsId":3005,"Priority":4},
  {"id":10,"ShopType":1,"GoodsId":3001,"Priority":1},
  {"id":11,"ShopType":2,"GoodsId":4001,"Priority":1},
  {"id":12,"ShopType":2,"GoodsId":15001,"Priority":2}]})";

// Reports the festival as shown, so the strip can offer 15001.
struct ShownFestival : ShopFestivalQueries {
    bool IsShow() override { return true; }
};

class GiftBottomTest : public ShopPagesWorld {
protected:
    void SetUp() override {
        ShopPagesWorld::SetUp();
        GameConfig::ConfigData::game_giftpack = GameConfig::BuildReader<GameConfig::Game_GiftPackCfgReader>(kGiftPacks);
        // here each prop pack sells once on its own, so one can be sold while the rest stay
        for (int id : {3002, 3003, 3004, 3005}) GameConfig::ConfigData::game_shop->GetById(id)->ShopType = {1};
        auto& bus = PubSubManager::instance();
        bus.Register(GameGlobalEventConfig::EventId_ScreenBlock, 727272, PlainHandler([this] { ++blocks; }, this, 1));
        bus.Register(GameGlobalEventConfig::EventId_ScreenUnblock, 727272, PlainHandler([this] { ++unblocks; }, this, 2));
        // Called last, with the table and the event counters already in place.
        Start();
    }
    void TearDown() override {
        // The table is global, so it is cleared to keep these rows out of other tests.
        GameConfig::ConfigData::game_giftpack.reset();
        ShopPagesWorld::TearDown();
    }
    // Only builds the slot; nothing loads until Init is called on it.
    GiftBottomContainer* Slot(UIGiftPackType type, GiftBottomType kind = GiftBottomType::Large) {
        auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("GiftBottomContainer", pages.frame);
        auto* slot = go->AddComponent<GiftBottomContainer>();
        slot->GiftPackType = type;
        slot->BottomType = kind;
        return slot;
    }
    // Places the strip in the slot and waits for it.
    GiftBottom* Show(GiftBottomContainer* slot, const std::string& scene = "Win_1") {
        slot->Init(scene);
        // The first strip of a kind arrives after a load, so frames are stepped until it exists,
        // up to the given limit. A kind already made passes at once.
        StepUntil([slot] { return GiftBottomContainer::StripOf(slot->BottomType) != nullptr; }, 60);
        StepFrames(2);
        return GiftBottomContainer::StripOf(slot->BottomType);
    }
    static bool Loops(GiftBottom* strip) { return strip->buttonGiftPackCarouselView->Loops(); }

    int blocks = 0;
    int unblocks = 0;
};

// Win has five rows and a limit of two, so priorities 1 and 2 give 3002 and 3001. Revive has four
// rows and a limit of three, so 3005 is cut. The last type has a single row.
TEST_F(GiftBottomTest, CardsGoByPriorityUpToTheTypesLimit) {
    const struct {
        UIGiftPackType type;
        std::vector<int> ids;
    } cases[] = {{UIGiftPackType::Win, {3002, 3001}}, {UIGiftPackType::RevivePack, {3002, 3003, 3004}},
                 {UIGiftPackType::AddHolePack, {3001}}};
    for (const auto& c : cases) {
        auto* strip = Show(Slot(c.type));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->ChosenIds(), c.ids) << static_cast<int>(c.type);
        // A lone card must not loop; two or more do.
        EXPECT_EQ(Loops(strip), c.ids.size() >= 2);
        EXPECT_EQ(shown->back().scene, "Win_1");
    }
}

TEST_F(GiftBottomTest, APackNoLongerForSaleLeavesItsPlaceToTheNext) {
    // Marks 3002 as bought. Win's next rows are 3001 at priority 2 and 3004 at priority 3, and
    // they fill the two places.
    Record().orderList["3002"] = 1;
    auto* strip = Show(Slot(UIGiftPackType::Win));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->ChosenIds(), (std::vector<int>{3001, 3004}));
    // The tracked ids follow the order of the cards.
    EXPECT_EQ(shown->back().ids, "[\n    3001,\n    3004\n]");
}

TEST_F(GiftBottomTest, NothingForSaleHidesTheCarouselAndReportsNothing) {
    // These are all four revive packs, so rows are found but no card is left.
    for (const char* id : {"3002", "3003", "3004", "3005"}) Record().orderList[id] = 1;
    // Counted before the strip is shown, so an event sent by the first fill would be noticed.
    const auto before = shown->size();
    auto* strip = Show(Slot(UIGiftPackType::RevivePack));
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->lunBoContainer->ActiveSelf());
    // ChosenIds is empty because the container is hidden, not because the carousel was cleared.
    EXPECT_TRUE(strip->ChosenIds().empty());
    EXPECT_EQ(shown->size(), before);
}

TEST_F(GiftBottomTest, TheNoAdsCardStaysAwayWhileNoAdsIsHeld) {
    auto* slot = Slot(UIGiftPackType::BreakGlassPack, GiftBottomType::Short);
    auto* strip = Show(slot);
    ASSERT_NE(strip, nullptr);
    // The type also has a row for 15001, but it isn't offered in this setup, so 4001 stands alone
    // and its loss empties the strip.
    EXPECT_EQ(strip->ChosenIds(), std::vector<int>{4001});
    // as a booking leaves it: ordered and held
    Record().orderList["4001"] = 1;
    Subscribe(4001, 1710054000 + 86400);
    // The strip is already made, so this Init refills it on the spot with the new state.
    slot->Init();
    StepFrames(2);
    EXPECT_TRUE(strip->ChosenIds().empty());
}

TEST_F(GiftBottomTest, AStripAskedForAgainWhileItLoadsIsMadeOnceAndUnblocksOnce) {
    auto* first = Slot(UIGiftPackType::Win);
    auto* second = Slot(UIGiftPackType::RevivePack);
    // Three requests from two slots arrive before the template does. The first starts the load,
    // and the others only change which slot is served.
    first->Init("Win_1");
    first->Init("Win_1");
    second->Init("Reborn");
    ASSERT_TRUE(StepUntil([] { return GiftBottomContainer::StripOf(GiftBottomType::Large) != nullptr; }, 60));
    // Further frames give a second strip or a second unblock the chance to appear before they are
    // counted.
    StepFrames(5);
    EXPECT_EQ(eng::FindObjectsOfType<GiftBottom>(true).size(), 1u);
    eng::GameObject* strip = GiftBottomContainer::StripOf(GiftBottomType::Large)->GetGameObject();
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(unblocks, 1);
    // the slot that asked last holds it, filled for its own type and scene
    EXPECT_EQ(strip->GetTransform()->GetParent(), second->GetTransform());
    // The scene shows that the strip was filled from the second slot, not just placed there.
    EXPECT_EQ(GiftBottomContainer::StripOf(GiftBottomType::Large)->Scene(), "Reborn");
}

TEST_F(GiftBottomTest, TheStripMovesToTheSlotThatShowsItAndLeavesOnRemove) {
    auto* win = Slot(UIGiftPackType::Win);
    auto* strip = Show(win);
    ASSERT_NE(strip, nullptr);
    auto* revive = Slot(UIGiftPackType::RevivePack);
    revive->Init("Reborn");
    // No frames are stepped here: a strip that exists moves within Init itself.
    EXPECT_EQ(strip->GetTransform()->GetParent(), revive->GetTransform());
    EXPECT_EQ(strip->ChosenIds(), (std::vector<int>{3002, 3003, 3004}));
    // Still the one block from the first load, as moving the strip needs none.
    EXPECT_EQ(blocks, 1);
    revive->OnRemove();
    // Removal leaves the strip alive but without a parent, hidden and no longer the active one.
    EXPECT_EQ(strip->GetTransform()->GetParent(), nullptr);
    EXPECT_FALSE(strip->GetGameObject()->ActiveSelf());
    EXPECT_EQ(GiftBottomContainer::ActiveGiftBottom(), nullptr);
}

TEST_F(GiftBottomTest, ATypeWithoutRowsKeepsTheCardsItHad) {
    auto* slot = Slot(UIGiftPackType::Win);
    auto* strip = Show(slot);
    ASSERT_NE(strip, nullptr);
    // The fixture's table has no row of this type, so CheckGift is false and the refresh returns
    // before it reaches the carousel.
    slot->ChangeType(UIGiftPackType::ClearPack);
    EXPECT_FALSE(slot->CheckGift());
    slot->Init();
    EXPECT_TRUE(Log().Contains("找不到礼包 检查"));
    // These are still the two Win cards of the first fill.
    EXPECT_EQ(strip->ChosenIds(), (std::vector<int>{3002, 3001}));
}

// Each type's rows mix the two kinds of card: a strip passes over the other kind's cards
// without calling them missing, and still names a pack that no strip has a card for.
TEST_F(GiftBottomTest, AStripPassesOverTheOtherKindsCardsQuietly) {
    // Uses the game's own table, where one type's rows name cards of both kinds.
    GameConfig::ConfigData::game_giftpack =
        GameConfig::BuildReader<GameConfig::Game_GiftPackCfgReader>(ShippedText("Game_GiftPackCfg.json"));
    auto festival = std::make_shared<ShownFestival>();
    // Installed before the first Show, because 15001 is expected on the Short strip.
    ShopPorts::Install<ShopFestivalQueries>(festival);
    const struct {
        UIGiftPackType type;
        GiftBottomType kind;
        std::vector<int> ids;
    } cases[] = {{UIGiftPackType::Win, GiftBottomType::Large, {2001}},
                 {UIGiftPackType::Win, GiftBottomType::Short, {15001}},
                 {UIGiftPackType::RevivePack, GiftBottomType::Large, {3002}},
                 {UIGiftPackType::RevivePack, GiftBottomType::Short, {4001}}};
    for (const auto& c : cases) {
        // Cleared for each case, so a message from an earlier one can't fail a later one.
        Log().Clear();
        auto* strip = Show(Slot(c.type, c.kind));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->ChosenIds(), c.ids) << static_cast<int>(c.type) << " " << static_cast<int>(c.kind);
        EXPECT_FALSE(Log().Contains("没有对应id")) << static_cast<int>(c.type) << " " << static_cast<int>(c.kind);
    }
    // 5001 is in neither card list, so it isn't passed over as the other kind's card and reaches
    // the template lookup, which logs it.
    GameConfig::ConfigData::game_giftpack = GameConfig::BuildReader<GameConfig::Game_GiftPackCfgReader>(
        R"({"game_giftpack":[{"id":1,"ShopType":6,"GoodsId":5001,"Priority":1}]})");
    Log().Clear();
    Show(Slot(UIGiftPackType::Win));
    EXPECT_TRUE(Log().Contains("没有对应id：5001的礼包"));
}

// The pass as the game has it: its completion grants the pass rewards inside the purchase's
// commit.
struct GrantingPass : ShopPassQueries {
    bool IsHasNotBuyPass() const override { return true; }
    // Covers 10001 to 10003, the same range the test below registers its completion for.
    bool IsPassShopId(int shopId) const override { return shopId >= 10001 && shopId <= 10003; }
    std::vector<RewardInfo> GetRewardInfoByCfg(const GameConfig::Game_ShopCfg& /*row*/) const override {
        return {RewardInfo{1, 300, 0}};
    }
};

TEST_F(GiftBottomTest, APassBoughtFromTheStripIsGrantedOnceByItsCompletion) {
    GameConfig::ConfigData::game_giftpack = GameConfig::BuildReader<GameConfig::Game_GiftPackCfgReader>(
        R"({"game_giftpack":[{"id":1,"ShopType":3,"GoodsId":10002,"Priority":1}]})");
    ShopPorts::Install<ShopPassQueries>(std::make_shared<GrantingPass>());
    // Stands in for the pass's own grant: 300 of item 1, once per completed purchase.
    ShopCompletions::Register(10001, 10003, [](const GameConfig::Game_ShopCfg&, const std::string&) {
        ItemController::instance().AddItem(1, 300, "Pass");
    });
    auto* strip = Show(Slot(UIGiftPackType::ClearPack));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->ChosenIds(), std::vector<int>{10002});
    AButton* buy = nullptr;
    // Looks at active cells only and takes the buy button from the card a cell is showing.
    for (auto* cell : strip->GetGameObject()->GetComponentsInChildren<ButtonGiftPackCarouselCell>(false)) {
        if (eng::GameObject* card = cell->Shown()) buy = card->FindChild("querenBtn")->GetComponent<AButton>();
    }
    ASSERT_NE(buy, nullptr);
    const int before = Held(1);
    buy->TouchCallback();
    // Gives the purchase time to finish before the items are counted.
    AdvanceTime(2.0f);
    // Exactly 300 more: a second grant by the strip's own callback would make it 600.
    EXPECT_EQ(Held(1), before + 300);
}

}  // namespace
}  // namespace Orvane
