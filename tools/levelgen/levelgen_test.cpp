// The shipped levels: every one keeps the rules, its stored winning taps win, and a sample
// re-solves, regenerates and recompiles to exactly the committed files.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "engine/template/template.h"
#include "puzzle/model/settled.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/compile.h"
#include "tools/levelgen/generate.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"
#include "tools/levelgen/validate.h"

namespace levelgen {
namespace {

using nlohmann::ordered_json;

// The sources are loaded once for the suite and shared by its tests through static members, so a
// test must copy a level before changing it. Paths start at ".", which means the tests have to run
// from the directory that holds assets and tools.
class LevelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        loaded = LoadAll(".", levels, &error);
        loadError = error;
    }
    // A failed load leaves only part of the list, so each test stops here with the load error
    // instead of passing on the few levels that were read.
    void SetUp() override { ASSERT_TRUE(loaded) << loadError; }

    static const Source& Find(const std::string& kind, int id) {
        for (const auto& s : levels)
            if (s.kind == kind && s.id == id) return s;
        // Static, because the function returns a reference: an unknown level yields this empty
        // source, which outlives the call.
        static Source none;
        return none;
    }
    // Every 40th normal level, the tutorial levels and the first build and Easter levels.
    static std::vector<const Source*> Sample() {
        std::vector<const Source*> out;
        for (const auto& s : levels)
            if ((s.kind == "normal" && (s.id % 40 == 1 || s.id == 541 || s.id == 566)) || s.id == 1) out.push_back(&s);
        return out;
    }

    static inline std::vector<Source> levels;
    static inline bool loaded = false;
    static inline std::string loadError;
};

