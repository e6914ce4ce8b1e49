#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/json/json.h"

// A base in the global namespace with rows in a namespace of their own, as the tables have.
struct ConfigBase {
    int id = 0;
};
ENG_JSON_FIELDS(ConfigBase, id)

namespace game_rows {

struct ShopRow : ConfigBase {
    std::vector<int> ShopType;
    float Price = 0;
};
ENG_JSON_FIELDS_DERIVED(ShopRow, ConfigBase, ShopType, Price)

// Fields declared inside the class, where they may be private.
class Sealed {
public:
    int Count() const { return count_; }
    const std::string& Label() const { return label_; }

private:
    int count_ = 4;
    std::string label_ = "box";
    ENG_JSON_MEMBER_FIELDS(Sealed, count_, label_)
};

class SealedChild : public Sealed {
public:
    bool open = true;
    ENG_JSON_MEMBER_FIELDS_DERIVED(SealedChild, Sealed, open)
};

struct Reward {
    int itemId = 0;
    int count = 0;
};
ENG_JSON_FIELDS(Reward, itemId, count)

struct RowBase {
    int id = 0;
};
ENG_JSON_FIELDS(RowBase, id)

struct LevelRow : RowBase {
    std::string name;
    std::vector<int> nail_ids;
    std::vector<float> info_angle;
    float rotate_strength = 0;
};
ENG_JSON_FIELDS_DERIVED(LevelRow, RowBase, name, nail_ids, info_angle, rotate_strength)

struct EasterLevelRow : LevelRow {
    std::string levelIconName;
};
ENG_JSON_FIELDS_DERIVED(EasterLevelRow, LevelRow, levelIconName)

}  // namespace game_rows

struct Progress {
    int level = 0;
    bool isFinish = false;
};
ENG_JSON_FIELDS(Progress, level, isFinish)

// Constructor values differ from zero so the two modes can be told apart.
struct SaveRecord {
    int level = 1;
    bool openMusic = true;
    std::string uid = "guest";
    std::vector<int> skinUnlockList{1};
    std::map<int, int> orderList{{5, 1}};
    std::map<std::string, Progress> progressDic{{"1_0", {3, true}}};
    Progress current{2, true};
    std::int64_t lastTimeStamp = 42;
    float payAmount = 1.5f;
    eng::DateTime startTime = eng::DateTime::Min();
};
ENG_JSON_FIELDS(SaveRecord, level, openMusic, uid, skinUnlockList, orderList, progressDic, current,
                lastTimeStamp, payAmount, startTime)

struct Wide {
    std::int64_t big = 0;
    std::uint64_t ubig = 0;
    float f = 0;
    double d = 0;
    std::map<std::int64_t, std::int64_t> byStamp;
};
ENG_JSON_FIELDS(Wide, big, ubig, f, d, byStamp)

namespace {

using eng::DateTime;
using eng::json::Mode;

TEST(JsonRead, MissingMembersKeepConstructorValuesInRecordModeAndZeroInConfigMode) {
    struct Case {
        const char* text;
        Mode mode;
        SaveRecord expected;
    };
    SaveRecord zero;
    zero.level = 0;
    zero.openMusic = false;
    zero.uid.clear();
    zero.skinUnlockList.clear();
    zero.orderList.clear();
    zero.progressDic.clear();
    zero.current = {};
    zero.lastTimeStamp = 0;
    zero.payAmount = 0;
    SaveRecord uidOnly;
    uidOnly.uid = "abc";
    SaveRecord nullText;
    nullText.uid.clear();
    SaveRecord zeroButUid = zero;
    zeroButUid.uid = "abc";
    const std::vector<Case> cases = {
        {"{}", Mode::Record, SaveRecord{}},
        {R"({"unknown": [1, {"x": 2}], "other": null})", Mode::Record, SaveRecord{}},
        {R"({"uid": "abc"})", Mode::Record, uidOnly},
        // null text reads as empty; null record, array or map keeps its value
        {R"({"uid": null, "skinUnlockList": null, "orderList": null, "current": null, "startTime": null})",
         Mode::Record, nullText},
        {"{}", Mode::ConfigRow, zero},
        {R"({"uid": "abc", "unknown": 3})", Mode::ConfigRow, zeroButUid},
        {R"({"uid": null, "skinUnlockList": null, "orderList": null, "current": null, "level": null,
             "openMusic": null, "lastTimeStamp": null, "payAmount": null, "startTime": null})",
         Mode::ConfigRow, zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SaveRecord r;
        const auto status = eng::json::FromText(c.text, r, c.mode);
        ASSERT_TRUE(status) << status.error;
        EXPECT_EQ(r.level, c.expected.level);
        EXPECT_EQ(r.openMusic, c.expected.openMusic);
        EXPECT_EQ(r.uid, c.expected.uid);
        EXPECT_EQ(r.skinUnlockList, c.expected.skinUnlockList);
        EXPECT_EQ(r.orderList, c.expected.orderList);
        EXPECT_EQ(r.progressDic.size(), c.expected.progressDic.size());
        EXPECT_EQ(r.current.level, c.expected.current.level);
        EXPECT_EQ(r.current.isFinish, c.expected.current.isFinish);
        EXPECT_EQ(r.lastTimeStamp, c.expected.lastTimeStamp);
        EXPECT_EQ(r.payAmount, c.expected.payAmount);
        EXPECT_EQ(r.startTime, c.expected.startTime);
    }
}

