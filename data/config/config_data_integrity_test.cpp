// Loads the shipped tables through the real loader and checks that they hold together:
// every id one table takes from another exists there, and the ids and counts the game's
// code relies on are present. New rows must keep this test passing.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "engine/assets/assets.h"
#include "engine/json/json.h"
#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;

template <typename Reader>
std::set<int> Ids(const std::unique_ptr<Reader>& reader) {
    std::set<int> ids;
    for (const auto* row : reader->GetAll()) ids.insert(row->id);
    return ids;
}

bool ContainsLanguage(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("language") != std::string::npos;
}

// Reward list fields and the counts that go with them.
const std::map<std::string, std::string> kRewardPairs = {{"RewardType", "RewardAmount"},
                                                         {"NRewardType", "NRewardAmount"},
                                                         {"GRewardType", "GRewardAmount"},
                                                         {"FirstRewardType", "FirstRewardAmount"},
                                                         {"rewardsID", "rewardsNumber"}};

class ConfigDataIntegrityTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        bool done = false;
        ConfigData::Step1([&] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }, 400));
        items = Ids(ConfigData::game_itemprop);
        boxes = Ids(ConfigData::game_rewardbox);
        texts = Ids(ConfigData::game_language);
        shops = Ids(ConfigData::game_shop);
    }

    void ExpectItem(int id, const std::string& where) {
        EXPECT_TRUE(items.count(id)) << where << ": item " << id;
    }
    void ExpectText(int id, const std::string& where) {
        EXPECT_TRUE(texts.count(id)) << where << ": text " << id;
    }
    void ExpectTextDecimal(const std::string& id, const std::string& where) {
        ASSERT_FALSE(id.empty()) << where;
        ExpectText(std::stoi(id), where);
    }
    void ExpectFlatRewards(const std::vector<int>& pairs, const std::string& where) {
        EXPECT_EQ(pairs.size() % 2, 0u) << where;
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) ExpectItem(pairs[i], where);
    }

    // The checks every row of every table shares: rewards, boxes and text ids.
    template <typename Reader>
    void CheckCommonFields(const std::unique_ptr<Reader>& reader) {
        using Row = typename Reader::value_type;
        const std::string table(Reader::RowTypeName());
        for (const Row* row : reader->GetAll()) {
            const std::string where = table + " id " + std::to_string(row->id);
            for (const auto& [types, amounts] : kRewardPairs) {
                const auto* ids = eng::json::GetIntArray(*row, types);
                if (!ids) continue;
                const auto* counts = eng::json::GetIntArray(*row, amounts);
                ASSERT_NE(counts, nullptr) << where;
                EXPECT_EQ(ids->size(), counts->size()) << where << " " << types;
                for (const int id : *ids) {
                    if (!(types == "rewardsID" && id == 0)) ExpectItem(id, where + " " + types);
                }
            }
            if (const auto box = eng::json::GetInt(*row, "BoxId"); box && *box != 0) {
                EXPECT_TRUE(boxes.count(*box)) << where << ": box " << *box;
            }
            for (const auto name : eng::json::FieldNames<Row>()) {
                if (!ContainsLanguage(name)) continue;
                if (const auto text = eng::json::GetInt(*row, name); text && *text != 0) {
                    ExpectText(*text, where + " " + std::string(name));
                }
            }
        }
    }

    std::set<int> items, boxes, texts, shops;
};