TEST_F(LevelsTest, EveryLevelKeepsTheRules) {
    EXPECT_EQ(levels.size(), AllLevels(".").size());
    const auto problems = ValidateSet(levels);
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// A hanging plate swings from where it rested through its hanging pose: what it may cover on
// the way holds both, and on some plates more (levels with weighted boxes, which ask for it).
TEST_F(LevelsTest, ASwingingPlateMayCoverWhatItCoversAtRestAndHangingAndMore) {
    int wider = 0;
    for (const Source* s : Sample()) {
        if (s->row.isUseweight != 1) continue;
        Built b;
        ASSERT_TRUE(Build(*s, b, nullptr));
        for (std::size_t j = 0; j < b.level.items.size(); ++j) {
            ASSERT_EQ(b.level.coverSwing[j].size(), b.level.coverHang[j].size());
            for (std::size_t k = 0; k < b.level.coverHang[j].size(); ++k) {
                const auto& swing = b.level.coverSwing[j][k];
                const std::string where = s->kind + " " + std::to_string(s->id) + " " + s->items[j].name + " on nail " + std::to_string(k);
                // The covers are sets of nails held as bits: `swing & hang == hang` holds only if
                // no hanging bit is absent from swing. With hang 0110, a swing of 0111 passes and
                // 0101 fails.
                EXPECT_EQ(swing & b.level.coverHang[j][k], b.level.coverHang[j][k]) << where;
                EXPECT_EQ(swing & b.level.coverRest[j], b.level.coverRest[j]) << where;
                // Adds one when the swing reaches a nail that neither end pose covers. At least
                // one such case is required below, or a swing computed as the plain union of the
                // two poses would pass too.
                wider += swing != (b.level.coverHang[j][k] | b.level.coverRest[j]);
            }
        }
    }
    EXPECT_GT(wider, 0);
}

TEST_F(LevelsTest, StoredTapListsWinTheirSeeds) {
    for (const auto& s : levels) {
        if (s.id % 4 != 1 && s.id != 541 && s.id != 566) continue;  // a quarter of the levels keeps CI quick
        Built b;
        std::string error;
        ASSERT_TRUE(Build(s, b, &error)) << error;
        const auto& c = s.certificate;
        // The position in `taps` is the seed number, so a seed without a win must still hold its
        // place with an empty string.
        ASSERT_EQ(static_cast<int>(c.taps.size()), c.seeds) << s.kind << " " << s.id;
        int wins = 0;
        for (int k = 0; k < c.seeds; ++k) {
            const auto& taps = c.taps[static_cast<std::size_t>(k)];
            if (taps.empty()) continue;
            ++wins;
            // The tap list wins only against the colours it was found for, so the deal is rebuilt
            // from the level id and the seed number.
            const auto deal = Orvane::model::DealColours(b.level, ColourSeed(s.id, k));
            EXPECT_TRUE(Replay(b.level, deal, DecodeTaps(taps, s.NailCount()))) << s.kind << " " << s.id << " seed " << k;
        }
        EXPECT_EQ(wins, c.wins) << s.kind << " " << s.id;
        // The rate counts every stored win, including seeds struck as lost in the driver: 6 wins
        // of 8 seeds must be stored as 0.75, within the tolerance.
        EXPECT_NEAR(c.rate, static_cast<double>(wins) / c.seeds, 1e-4) << s.kind << " " << s.id;
    }
}

TEST_F(LevelsTest, ASampleSolvesToTheStoredTapsAgain) {
    // Pairs of level id and number of seeds to solve again. Only that many leading entries are
    // compared, so the taps found for a seed must not depend on how many seeds are asked for.
    for (const auto& [id, seeds] : std::vector<std::pair<int, int>>{{1, 8}, {41, 8}, {300, 3}}) {
        const Source& s = Find("normal", id);
        Built b;
        ASSERT_TRUE(Build(s, b, nullptr));
        const Certificate again = Certify(b.level, seeds);
        for (int k = 0; k < seeds; ++k)
            EXPECT_EQ(again.taps[static_cast<std::size_t>(k)], s.certificate.taps[static_cast<std::size_t>(k)]) << id << " seed " << k;
    }
}

TEST_F(LevelsTest, ASampleRegeneratesByteForByte) {
    for (const Source* s : Sample()) {
        Source again;
        std::string error;
        ASSERT_TRUE(Generate(RecipeFromJson(s->recipe), again, &error)) << error;
        // Generating doesn't solve the level, so the stored certificate is copied in; what is
        // compared is the rest of the source and the text form itself. A change to either the
        // generator or the writer fails here until the files are written again.
        again.certificate = s->certificate;
        std::string text;
        ASSERT_TRUE(ReadText(SourcePath(".", {s->kind, s->id}), text));
        EXPECT_EQ(WriteSource(again), text) << s->kind << " " << s->id;
    }
}

TEST_F(LevelsTest, TemplatesAndRowsAreTheCompiledSources) {
    std::map<std::string, std::map<int, ordered_json>> tables;
    for (const auto& [file, member] : std::vector<std::pair<std::string, std::string>>{
             {"Game_LevelCfg", "game_level"}, {"Game_BuildLevelCfg", "game_buildlevel"},
             {"Game_EasterLevelCfg", "game_easterlevel"}, {"Game_Level_ItemCfg", "game_level_item"}}) {
        std::string text;
        ASSERT_TRUE(ReadText("assets/Adr/Config/" + file + ".json", text)) << file;
        const ordered_json table = ordered_json::parse(text);
        // Rows are keyed by id, so they are compared below whatever their order in the file.
        for (const auto& row : table.at(member)) tables[member][row.at("id").get<int>()] = row;
    }
    std::size_t items = 0;
    for (const auto& s : levels) {
        std::string text;
        if (s.id % 4 == 2 || s.id == 541 || s.id == 566) {  // every row, a quarter of the templates
            ASSERT_TRUE(ReadText("assets/Adr/Template/" + s.TemplatePath() + ".template", text)) << s.model;
            EXPECT_EQ(CompileTemplate(s), text) << s.kind << " " << s.id;
        }
        const std::string member = s.kind == "build" ? "game_buildlevel" : s.kind == "easter" ? "game_easterlevel" : "game_level";
        // Indexing the map with an absent id inserts a null value, so a missing row shows up as a
        // failed comparison and not as an exception.
        EXPECT_EQ(tables[member][s.id], LevelRow(s)) << s.kind << " " << s.id;
        for (const auto& row : ItemRows(s)) {
            EXPECT_EQ(tables["game_level_item"][row.at("id").get<int>()], row);
            ++items;
        }
    }
    // Each compiled row was looked up by its id above, so a larger table can only mean rows that
    // no source produces.
    EXPECT_EQ(tables["game_level_item"].size(), items);  // no item row of a level that is gone
}

TEST_F(LevelsTest, TutorialTargetsResolveInTheirModels) {
    // Keyed by the model number in the template's file name, each with the chain of child names to
    // follow down from the root.
    const std::vector<std::pair<int, std::vector<std::string>>> targets = {
        {1, {"f0001_1", "Dingzi01", "Dingzi01"}}, {1270, {"f1270_2"}}, {1277, {"f1277_4", "Dingzi01 (3)", "Dingzi01"}}};
    for (const auto& [model, path] : targets) {
        std::string text;
        ASSERT_TRUE(ReadText("assets/Adr/Template/Levels/Level_" + std::to_string(model) + ".template", text));
        std::string error;
        EXPECT_NE(eng::tmpl::Template::Parse(text, &error), nullptr) << error;
        ordered_json node = ordered_json::parse(text);
        EXPECT_EQ(node.at("name"), "Level_" + std::to_string(model));
        for (const auto& name : path) {
            const auto& children = node.at("children");
            // Takes the first child with the name, so where siblings share one, the later ones are
            // not looked at.
            const auto it = std::find_if(children.begin(), children.end(), [&](const ordered_json& c) { return c.value("name", "") == name; });
            ASSERT_NE(it, children.end()) << model << ": " << name;
            // The assignment takes its argument by value, so the child is copied before the tree
            // that holds it is released.
            node = *it;
        }
    }
}

TEST(LevelSourceTest, TapListsAndSourcesReadBackAsWritten) {
    // The values sit on both sides of 64, where one base-64 digit runs out, and end at 200, the
    // highest index below the count of 201.
    const std::vector<int> taps = {0, 63, 64, 129, 200};
    EXPECT_EQ(DecodeTaps(EncodeTaps(taps, 201), 201), taps);
    // With a count of 40, three taps take three characters, and 63 still fits in one.
    EXPECT_EQ(EncodeTaps({0, 10, 63}, 40).size(), 3u);
    Source s;
    ASSERT_TRUE(Generate(RecipeFor("normal", 30), s, nullptr));
    Source back;
    ASSERT_TRUE(ReadSource(WriteSource(s), back, nullptr));
    // Texts are compared, not fields: what was read must write out exactly as before.
    EXPECT_EQ(WriteSource(back), WriteSource(s));
    // seeds struck as lost in the driver read back; a certificate without any writes no such field
    EXPECT_EQ(WriteSource(s).find("driver_lost"), std::string::npos);
    s.certificate.wins = 5;
    s.certificate.driver_lost = {3, 9};
    ASSERT_TRUE(ReadSource(WriteSource(s), back, nullptr));
    EXPECT_EQ(back.certificate.driver_lost, (std::vector<int>{3, 9}));
    // Struck seeds come off the wins: 5 won less the 2 in driver_lost leaves 3.
    EXPECT_EQ(back.certificate.ProvedWins(), 3);
}

}  // namespace
}  // namespace levelgen