TEST(JsonRead, NestedRecordKeepsItsOwnValuesForMissingMembers) {
    SaveRecord r;
    ASSERT_TRUE(eng::json::FromText(R"({"current": {"isFinish": false}})", r));
    EXPECT_EQ(r.current.level, 2);  // the member's own value stays
    EXPECT_FALSE(r.current.isFinish);
}

TEST(JsonRead, WrongKindsAreRejectedWithTheFieldPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    const std::vector<Case> cases = {
        {R"({"level": 1.5})", "level"},
        {R"({"level": 2.0})", "level"},
        {R"({"level": true})", "level"},
        {R"({"level": "3"})", "level"},
        {R"({"level": 2147483648})", "level"},
        {R"({"level": -2147483649})", "level"},
        {R"({"openMusic": 1})", "openMusic"},
        {R"({"uid": 12})", "uid"},
        {R"({"skinUnlockList": [1, 2.5]})", "skinUnlockList[1]"},
        {R"({"skinUnlockList": {"a": 1}})", "skinUnlockList"},
        {R"({"orderList": {"12": 1, "x": 2}})", "orderList[\"x\"]"},
        {R"({"orderList": {"12": "1"}})", "orderList[\"12\"]"},
        {R"({"orderList": {"99999999999": 1}})", "orderList[\"99999999999\"]"},
        {R"({"progressDic": {"1_0": {"level": false}}})", "progressDic[\"1_0\"].level"},
        {R"({"current": [1]})", "current"},
        {R"({"lastTimeStamp": 1e3})", "lastTimeStamp"},
        {R"({"payAmount": "1.5"})", "payAmount"},
        {R"({"payAmount": false})", "payAmount"},
        {R"({"payAmount": 1e300})", "payAmount"},
        {R"({"startTime": "yesterday"})", "startTime"},
        {R"({"startTime": 0})", "startTime"},
        {"[]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (Mode mode : {Mode::Record, Mode::ConfigRow}) {
            eng::json::Json j;
            ASSERT_TRUE(eng::json::Parse(c.text, j));
            SaveRecord r;
            try {
                eng::json::Read(j, r, mode);
                ADD_FAILURE() << "accepted";
            } catch (const eng::json::TypeError& e) {
                EXPECT_EQ(e.Path(), c.path) << e.what();
            }
            const auto status = eng::json::FromText(c.text, r, mode);
            EXPECT_FALSE(status);
            EXPECT_NE(status.error.find(c.path), std::string::npos) << status.error;
        }
    }
}

TEST(JsonRead, NullIsNoNumberOrBoolInARecord) {
    for (const char* text : {R"({"level": null})", R"({"openMusic": null})", R"({"payAmount": null})"}) {
        SaveRecord r;
        EXPECT_FALSE(eng::json::FromText(text, r, Mode::Record)) << text;
    }
}

TEST(JsonRead, TableErrorsNameTheRowAndField) {
    eng::json::Json file;
    ASSERT_TRUE(eng::json::Parse(
        R"({"game_level": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4, "nail_ids": [1, "2"]}]})", file));
    std::vector<game_rows::LevelRow> rows;
    const auto status = eng::json::FromJson(file["game_level"], rows, Mode::ConfigRow, "game_level");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error.rfind("game_level[3].nail_ids[1]: ", 0), 0u) << status.error;
}

