#include "data/config/t_config.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/config_readers.h"
#include "data/config/gift_pack_cfg_reader.h"
#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;

class TConfigTest : public eng::testing::AppFixture {};

TEST_F(TConfigTest, MissingMembersReadAsZeroEmptyTextAndEmptyArrays) {
    auto shop = BuildReader<Game_ShopCfgReader>(R"({"game_shop": [{"id": 7, "Price": 3}]})");
    const Game_ShopCfg* row = shop->GetById(7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PayType, 0);
    EXPECT_FLOAT_EQ(row->Price, 3.0f);
    EXPECT_EQ(row->Name, "");
    EXPECT_TRUE(row->RewardType.empty());
    EXPECT_TRUE(row->LimitedInfo.empty());

    // null counts as missing too
    auto level = BuildReader<Game_LevelCfgReader>(
        R"({"game_level": [{"id": 1, "nail_ids": null, "info_scale": null}]})");
    ASSERT_NE(level->GetById(1), nullptr);
    EXPECT_TRUE(level->GetById(1)->nail_ids.empty());
    EXPECT_EQ(level->GetById(1)->info_scale, "");
}

TEST_F(TConfigTest, GetByIdLogsAMissingIdOnlyWhenAskedTo) {
    auto shop = BuildReader<Game_ShopCfgReader>(R"({"game_shop": [{"id": 1}]})");
    Log().Clear();
    EXPECT_EQ(shop->GetById(42), nullptr);
    ASSERT_EQ(Log().Lines().size(), 1u);
    EXPECT_EQ(Log().Lines()[0].text, "Game_ShopCfg 不存在当前 id:42");
    EXPECT_EQ(Log().Lines()[0].level, eng::LogLevel::Error);

    Log().Clear();
    EXPECT_EQ(shop->GetById(42, false), nullptr);
    EXPECT_TRUE(Log().Lines().empty());
}

TEST_F(TConfigTest, TableBeforeInitMapAnswersNullAndEmptyWithoutLogging) {
    Game_ShopCfgReader shop;
    EXPECT_EQ(shop.GetById(1), nullptr);
    EXPECT_EQ(shop.Find({}), nullptr);
    EXPECT_FALSE(shop.Filter({}).has_value());
    EXPECT_TRUE(shop.GetAll().empty());
    EXPECT_TRUE(shop.GetAllNoSort().empty());
    EXPECT_EQ(shop.list(), nullptr);
    EXPECT_TRUE(Log().Lines().empty());
}

TEST_F(TConfigTest, GetAllSortsByIdStablyAndGetAllNoSortKeepsFileOrderEachCachedOnce) {
    auto rebate = BuildReader<Game_RechargeRebateCfgReader>(
        R"({"game_rechargerebate": [{"id": 3, "Level": 1}, {"id": 1, "Level": 2}, {"id": 2, "Level": 3}]})");
    const auto& all = rebate->GetAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->id, 1);
    EXPECT_EQ(all[1]->id, 2);
    EXPECT_EQ(all[2]->id, 3);
    EXPECT_EQ(&all, &rebate->GetAll());

    const auto& file = rebate->GetAllNoSort();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0]->id, 3);
    EXPECT_EQ(file[1]->id, 1);
    EXPECT_EQ(file[2]->id, 2);
    EXPECT_EQ(&file, &rebate->GetAllNoSort());
    // shared rows, not copies
    EXPECT_EQ(file[0], rebate->GetById(3));

    // a cache built before ids change keeps its order; the id index keeps the file's ids
    rebate->GetById(3)->id = 0;
    EXPECT_EQ(rebate->GetAll()[0]->id, 1);
    EXPECT_NE(rebate->GetById(3), nullptr);
}

TEST_F(TConfigTest, ASecondInitMapIndexesOnlyTheNewRows) {
    auto shop = BuildReader<Game_ShopCfgReader>(R"({"game_shop": [{"id": 5}, {"id": 1}, {"id": 9}]})");
    ASSERT_EQ(shop->GetAll().size(), 3u);
    std::vector<Game_ShopCfg> reloaded(2);
    reloaded[0].id = 9;
    reloaded[1].id = 2;
    shop->InitMap(reloaded, "Game_ShopCfg.json");
    EXPECT_EQ(shop->GetById(5, false), nullptr);  // its old position is past the new rows
    EXPECT_EQ(shop->GetById(1, false), nullptr);
    EXPECT_EQ(shop->GetById(9), &reloaded[0]);
    EXPECT_EQ(shop->GetById(2), &reloaded[1]);
    EXPECT_FALSE(Log().Contains("重复的 id"));
    ASSERT_EQ(shop->GetAll().size(), 2u);
    EXPECT_EQ(shop->GetAll()[0], &reloaded[1]);
    ASSERT_EQ(shop->GetAllNoSort().size(), 2u);
    EXPECT_EQ(shop->GetAllNoSort()[0], &reloaded[0]);
    EXPECT_EQ(shop->Find({{"id", std::int32_t{2}}}), &reloaded[1]);
}