TEST_F(ConfigDataIntegrityTest, EveryTableLoadsWithoutErrorsAndEveryRowListsEveryField) {
    for (const auto& line : Log().Lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
    auto check = [](std::string_view file, std::string_view member,
                    const std::vector<std::string_view>& fields, std::size_t rows) {
        EXPECT_GT(rows, 0u) << file;
        std::string error;
        const auto asset = eng::assets::LoadNow("Assets/Adr/Config/" + std::string(file) + ".json", &error);
        const auto text = std::dynamic_pointer_cast<eng::assets::TextAsset>(asset);
        ASSERT_NE(text, nullptr) << file << " " << error;
        eng::json::Json parsed;
        ASSERT_TRUE(eng::json::Parse(text->Text(), parsed)) << file;
        ASSERT_EQ(parsed.size(), 1u) << file;
        for (const auto& row : parsed.at(std::string(member))) {
            for (const auto field : fields)
                EXPECT_TRUE(row.contains(field))
                    << file << " row " << row.value("id", 0) << " lacks " << field;
            EXPECT_EQ(row.size(), fields.size())
                << file << " row " << row.value("id", 0) << " has members of no field";
        }
    };
#define GAME_CONFIG_CHECK_FIELDS(Row, field)                                     \
    check(Row::kRowTypeName, Row##Reader::kMember, eng::json::FieldNames<Row>(), \
          ConfigData::field->GetAll().size());                                   \
    CheckCommonFields(ConfigData::field);
    GAME_CONFIG_TABLES(GAME_CONFIG_CHECK_FIELDS)
#undef GAME_CONFIG_CHECK_FIELDS
}

TEST_F(ConfigDataIntegrityTest, ItemsHoldTheFixedIdsEverySkinItemAndEveryTimeLimitedHome) {
    std::vector<int> fixed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 501, 1100, 1200, 1300};
    for (int id = 700; id <= 710; ++id) fixed.push_back(id);
    for (const int id : fixed) ExpectItem(id, "fixed");
    EXPECT_EQ(ConfigData::game_itemprop->GetById(9)->type, 4);  // endless energy
    const auto skins = Ids(ConfigData::game_skin);
    for (const auto* item : ConfigData::game_itemprop->GetAll()) {
        if (item->type == 2) {
            EXPECT_TRUE(skins.count(std::stoi(item->param))) << "skin item " << item->id;
        }
    }
    for (const auto* step : ConfigData::game_build->GetAll()) {
        if (step->buildType == 1) ExpectItem(step->group, "time-limited home");
    }
    const auto* skin1 = ConfigData::game_skin->GetById(1);
    ASSERT_NE(skin1, nullptr);
    EXPECT_EQ(skin1->unlock_type, 0);
}

TEST_F(ConfigDataIntegrityTest, EveryTextTheCodeNamesExistsInAllFourLanguages) {
    const std::vector<int> named = {
        2,    5,    6,    8,    10,   11,   16,   18,   23,   25,   26,   28,   29,   37,   38,   42,
        45,   46,   47,   48,   49,   50,   56,   58,   59,   64,   65,   66,   67,   68,   69,   70,
        71,   72,   73,   74,   102,  104,  201,  301,  302,  303,  304,  2009, 2010, 2011, 2014, 4001,
        4002, 4003, 4007, 4008, 4009, 4012, 5001, 5002, 5003, 5004, 5005, 5018, 5019, 5021, 5022, 5023,
        5031, 5032, 5033, 5034, 5035, 5036, 5037, 5038, 5039, 5051, 5052, 5053, 5054, 5055,
        6002, 7002, 7004, 7005, 7009, 7010, 7012, 7013, 7014, 7015, 7025, 7026, 7027, 7028, 7029, 7030,
        7031, 7032, 7033, 7048, 7049, 7050, 7051, 7052, 7054, 7055, 7060, 7061, 7062, 7073, 7074, 7075,
        7076, 7077, 7079, 7080, 7082, 7083, 7093, 7094, 7096, 7103, 7104, 7107, 7110, 7118, 7119, 7120,
        7121, 7122, 7123, 7124, 8006, 8007, 8008, 8009, 8010, 8011, 8012, 8024, 8025, 8032, 8033, 9030,
        9031, 9033, 9039, 9040, 9041, 9042, 9044, 9045, 9046, 9047, 9050, 9051, 9052, 9053, 9055, 9056,
        9059, 9301, 9302, 9304, 9307, 9308, 9309, 9310, 9450, 9453, 9455, 9702, 9800, 9801, 9901};
    for (const int id : named) ExpectText(id, "code");
    for (const auto* text : ConfigData::game_language->GetAll()) {
        EXPECT_FALSE(text->chs.empty() || text->chs_t.empty() || text->eng.empty() || text->jpn.empty())
            << "text " << text->id;
    }
    // placeholders the callers fill
    for (const int id : {5001, 42, 38, 4007, 5002, 5021, 7074}) {
        EXPECT_NE(ConfigData::game_language->GetById(id)->eng.find("{0}"), std::string::npos) << id;
    }
    for (const auto* task : ConfigData::game_weeklytask->GetAll()) {
        EXPECT_NE(ConfigData::game_language->GetById(task->d_languageId)->chs.find("{0}"), std::string::npos);
    }
}