TEST(JsonRead, NumbersKeepTheirRange) {
    Wide w;
    ASSERT_TRUE(eng::json::FromText(
        R"({"big": -9223372036854775808, "ubig": 18446744073709551615, "f": 3, "d": 9007199254740993,
            "byStamp": {"9223372036854775807": 9223372036854775807}})",
        w));
    EXPECT_EQ(w.big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(w.ubig, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(w.f, 3.0f);  // an integer is a fine float
    EXPECT_EQ(w.byStamp.at(std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max());

    Wide back;
    ASSERT_TRUE(eng::json::FromText(eng::json::ToText(w), back));
    EXPECT_EQ(back.big, w.big);
    EXPECT_EQ(back.ubig, w.ubig);
    EXPECT_EQ(back.byStamp, w.byStamp);

    EXPECT_FALSE(eng::json::FromText(R"({"ubig": -1})", back));
}

}  // namespace

namespace {

TEST(JsonWrite, FieldsComeOutInDeclarationOrderWithFourSpaceIndent) {
    SaveRecord r;
    r.orderList = {{12, 3}, {7, 1}};
    r.startTime = *DateTime::FromFields(2024, 2, 29, 13, 5, 9);
    const std::string text = eng::json::ToText(r);
    EXPECT_EQ(text.rfind("{\n    \"level\": 1,\n    \"openMusic\": true,\n    \"uid\": \"guest\",", 0), 0u)
        << text;
    EXPECT_NE(text.find("\"orderList\": {\n        \"7\": 1,\n        \"12\": 3\n    }"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\"payAmount\": 1.5"), std::string::npos);
    EXPECT_NE(text.find("\"startTime\": \"2024-02-29T13:05:09\""), std::string::npos);
    EXPECT_LT(text.find("\"lastTimeStamp\""), text.find("\"payAmount\""));
}

TEST(JsonWrite, RecordsRoundTrip) {
    SaveRecord r;
    r.level = 88;
    r.openMusic = false;
    r.uid = "玩家\"1\"";
    r.skinUnlockList = {1, 3, 4};
    r.orderList = {{1001, 2}, {-5, 1}};
    r.progressDic = {{"2_10", {10, false}}, {"1_3", {3, true}}};
    r.current = {0, false};
    r.lastTimeStamp = 1'700'000'000'123;
    r.payAmount = 0.1f;
    r.startTime = DateTime::Max();

    SaveRecord back;
    back.skinUnlockList = {9, 9, 9, 9};
    back.orderList = {{77, 77}};
    const auto status = eng::json::FromText(eng::json::ToText(r), back);
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(back.level, 88);
    EXPECT_FALSE(back.openMusic);
    EXPECT_EQ(back.uid, r.uid);
    EXPECT_EQ(back.skinUnlockList, r.skinUnlockList);
    EXPECT_EQ(back.orderList, r.orderList);  // replaced, not merged
    ASSERT_EQ(back.progressDic.size(), 2u);
    EXPECT_EQ(back.progressDic.at("2_10").level, 10);
    EXPECT_TRUE(back.progressDic.at("1_3").isFinish);
    EXPECT_EQ(back.current.level, 0);
    EXPECT_EQ(back.lastTimeStamp, r.lastTimeStamp);
    EXPECT_EQ(back.payAmount, 0.1f);
    EXPECT_EQ(back.startTime, DateTime::Max());
    EXPECT_NE(eng::json::ToText(r).find("\"payAmount\": 0.1,"), std::string::npos);
}


// JSON has no NaN or infinity: a record holding one must still read back, or the whole save is refused.
TEST(JsonWrite, ExtremeFiniteNumbersReadBackAsWritten) {
    // the shortest text of the largest float reads, as a double, a hair above it
    struct Case {
        float f;
        double d;
    };
    const std::vector<Case> cases = {
        {std::numeric_limits<float>::max(), std::numeric_limits<double>::max()},
        {std::numeric_limits<float>::lowest(), std::numeric_limits<double>::lowest()},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<double>::denorm_min()},
        {std::numeric_limits<float>::min(), std::numeric_limits<double>::min()},
    };
    for (const auto& c : cases) {
        Wide w;
        w.f = c.f;
        w.d = c.d;
        const std::string text = eng::json::ToText(w);
        Wide back;
        const auto status = eng::json::FromText(text, back);
        ASSERT_TRUE(status) << status.error << "\n" << text;
        EXPECT_EQ(back.f, c.f);
        EXPECT_EQ(back.d, c.d);
    }
}

TEST(JsonRead, FloatsBeyondTheFloatRangeAreRefused) {
    Wide back;
    EXPECT_FALSE(eng::json::FromText(R"({"f": 3.5e38})", back));
    EXPECT_FALSE(eng::json::FromText(R"({"f": -1e39})", back));
}

TEST(JsonWrite, NonFiniteNumbersReadBackAsWritten) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float f;
        double d;
        const char* text;
    };
    const std::vector<Case> cases = {
        {nan, static_cast<double>(nan), "\"NaN\""},
        {inf, static_cast<double>(inf), "\"Infinity\""},
        {-inf, -static_cast<double>(inf), "\"-Infinity\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Wide w;
        w.f = c.f;
        w.d = c.d;
        const std::string text = eng::json::ToText(w);
        EXPECT_NE(text.find(std::string("\"f\": ") + c.text), std::string::npos) << text;
        Wide back;
        const auto status = eng::json::FromText(text, back);
        ASSERT_TRUE(status) << status.error;
        if (std::isnan(c.f)) {
            EXPECT_TRUE(std::isnan(back.f));
            EXPECT_TRUE(std::isnan(back.d));
        } else {
            EXPECT_EQ(back.f, c.f);
            EXPECT_EQ(back.d, c.d);
        }
    }
    // only those three texts stand for numbers
    for (const char* text : {R"({"f": "nan"})", R"({"f": "Inf"})", R"({"d": "1"})"}) {
        Wide w;
        EXPECT_FALSE(eng::json::FromText(text, w)) << text;
    }
}
TEST(JsonFields, BaseFieldsComeFirstAndChainThroughTwoLevels) {
    using game_rows::EasterLevelRow;
    const std::vector<std::string_view> expected = {
        "id", "name", "nail_ids", "info_angle", "rotate_strength", "levelIconName"};
    EXPECT_EQ(eng::json::FieldNames<EasterLevelRow>(), expected);

    EasterLevelRow row;
    ASSERT_TRUE(eng::json::FromText(
        R"({"levelIconName": "egg", "id": 20, "nail_ids": [4, 5], "rotate_strength": 2, "bp": "note"})", row,
        Mode::ConfigRow));
    EXPECT_EQ(row.id, 20);
    EXPECT_EQ(row.levelIconName, "egg");
    EXPECT_EQ(
        eng::json::ToText(row, -1),
        R"({"id":20,"name":"","nail_ids":[4,5],"info_angle":[],"rotate_strength":2.0,"levelIconName":"egg"})");
}

