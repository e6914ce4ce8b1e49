// A config table file as start-up reads it, then the lookups the game makes on it.
// Input: the table's row type on the first line ("Game_BuildCfg"), the file's text after it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/config/config_data.h"
#include "engine/core/log.h"
#include "fuzz_input.h"

namespace GameConfig {
namespace {

// Every lookup the table's users make, with every id and group the table holds.
template <class Reader>
void Exercise(Reader& reader) {
    // The check asks only that some row answers to the id, so two rows sharing an id both pass.
    for (auto* row : reader.GetAll()) {
        if (reader.GetById(row->id, false) == nullptr) FuzzFail("a listed row is not found by its id");
    }
    reader.GetAllNoSort();
    reader.GetByIndex(0);
}

// The unlock source is installed before InitStruct and UpdateTimeLimitCfgData run, so it is in
// place for both and for the lookups after them.
void ExerciseBuild(Game_BuildCfgReader& reader) {
    // time-limited homes unlocked in the order their groups first appear
    Game_BuildCfgReader::SetTimeLimitUnlockSeqSource([&reader] {
        // One entry goes in per row, repeats included: rows in groups 3, 3, 5 give 3, 3, 5.
        std::vector<int> groups;
        for (const auto& row : reader.game_build) groups.push_back(row.group);
        return groups;
    });
    reader.InitStruct();
    reader.UpdateTimeLimitCfgData();
    // Each row is looked up under both types, whatever its own type, so the lookups are also asked
    // for pairs the table may not hold.
    for (const BuildType type : {BuildType::Normal, BuildType::TimeLimit}) {
        for (const auto& row : reader.game_build) {
            reader.GetConfigByStep(BuildStep{row.group, row.buildId}, type);
            reader.GetMaxLevelByGroup(row.group, type);
            reader.GetNextGroupConfig(row.group, type);
            reader.GetPreviousGroupConfig(row.group, type);
        }
        reader.GetMaxGroudByType(type);
        reader.GetFirstBuildByType(type);
        reader.GetLastBuildByType(type);
    }
    // The source is set through a static call and its lambda refers to this reader, which dies
    // when Run returns, so it must be cleared first.
    Game_BuildCfgReader::SetTimeLimitUnlockSeqSource(nullptr);
}

void ExercisePass(Game_PassCfgReader& reader) {
    for (const auto& row : reader.game_pass) {
        reader.GetMaxLevelByTheme(row.ThemeId);
        reader.GetCfgByThemIdAndLevel(row.ThemeId, row.Level);
        reader.FindAllCffByTheme(row.ThemeId);
    }
}

void ExerciseGiftPack(Game_GiftPackCfgReader& reader) {
    for (const auto& row : reader.game_giftpack) reader.FindGiftPackByType(static_cast<UIGiftPackType>(row.ShopType));
}

template <class Reader>
void Run(std::string_view text) {
    const std::unique_ptr<Reader> reader = BuildReader<Reader>(text);
    Exercise(*reader);
    // A plain if would not compile here: each helper takes one reader type, and if constexpr drops
    // the calls that do not fit Reader.
    if constexpr (std::is_same_v<Reader, Game_BuildCfgReader>) ExerciseBuild(*reader);
    if constexpr (std::is_same_v<Reader, Game_PassCfgReader>) ExercisePass(*reader);
    if constexpr (std::is_same_v<Reader, Game_GiftPackCfgReader>) ExerciseGiftPack(*reader);
}

struct Table {
    std::string_view name;
    void (*run)(std::string_view);
};

// Pasting turns Game_BuildCfg into Run<Game_BuildCfgReader>; field is unused, and the array takes
// its size from the list.
#define GAME_FUZZ_TABLE(Row, field) Table{Row::kRowTypeName, &Run<Row##Reader>},
constexpr std::array kTables = {GAME_CONFIG_TABLES(GAME_FUZZ_TABLE)};
#undef GAME_FUZZ_TABLE

}  // namespace
}  // namespace GameConfig

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using GameConfig::kTables;
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    const FuzzInput input = SplitFirstLine(data, size);
    // An unknown name still picks a table by its hash, so no input is wasted: hash 17 with 5
    // tables gives index 2. An exact name overrides this below.
    const GameConfig::Table* table = &kTables[std::hash<std::string_view>()(input.head) % kTables.size()];
    for (const auto& known : kTables) {
        if (known.name == input.head) table = &known;
    }
    table->run(input.body);
    return 0;
}