TEST_F(ConfigDataIntegrityTest, TextIdsWrittenAsDecimalTextExist) {
    for (const auto* shop : ConfigData::game_shop->GetAll()) {
        ExpectTextDecimal(shop->Name, "shop " + std::to_string(shop->id));
        if (shop->AwardDesc > 0) ExpectText(shop->AwardDesc, "shop award");
    }
    for (const auto* step : ConfigData::game_build->GetAll()) {
        ExpectTextDecimal(step->Name, "build " + std::to_string(step->id));
        if (step->LimitTip != 0) ExpectText(step->LimitTip, "build tip");
    }
    for (const auto* offer : ConfigData::game_festivalshop->GetAll()) {
        ExpectTextDecimal(offer->TitleLanguageId, "festival title");
        ExpectTextDecimal(offer->ShopLanguageId, "festival desc");
    }
}

TEST_F(ConfigDataIntegrityTest, ShopRowsBelongToTheFixedFamiliesAndFeaturesSellExistingRows) {
    struct Family {
        int first, last;
        bool allPresent;
    };
    const std::vector<Family> families = {{1001, 1001, true},   {2001, 2001, true},   {2002, 2999, false},
                                          {3001, 3005, true},   {4001, 4005, false},  {5001, 5007, true},
                                          {6002, 6002, true},   {8001, 8002, true},   {10001, 10003, true},
                                          {11001, 11003, true}, {12001, 12001, true}, {13001, 13003, true},
                                          {14001, 14003, true}, {15001, 15007, true}, {16001, 16002, true}};
    for (const int id : shops) {
        const bool inFamily = std::any_of(families.begin(), families.end(),
                                          [&](const Family& f) { return id >= f.first && id <= f.last; });
        EXPECT_TRUE(inFamily) << "shop " << id;
    }
    for (const auto& f : families) {
        if (f.allPresent) {
            for (int id = f.first; id <= f.last; ++id) EXPECT_TRUE(shops.count(id)) << "shop " << id;
        }
    }
    for (const int id : {2002, 4001, 4002, 4003}) EXPECT_TRUE(shops.count(id)) << "shop " << id;

    std::set<std::string> products;
    for (const auto* shop : ConfigData::game_shop->GetAll()) {
        const std::string where = "shop " + std::to_string(shop->id);
        EXPECT_TRUE(shop->PayType == 1 || shop->PayType == 2 || shop->PayType == 9000 ||
                    shop->PayType == 9001)
            << where;
        if (shop->PayType >= 9000) {
            EXPECT_TRUE(products.insert(shop->IAPId).second) << where << " " << shop->IAPId;
        }
        // only a held subscription switches advertisements off, so every no-ads row must be one
        if (shop->id >= 4001 && shop->id <= 4005) {
            EXPECT_EQ(shop->PayType, 9001) << where;
        }
        if (shop->PayType == 9001) {
            EXPECT_GT(std::stoll(shop->LifeTime), 0) << where;
        }
        EXPECT_FALSE(shop->ShopType.empty()) << where;
        const bool feature = (shop->id >= 10001 && shop->id <= 10003) ||
                             (shop->id >= 14001 && shop->id <= 14003) ||
                             (shop->id >= 15001 && shop->id <= 15007);
        if (feature) {
            EXPECT_EQ(shop->IsNotUseReawrd, 1) << where;
        }
        if (shop->id >= 13001 && shop->id <= 13003) {
            ASSERT_FALSE(shop->LimitedInfo.empty()) << where;
            EXPECT_GT(shop->LimitedInfo[0], 0) << where;
        }
    }

    const std::set<int> large = {3001, 3003, 3004, 3005, 3002, 2001, 2002, 13001, 13003, 5003, 5007, 10002};
    for (const auto* pack : ConfigData::game_giftpack->GetAll()) {
        EXPECT_TRUE(large.count(pack->GoodsId) || pack->GoodsId == 4001 || pack->GoodsId == 15001)
            << pack->id;
        EXPECT_TRUE(pack->ShopType >= 1 && pack->ShopType <= 6) << pack->id;
    }
    for (int type = 1; type <= 6; ++type) {
        const auto strip = ConfigData::game_giftpack->FindGiftPackByType(static_cast<UIGiftPackType>(type));
        EXPECT_FALSE(strip.empty()) << type;
        EXPECT_LE(strip.size(), type == 4 || type == 6 ? 2u : 3u) << type;
    }
    std::set<std::pair<int, int>> passProducts;
    for (const auto* row : ConfigData::game_passshop->GetAll()) {
        EXPECT_TRUE(row->ShopId >= 10001 && row->ShopId <= 10003) << row->id;
        EXPECT_TRUE(passProducts.insert({row->Theme, row->ShopId}).second) << row->id;
    }
    EXPECT_EQ(passProducts.size(), 6u);
    for (const auto* step : ConfigData::game_unlimitsupply->GetAll()) {
        EXPECT_TRUE(step->ShopId == 0 || (step->ShopId >= 14001 && step->ShopId <= 14003)) << step->id;
    }
    bool festivalEntry = false;
    for (const auto* offer : ConfigData::game_festivalshop->GetAll()) {
        EXPECT_TRUE(offer->ShopId == 0 || (offer->ShopId >= 15001 && offer->ShopId <= 15007)) << offer->id;
        festivalEntry |= offer->ShopId == 15001;
        if (!offer->RewardInfo.empty()) {
            ASSERT_EQ(offer->RewardInfo.size(), 2u) << offer->id;
            ExpectItem(offer->RewardInfo[0], "festival skin");
            EXPECT_EQ(ConfigData::game_itemprop->GetById(offer->RewardInfo[0])->type, 2);
            EXPECT_NE(ConfigData::game_build->Find({{"group", offer->RewardInfo[1]}}), nullptr) << offer->id;
        }
    }
    EXPECT_TRUE(festivalEntry);
    const std::set<std::string> pages = {
        "UICollectionPersonalGiftPackPage", "UIGiftWinningStreakChargePage", "UIShopPage",
        "UIGiftUnlimitSupplyPage",          "UICollectionRaceGiftPackPage1", "UIGiftPackStarterPage",
        "UIGiftSweetKitchenPage1",          "UIGiftRechargeRebatePage",      "UIGiftPackUpgradePage"};
    for (const auto* box : ConfigData::game_randomgiftbox->GetAll())
        EXPECT_TRUE(pages.count(box->UIPageName)) << box->id;
}