TEST(JsonFields, BasesChainAcrossNamespacesAndFromInsideTheClass) {
    game_rows::ShopRow shop;
    ASSERT_TRUE(
        eng::json::FromText(R"({"id": 3001, "ShopType": [1], "Price": 4.99})", shop, Mode::ConfigRow));
    EXPECT_EQ(shop.id, 3001);
    EXPECT_EQ(eng::json::GetInt(shop, "id"), 3001);
    EXPECT_EQ(shop.ShopType, std::vector<int>{1});

    game_rows::SealedChild sealed;
    EXPECT_EQ(eng::json::ToText(sealed, -1), R"({"count_":4,"label_":"box","open":true})");
    ASSERT_TRUE(eng::json::FromText(R"({"count_": 9, "open": false})", sealed));
    EXPECT_EQ(sealed.Count(), 9);
    EXPECT_EQ(sealed.Label(), "box");
    EXPECT_FALSE(sealed.open);

    const auto values = eng::json::FieldValues(sealed);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1].first, "label_");
    EXPECT_EQ(values[1].second, "box");
}

TEST(JsonFields, TypedLookupByNameAnswersOnlyForThatKind) {
    game_rows::LevelRow row;
    row.id = 12;
    row.name = "12";
    row.nail_ids = {3, 4};
    row.rotate_strength = 12;
    EXPECT_EQ(eng::json::GetInt(row, "id"), 12);
    EXPECT_EQ(eng::json::GetInt(row, "rotate_strength"), std::nullopt);  // a float is never an int
    EXPECT_EQ(eng::json::GetInt(row, "name"), std::nullopt);
    EXPECT_EQ(eng::json::GetInt(row, "Id"), std::nullopt);  // names are case-sensitive
    EXPECT_EQ(eng::json::GetFloat(row, "rotate_strength"), 12.0f);
    ASSERT_NE(eng::json::GetString(row, "name"), nullptr);
    EXPECT_EQ(*eng::json::GetString(row, "name"), "12");
    ASSERT_NE(eng::json::GetIntArray(row, "nail_ids"), nullptr);
    EXPECT_EQ(eng::json::GetIntArray(row, "nail_ids"), &row.nail_ids);
    EXPECT_EQ(eng::json::GetIntArray(row, "info_angle"), nullptr);

    EXPECT_EQ(eng::json::GetField(row, "id"), eng::json::FieldValue(std::int32_t{12}));
    EXPECT_EQ(eng::json::GetField(row, "rotate_strength"), eng::json::FieldValue(12.0f));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(eng::json::GetField(row, "missing")));
}

}  // namespace