TEST_F(TConfigTest, DuplicateIdIsLoggedWithTheFileNameAndTheFirstRowWins) {
    auto skins = BuildReader<Game_SkinCfgReader>(
        R"({"game_skin": [{"id": 1, "name": "first"}, {"id": 2}, {"id": 1, "name": "second"}]})");
    EXPECT_TRUE(Log().Contains("Game_SkinCfg.json 重复的 id:1"));
    EXPECT_EQ(skins->GetById(1)->name, "first");
    EXPECT_EQ(skins->GetAll().size(), 2u);
    EXPECT_EQ(skins->GetAllNoSort().size(), 2u);
    EXPECT_EQ(skins->list()->size(), 3u);
}

TEST_F(TConfigTest, BrokenTableTextGivesAnEmptyTableLoggedWithTheFileName) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"{not json", "syntax"},
        {R"({"game_rankings": []})", "wrong member"},
        {R"({"game_ranking": [{"id": "one"}]})", "id of the wrong kind"},
        {R"({"game_ranking": [{"id": 1, "rate": [1]}]})", "int field holding an array"},
        {R"([1, 2])", "not an object"},
    };
    for (const auto& c : cases) {
        Log().Clear();
        auto ranking = BuildReader<Game_RankingCfgReader>(c.text);
        EXPECT_TRUE(Log().Contains("Game_RankingCfg.json")) << c.why;
        EXPECT_TRUE(ranking->IsInitialised()) << c.why;
        EXPECT_TRUE(ranking->GetAll().empty()) << c.why;
        EXPECT_EQ(ranking->GetById(1, false), nullptr) << c.why;
    }
}

TEST_F(TConfigTest, FindAndFilterMatchFieldsOfTheSameTypeAndValueOnly) {
    auto rebate = BuildReader<Game_RechargeRebateCfgReader>(R"({"game_rechargerebate": [
        {"id": 1, "Round": 1, "Level": 1, "Bp": "7"},
        {"id": 2, "Round": 2, "Level": 1},
        {"id": 3, "Round": 1, "Level": 2, "RewardType": [1]}]})");
    auto ids = [](const std::optional<std::vector<Game_RechargeRebateCfg*>>& rows) {
        std::vector<int> out;
        if (rows) {
            for (auto* r : *rows) out.push_back(r->id);
        }
        return out;
    };
    struct Case {
        TConfigParam param;
        std::vector<int> filtered;  // empty: Filter answers null
        const char* why;
    };
    const std::vector<Case> cases = {
        {{{"Round", 1}}, {1, 3}, "int field"},
        {{{"Round", 1}, {"Level", 2}}, {3}, "every criterion must hold"},
        {{}, {1, 2, 3}, "no criterion: all rows in file order"},
        {{{"Round", 9}}, {}, "nothing matches: null, not an empty list"},
        {{{"Round", 1.0f}}, {}, "a float never matches an int field"},
        {{{"Bp", 7}}, {}, "an int never matches a text field"},
        {{{"Bp", std::string("7")}}, {1}, "text matches text"},
        {{{"id", 2}}, {2}, "the inherited id"},
        {{{"RewardType", std::vector<std::int32_t>{1}}}, {}, "arrays never match"},
        {{{"NoSuchField", 1}}, {}, "unknown field"},
    };
    for (const auto& c : cases) {
        const auto filtered = rebate->Filter(c.param);
        EXPECT_EQ(filtered.has_value(), !c.filtered.empty()) << c.why;
        EXPECT_EQ(ids(filtered), c.filtered) << c.why;
        const Game_RechargeRebateCfg* first = rebate->Find(c.param);
        EXPECT_EQ(first ? first->id : 0, c.filtered.empty() ? 0 : c.filtered.front()) << c.why;
    }
}

TEST_F(TConfigTest, EmptyTableAnswersNullLookupsAndEmptyLists) {
    auto rebate = BuildReader<Game_RechargeRebateCfgReader>(R"({"game_rechargerebate": []})");
    EXPECT_EQ(rebate->Find({}), nullptr);
    EXPECT_FALSE(rebate->Filter({}).has_value());
    EXPECT_TRUE(rebate->GetAll().empty());
    EXPECT_EQ(rebate->GetByIndex(0), nullptr);
}

TEST_F(TConfigTest, GiftPackLookupGivesEachCallerItsOwnListInFileOrder) {
    auto packs = BuildReader<Game_GiftPackCfgReader>(R"({"game_giftpack": [
        {"id": 1, "ShopType": 5, "Priority": 2}, {"id": 2, "ShopType": 1}, {"id": 3, "ShopType": 5, "Priority": 1}]})");
    auto revive = packs->FindGiftPackByType(UIGiftPackType::RevivePack);
    ASSERT_EQ(revive.size(), 2u);
    EXPECT_EQ(revive[0]->id, 1);
    EXPECT_EQ(revive[1]->id, 3);
    std::swap(revive[0], revive[1]);  // the caller's to reorder
    EXPECT_EQ(packs->FindGiftPackByType(UIGiftPackType::RevivePack)[0]->id, 1);
    EXPECT_TRUE(packs->FindGiftPackByType(UIGiftPackType::Win).empty());
}

}  // namespace