TEST_F(ConfigDataIntegrityTest, LevelsReferToTheirItemsAndPalettes) {
    const auto itemIds = Ids(ConfigData::game_level_item);
    auto checkLevel = [&](const Game_LevelCfg& level, const std::string& where) {
        EXPECT_EQ(level.template_path.rfind("Levels/Level_", 0), 0u) << where;
        EXPECT_EQ(level.info_angle.size(), 3u) << where;
        EXPECT_EQ(level.box_weights.size(), 4u) << where;
        EXPECT_GE(level.difficult, 1) << where;
        const int palette = static_cast<int>(level.match_colors.size());
        ASSERT_GT(palette, 0) << where;
        for (const int box : level.match_indexs) EXPECT_TRUE(box >= 1 && box <= palette) << where;
        int nails = 0;
        for (const int id : level.nail_ids) {
            ASSERT_TRUE(itemIds.count(id)) << where << ": item " << id;
            const auto* item = ConfigData::game_level_item->GetById(id);
            nails += item->num;
            EXPECT_EQ(static_cast<int>(item->colorIndexs.size()), item->num) << where << " item " << id;
            for (const int c : item->colorIndexs)
                EXPECT_TRUE(c >= 1 && c <= palette) << where << " item " << id;
            ASSERT_FALSE(item->previousIds.empty()) << where << " item " << id;
            if (item->previousIds[0] != -1) {
                for (const int p : item->previousIds)
                    EXPECT_TRUE(itemIds.count(p)) << where << " item " << id;
            }
        }
        EXPECT_EQ(nails, 3 * static_cast<int>(level.match_indexs.size())) << where << ": three nails per box";
    };
    for (const auto* level : ConfigData::game_level->GetAll())
        checkLevel(*level, "level " + std::to_string(level->id));
    for (const auto* level : ConfigData::game_buildlevel->GetAll()) {
        checkLevel(*level, "build level " + std::to_string(level->id));
        EXPECT_EQ(level->id, level->group);
        EXPECT_NE(ConfigData::game_build->GetConfigByStep({level->group, 0}, BuildType::Normal), nullptr);
    }
    for (const auto* level : ConfigData::game_easterlevel->GetAll())
        checkLevel(*level, "easter level " + std::to_string(level->id));

    // the first tutorial step points at item f0001_1 of level 1
    const auto* first = ConfigData::game_level->GetById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->template_path, "Levels/Level_1");
    bool found = false;
    for (const int id : first->nail_ids) found |= ConfigData::game_level_item->GetById(id)->name == "f0001_1";
    EXPECT_TRUE(found);
}