// A record that writes computed properties and reads one of them back by hand.
struct WithProperties {
    std::map<std::string, int> bank{{"1", 5}};
    int theme = 1;

    int ID() const { return 0; }
    int BankProgress() const {
        return bank.count(std::to_string(theme)) ? bank.at(std::to_string(theme)) : 0;
    }
    void SetBankProgress(int v) { bank[std::to_string(theme)] = v; }

    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "ID", ID());
        eng::json::WriteMember(out, "BankProgress", BankProgress());
    }
    void JsonReadExtra(const eng::json::Json& in, eng::json::Mode mode) {
        // read after theme and bank, so it lands on the right entry
        int progress = 0;
        if (eng::json::ReadMember(in, "BankProgress", progress, mode)) SetBankProgress(progress);
    }
};
ENG_JSON_FIELDS(WithProperties, bank, theme)

// A polymorphic base with no fields of its own whose hook every derived record inherits.
struct RecordBase {
    virtual ~RecordBase() = default;
    bool modify = false;
    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "ID", 0);
        eng::json::WriteMember(out, "IsModify", modify);
    }
};
ENG_JSON_FIELDS(RecordBase)

struct CoinRecord : RecordBase {
    std::int64_t AdTimeStamp = 0;
};
ENG_JSON_FIELDS_DERIVED(CoinRecord, RecordBase, AdTimeStamp)

namespace {

TEST(JsonHooks, ABaseHookServesEveryDerivedRecordAndReadOnlyPropertiesStayUnread) {
    CoinRecord r;
    r.AdTimeStamp = 1735689600;
    r.modify = true;
    EXPECT_EQ(eng::json::ToText(r, -1), R"({"AdTimeStamp":1735689600,"ID":0,"IsModify":true})");
    CoinRecord back;
    ASSERT_TRUE(eng::json::FromText(eng::json::ToText(r), back));
    EXPECT_EQ(back.AdTimeStamp, 1735689600);
    EXPECT_FALSE(back.modify);
}

TEST(JsonHooks, PropertiesAreWrittenAfterFieldsAndReadAfterThem) {
    WithProperties r;
    r.theme = 2;
    r.bank = {{"1", 5}, {"2", 8}};
    EXPECT_EQ(eng::json::ToText(r, -1), R"({"bank":{"1":5,"2":8},"theme":2,"ID":0,"BankProgress":8})");

    WithProperties back;
    ASSERT_TRUE(
        eng::json::FromText(R"({"BankProgress": 9, "theme": 2, "bank": {"1": 5, "2": 8}, "ID": 0})", back));
    EXPECT_EQ(back.bank.at("1"), 5);
    EXPECT_EQ(back.bank.at("2"), 9);

    const auto bad = eng::json::FromText(R"({"BankProgress": "9"})", back);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error.rfind("BankProgress: ", 0), 0u) << bad.error;
}

