#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/save/data_save_manager.h"
#include "data/save/sample_records.h"
#include "data/save/save_records.h"
#include "engine/testing/app_fixture.h"

namespace {

enum class Colour { Red = 1, Blue = 7 };

struct Inner {
    int a = 0;
    std::vector<int> none;
};
ENG_JSON_FIELDS(Inner, a, none)

struct Awkward {
    std::string quoted = "say \"hi\" \\ back";
    std::string controls = std::string("tab\tline\nbell\x07 nul") + std::string(1, '\0') + "\x1f";
    std::string chinese = "晴天 ☀";
    std::string broken =
        "ab\xff\xfe"
        "cd";
    std::string empty;
    float tenth = 0.1f;
    float huge = 1e20f;
    float negativeZero = -0.0f;
    float notANumber = std::nanf("");
    double precise = 1.0 / 3.0;
    std::int64_t low = std::numeric_limits<std::int64_t>::min();
    std::uint64_t high = std::numeric_limits<std::uint64_t>::max();
    std::map<int, std::string> byNumber{{-3, "x"}, {12, "y"}};
    std::map<Colour, int> byColour{{Colour::Blue, 2}};
    std::map<std::string, Inner> nested{{"k\"ey", {5, {}}}, {"", {}}};
    std::vector<Inner> rows{{1, {2, 3}}, {}};
    std::vector<bool> flags{true, false};
    std::vector<std::vector<int>> grid{{}, {1}};
    std::optional<int> nothing;
    std::optional<std::string> something = "there";
    eng::DateTime when = *eng::DateTime::FromFields(2026, 12, 27, 9, 5, 1);
    eng::json::Json kept = eng::json::Json::parse(R"({"z": [1, {"y": null}], "a": "b"})");
    Colour colour = Colour::Red;
    std::map<std::string, int> emptyMap;

    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "Extra", std::vector<Inner>{{9, {8}}});
        eng::json::WriteMember(out, "Flag", true);
    }
};
ENG_JSON_FIELDS(Awkward, quoted, controls, chinese, broken, empty, tenth, huge, negativeZero, notANumber,
                precise, low, high, byNumber, byColour, nested, rows, flags, grid, nothing, something, when,
                kept, colour, emptyMap)

// A hook that writes over one of the fields.
struct Overridden {
    int level = 1;
    int other = 2;
    void JsonWriteExtra(eng::json::OrderedJson& out) const { eng::json::WriteMember(out, "level", 99); }
};
ENG_JSON_FIELDS(Overridden, level, other)

struct Holder {
    std::vector<Overridden> items{{}, {}};
};
ENG_JSON_FIELDS(Holder, items)

TEST(StoredText, AwkwardValuesComeOutAsTheJsonTreeWritesThem) {
    EXPECT_EQ(eng::json::ToText(Awkward{}), eng::json::Dump(eng::json::ToJson(Awkward{})));
    EXPECT_EQ(eng::json::ToText(Inner{}), eng::json::Dump(eng::json::ToJson(Inner{})));
}

TEST(StoredText, HookMembersThatReplaceAFieldStayInItsPlace) {
    EXPECT_EQ(eng::json::ToText(Overridden{}), eng::json::Dump(eng::json::ToJson(Overridden{})));
    EXPECT_EQ(eng::json::ToText(Holder{}), eng::json::Dump(eng::json::ToJson(Holder{})));
}

class StoredTextOfRecords : public eng::testing::AppFixture {};

template <class T>
void ExpectAsTheTree(DataSaveManager& manager) {
    EXPECT_EQ(manager.GetData<T>()->ToJsonText(), eng::json::Dump(eng::json::ToJson(*manager.GetData<T>())))
        << T::kTypeName;
}

template <class... T>
void ExpectEveryRecordAsTheTree(DataSaveManager& manager) {
    (ExpectAsTheTree<T>(manager), ...);
}

TEST_F(StoredTextOfRecords, FullRecordsComeOutAsTheJsonTreeWritesThem) {
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    FillSampleRecords(manager);
    manager.GetData<PassData>()->BankProgress();
    manager.GetData<PlayerSaveData>()->AutoSave();
    ExpectEveryRecordAsTheTree<PlayerSaveData, DailySiginSaveData, ShopSaveData, BuildHomeData,
                                  TurntableSaveData, GetCoinCdData, ActivitySaveData, PiggyBankData,
                                  LevelSaveData, DailyRewardData, PassData, WeeklyTaskSaveData, RaceSaveData,
                                  LevelRoundSaveNewData, WinningStreakSaveData, CollectionPersonalSaveData,
                                  CollectionRaceSaveData, UnlimitSupplySaveData, RechargeRebateSaveData,
                                  SweetKitchenSaveData, ChristmasData, StreakActivitySaveData, EasterActData>(
        manager);
    EXPECT_EQ(manager.allDatas().size(), DataSaveManager::dataNames.size());  // the list above is complete
}

}  // namespace