TEST_F(ConfigDataIntegrityTest, HomesListEveryStepInOrderAndKeepTheirGroupRanges) {
    std::map<int, std::vector<const Game_BuildCfg*>> groups;
    for (const auto* step : ConfigData::game_build->GetAllNoSort()) groups[step->group].push_back(step);
    for (const auto& [group, steps] : groups) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i]->buildId, static_cast<int>(i)) << "group " << group;
            EXPECT_EQ(steps[i]->buildType, group >= 10000 ? 1 : 0) << "group " << group;
        }
        EXPECT_TRUE(steps.back()->IsHasReward()) << "group " << group;
    }
    EXPECT_TRUE(groups.count(1));
    EXPECT_TRUE(groups.count(10009));  // the Easter home
}

TEST_F(ConfigDataIntegrityTest, EventTablesHoldTheRowsAndCountsTheirFeaturesNeed) {
    auto expectIds = [](const std::set<int>& ids, int first, int last, const char* table) {
        std::set<int> want;
        for (int id = first; id <= last; ++id) want.insert(id);
        EXPECT_EQ(ids, want) << table;
    };
    expectIds(Ids(ConfigData::game_dailysign), 1, 7, "daily sign");
    expectIds(Ids(ConfigData::game_racerule), 1, 4, "race rule");
    expectIds(Ids(ConfigData::game_racereward), 1, 3, "race reward");
    expectIds(Ids(ConfigData::game_collectionracereward), 1, 5, "collection race reward");
    expectIds(Ids(ConfigData::game_weeklytaskreward), 1, 3, "weekly task reward");
    expectIds(Ids(ConfigData::game_unlimitsupply), 1, 30, "unlimited supply");
    expectIds(Ids(ConfigData::game_easterlevel), 1, 20, "easter level");
    expectIds(Ids(ConfigData::game_collectionpersonal), 1, 2, "collection");
    expectIds(Ids(ConfigData::game_collectionrace), 1, 2, "collection race");
    expectIds(Ids(ConfigData::game_sweetkitchenround), 1, 2, "sweet kitchen round");
    EXPECT_EQ(ConfigData::game_easterlevelreward->GetAll().size(), 20u);
    EXPECT_EQ(ConfigData::game_easterprogress->GetAll().size(), 3u);
    EXPECT_EQ(ConfigData::game_sweetkitchen->GetAll().size(), 3u);
    for (const int box : {1, 2, 3, 5}) EXPECT_TRUE(boxes.count(box)) << "box " << box;
    EXPECT_NE(ConfigData::game_easterexchang->GetById(1), nullptr);
    EXPECT_NE(ConfigData::game_easterexchang->GetById(2), nullptr);

    // both wheels, in both tables, have 8 prizes; row 1 is the first spin's prize
    auto perWheel = [](const auto& prizes) {
        std::map<int, int> counts;
        for (const auto& prize : prizes) counts[prize.Type] += 1;
        return counts;
    };
    EXPECT_EQ(perWheel(ConfigData::game_turntable->game_turntable), (std::map<int, int>{{0, 8}, {1, 8}}));
    EXPECT_EQ(perWheel(ConfigData::game_turntablebox->game_turntablebox),
              (std::map<int, int>{{0, 8}, {1, 8}}));
    EXPECT_NE(ConfigData::game_turntable->GetById(1), nullptr);

    // pass themes 1 and 2: levels 0..max, level 0 costs nothing
    for (const int theme : {1, 2}) {
        const int max = ConfigData::game_pass->GetMaxLevelByTheme(theme);
        ASSERT_GT(max, 0) << theme;
        for (int level = 0; level <= max; ++level) {
            const auto* row = ConfigData::game_pass->GetCfgByThemIdAndLevel(theme, level);
            ASSERT_NE(row, nullptr) << theme << "/" << level;
            if (level == 0) {
                EXPECT_EQ(row->Rate, 0);
            } else
                EXPECT_GT(row->Rate, 0);
        }
    }

    std::set<int> taskGroups;
    for (const auto* task : ConfigData::game_weeklytasknew->GetAll()) taskGroups.insert(task->Group);
    EXPECT_GE(taskGroups.size(), 2u);
    EXPECT_NE(ConfigData::game_weeklytask->Find({{"Group", 1}}), nullptr);
    int progress = 0;
    for (const auto* stage : ConfigData::game_weeklytaskreward->GetAll()) {
        EXPECT_GT(stage->Progress, progress);
        progress = stage->Progress;
    }
    EXPECT_LE(progress, 100);

    int rates = 0;
    for (const auto* area : ConfigData::game_ranking->GetAll()) rates += area->rate;
    EXPECT_EQ(rates, 10000);
    rates = 0;
    for (const auto* rule : ConfigData::game_collectionracerule->GetAll()) rates += rule->Rate;
    EXPECT_EQ(rates, 100);
    EXPECT_GT(ConfigData::game_collectionracerule->GetById(1)->Duration, 0);

    for (const auto* collection : ConfigData::game_collectionpersonal->GetAll()) {
        ASSERT_EQ(collection->Targets.size(), 3u);
        EXPECT_TRUE(std::is_sorted(collection->Targets.begin(), collection->Targets.end()));
        ASSERT_EQ(collection->BoxIds.size(), 3u);
        for (const int box : collection->BoxIds) EXPECT_TRUE(boxes.count(box));
        // "#part0#part1|id,count|...": one part per box after the first
        std::vector<std::string> parts;
        std::string part;
        for (const char c : collection->Rewards + "#") {
            if (c == '#') {
                parts.push_back(part);
                part.clear();
            } else {
                part.push_back(c);
            }
        }
        ASSERT_EQ(parts.size(), 4u) << collection->Rewards;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            std::size_t at = parts[i].find('|');
            while (at != std::string::npos) {
                ExpectItem(std::stoi(parts[i].substr(at + 1)), "collection reward");
                at = parts[i].find('|', at + 1);
            }
        }
    }

    std::map<int, int> rebateRounds;
    for (const auto* box : ConfigData::game_rechargerebate->GetAll()) rebateRounds[box->Round] += 1;
    for (const auto& [round, count] : rebateRounds) EXPECT_GE(count, 3) << "round " << round;

    int last = -1;
    for (const auto* row : ConfigData::game_easterstreakreward->GetAll()) {
        EXPECT_GT(row->StreakPassCnt, last);
        last = row->StreakPassCnt;
        ASSERT_FALSE(row->RewardAmount.empty());
    }
}

TEST_F(ConfigDataIntegrityTest, ConstantRowHoldsTheStartingTuning) {
    const auto* row = ConfigData::game_const->GetById(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->spareSlot_info, (std::vector<int>{4, 6}));
    EXPECT_EQ(row->rotate_info, (std::vector<float>{5, 1, 2}));
    EXPECT_EQ(row->scale_info, (std::vector<float>{0.2f, 0.1f}));
    EXPECT_EQ(row->hingeJoint_info, (std::vector<float>{2.5f}));
    ASSERT_EQ(row->pass_last_info.size(), 3u);
    ExpectItem(row->pass_last_info[0], "pass bank");
    EXPECT_GT(row->pass_last_info[1], 0);
    ASSERT_GE(row->unlimitsupple_box_awrd.size(), 4u);
    ExpectFlatRewards({row->unlimitsupple_box_awrd.begin() + 2, row->unlimitsupple_box_awrd.end()},
                      "supply box");
    ExpectFlatRewards(row->streak_activity_awrd, "streak box");
    ExpectFlatRewards(row->easter_login_awrd, "easter login");
    EXPECT_EQ(row->banner_info.size(), 2u);
}

}  // namespace