TEST(JsonParse, BrokenTextIsReportedNotThrown) {
    for (const char* text :
         {"", "{", R"({"level": )", "{\"level\": 1} trailing", "nul", "[1,,2]", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        SaveRecord r;
        const auto status = eng::json::FromText(text, r);
        EXPECT_FALSE(status);
        EXPECT_FALSE(status.error.empty());
        EXPECT_EQ(r.level, 1);
    }
    eng::json::Json j;
    EXPECT_FALSE(eng::json::Parse(std::string(100000, '['), j));
    const std::string deep = "{\"level\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    SaveRecord r;
    EXPECT_FALSE(eng::json::FromText(deep, r));
    const std::string shallow = "{\"level\": " + std::string(200, '[') + std::string(200, ']') + "}";
    const auto status = eng::json::FromText(shallow, r);
    EXPECT_EQ(status.error, "level: expected int32, found array of 1 elements");
    EXPECT_TRUE(eng::json::Parse(R"({"text": "[[[[{{{{\"[[["})", j));
}

TEST(JsonWrite, InvalidUtf8TextIsWrittenWithoutThrowing) {
    SaveRecord r;
    r.uid = "ok\xff\xfe";
    const std::string text = eng::json::ToText(r);
    SaveRecord back;
    EXPECT_TRUE(eng::json::FromText(text, back));
    EXPECT_EQ(back.uid.rfind("ok", 0), 0u);
}

TEST(JsonOrdered, PayloadsKeepInsertionOrder) {
    auto payload = eng::json::OrderedObject();
    payload["zeta"] = 1;
    payload["alpha"] = "b";
    payload["mid"] = eng::json::ToJson(Progress{4, true});
    eng::json::WriteMember(payload, "event", "level_win");
    eng::json::WriteMember(payload, "zeta", std::int64_t{1} << 40);  // replaced in place
    EXPECT_EQ(eng::json::Dump(payload, -1),
              R"({"zeta":1099511627776,"alpha":"b","mid":{"level":4,"isFinish":true},"event":"level_win"})");
}

TEST(DateTime, MinRoundTripsThroughText) {
    SaveRecord r;
    r.startTime = DateTime::Min();
    const std::string text = eng::json::ToText(r);
    EXPECT_NE(text.find("\"startTime\": \"0001-01-01T00:00:00\""), std::string::npos);
    SaveRecord back;
    back.startTime = DateTime::Max();
    ASSERT_TRUE(eng::json::FromText(text, back));
    EXPECT_EQ(back.startTime, DateTime::Min());
    EXPECT_EQ(back.startTime.Year(), 1);
}

TEST(DateTime, ParsesBothSeparatorsAndRejectsImpossibleDates) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t unix;
    };
    const std::vector<Case> cases = {
        {"1970-01-01T00:00:00", true, 0},
        {"1970-01-01 00:00:00", true, 0},
        {"1970-01-01", true, 0},
        {"2000-02-29T23:59:59Z", true, 951868799},
        {"2024-12-31T08:00:00.1234567", true, 1735632000},
        {"1969-12-31T23:59:59", true, -1},
        {"2023-02-29T00:00:00", false, 0},
        {"1900-02-29T00:00:00", false, 0},
        {"0000-12-31T00:00:00", false, 0},
        {"2024-13-01T00:00:00", false, 0},
        {"2024-01-01T24:00:00", false, 0},
        {"2024-01-01T10:00", false, 0},
        {"2024-1-01T00:00:00", false, 0},
        {"2024-01-01T00:00:00 junk", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed->ToUnixSeconds(), c.unix);
        }
    }
}

TEST(DateTime, FieldsAndUnixSecondsAgreeAcrossTheRange) {
    for (std::int64_t unix :
         {std::int64_t{-62135596800}, std::int64_t{-1}, std::int64_t{0}, std::int64_t{951782400},
          std::int64_t{1735689599}, std::int64_t{253402300799}}) {
        SCOPED_TRACE(unix);
        const auto t = DateTime::FromUnixSeconds(unix);
        ASSERT_TRUE(t);
        const auto again =
            DateTime::FromFields(t->Year(), t->Month(), t->Day(), t->Hour(), t->Minute(), t->Second());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->ToUnixSeconds(), unix);
        EXPECT_EQ(DateTime::Parse(t->ToString()), t);
    }
    EXPECT_FALSE(DateTime::FromUnixSeconds(-62135596801));
    EXPECT_FALSE(DateTime::FromUnixSeconds(253402300800));
    EXPECT_EQ(DateTime::FromUnixSeconds(0)->DayOfWeek(), 4);  // a Thursday
    EXPECT_EQ(DateTime::Min().AddSeconds(-5), DateTime::Min());
    EXPECT_EQ(DateTime::Max().AddSeconds(5), DateTime::Max());
}

}  // namespace
