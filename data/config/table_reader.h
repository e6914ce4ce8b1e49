#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "data/config/t_config.h"
#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/json/rows_reader.h"
#include "framework/assets/adr_res_manager.h"

namespace GameConfig {

inline constexpr std::string_view kConfigAddressRoot = "Assets/Adr/Config/";

// The address of a table file: "Assets/Adr/Config/Game_LevelCfg.json".
template <typename Reader>
std::string TableAddress() {
    return std::string(kConfigAddressRoot) + std::string(Reader::RowTypeName()) + ".json";
}

template <typename Reader>
eng::json::Status NoMember() {
    return eng::json::Status::Fail(fmt::format("no member \"{0}\"", Reader::kMember));
}

// The rows through the whole tree, for row types the parser's events cannot fill.
template <typename Reader>
eng::json::Status ReadRowsThroughTree(std::string_view text, Reader& reader) {
    eng::json::Json parsed;
    eng::json::Status status = eng::json::Parse(text, parsed);
    if (!status) return status;
    const auto member = parsed.is_object() ? parsed.find(Reader::kMember) : parsed.end();
    if (!parsed.is_object() || member == parsed.end()) return NoMember<Reader>();
    return eng::json::FromJson(*member, reader.Rows(), eng::json::Mode::ConfigRow, Reader::kMember);
}

// Straight from the parser into the rows where the row type allows: the tree would
// only be thrown away. Both ways give the same rows and the same errors.
template <typename Reader>
eng::json::Status ReadRows(std::string_view text, Reader& reader) {
    if (!eng::json::RowsReadFromEvents<typename Reader::value_type>()) return ReadRowsThroughTree(text, reader);
    eng::json::RowsResult read = eng::json::ReadRowsMember(text, Reader::kMember, reader.Rows());
    if (read.status && !read.memberFound) return NoMember<Reader>();
    return read.status;
}

// Fills a fresh reader from a table file's text and indexes its rows. A text that does
// not parse, or whose rows do not fit their fields, is logged with the file name and gives
// an empty table, so the game starts with the rest of its data.
template <typename Reader>
std::unique_ptr<Reader> BuildReader(std::string_view text) {
    auto reader = std::make_unique<Reader>();
    const std::string file = std::string(Reader::RowTypeName()) + ".json";
    const eng::json::Status status = ReadRows(text, *reader);
    if (!status) {
        eng::log::Error(fmt::format("配置表读取失败:{0} {1}", file, status.error));
        reader->Rows().clear();
    }
    reader->InitMap(reader->Rows(), file);
    return reader;
}

// A reader whose file never arrived: no rows, but initialised, so lookups answer null.
template <typename Reader>
std::unique_ptr<Reader> EmptyReader() {
    auto reader = std::make_unique<Reader>();
    reader->InitMap(reader->Rows(), std::string(Reader::RowTypeName()) + ".json");
    return reader;
}

// Loads the reader's table by address and calls `action` once with the finished reader.
// A file that cannot be loaded is logged with its name and answers an empty table, so
// start-up never waits for a table that will not come.
template <typename Reader>
void LoadTable(std::function<void(std::unique_ptr<Reader>)> action) {
    const std::string address = TableAddress<Reader>();
    auto shared = std::make_shared<std::function<void(std::unique_ptr<Reader>)>>(std::move(action));
    AdrRes::AdrResManager::LoadAssetAsync(
        address,
        [address, shared](const std::shared_ptr<eng::assets::Asset>& asset) {
            // the text is not needed once the rows are read, also if the action throws
            struct ReleaseOnExit {
                const std::string& key;
                ~ReleaseOnExit() { AdrRes::AdrResManager::Release(key); }
            } release{address};
            const auto text = std::dynamic_pointer_cast<eng::assets::TextAsset>(asset);
            if (!text) {
                eng::log::Error(fmt::format("配置表不是文本:{0}", address));
                (*shared)(EmptyReader<Reader>());
                return;
            }
            (*shared)(BuildReader<Reader>(text->Text()));
        },
        [shared](const std::string& key, const std::string& error) {
            eng::log::Error(fmt::format("配置表加载失败:{0} {1}", key, error));
            (*shared)(EmptyReader<Reader>());
        });
}

}  // namespace GameConfig

// Declares Game_<X>CfgReader over Game_<X>Cfg with its row array `game_<x>`.
#define GAME_CONFIG_READER_BODY(Row, member)                                     \
public:                                                                          \
    static constexpr std::string_view kMember = #member;                         \
    std::vector<Row> member;                                                     \
    std::vector<Row>& Rows() {                                                   \
        return member;                                                           \
    }                                                                            \
    static void Init(std::function<void(std::unique_ptr<Row##Reader>)> action) { \
        ::GameConfig::LoadTable<Row##Reader>(std::move(action));                 \
    }

#define GAME_CONFIG_READER(Row, member)       \
    class Row##Reader : public TConfig<Row> { \
        GAME_CONFIG_READER_BODY(Row, member)  \
    };
