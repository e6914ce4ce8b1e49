// JSON text as the game reads it from files, the store and the network: parsing, typed
// reading in both modes, and writing back. Whatever parses must write a text that parses
// to the same value; whatever reads into a record must write a text that reads back to it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "fuzz_input.h"

namespace {

struct Entry {
    int id = 0;
    bool done = false;
    std::vector<std::string> tags;
};
ENG_JSON_FIELDS(Entry, id, done, tags)

enum class Kind { None = 0, Small = 1, Large = 2 };

// One field of every kind the records and tables use.
struct Probe {
    int level = 1;
    std::int64_t stamp = 0;
    std::uint64_t wide = 0;
    float ratio = 0.5f;
    double amount = 0;
    bool flag = true;
    std::string name = "n";
    Kind kind = Kind::None;
    std::optional<int> maybe;
    eng::DateTime start = eng::DateTime::Min();
    std::vector<int> ids;
    std::vector<float> angles;
    std::map<int, int> counts;
    std::map<std::string, Entry> entries;
    std::map<std::int64_t, bool> seen;
    Entry current;
    eng::json::Json extra;
};
ENG_JSON_FIELDS(Probe, level, stamp, wide, ratio, amount, flag, name, kind, maybe, start, ids, angles, counts,
                entries, seen, current, extra)

void CheckTreeRoundTrip(const eng::json::Json& parsed) {
    for (const int indent : {eng::json::kIndent, -1}) {
        eng::json::Json again;
        if (!eng::json::Parse(eng::json::Dump(parsed, indent), again)) FuzzFail("written JSON does not parse");
        if (again != parsed) FuzzFail("written JSON parses to another value");
    }
}

void CheckRecordRoundTrip(const eng::json::Json& parsed, eng::json::Mode mode) {
    Probe probe;
    if (!eng::json::FromJson(parsed, probe, mode)) return;
    const std::string text = eng::json::ToText(probe);
    Probe again;
    if (!eng::json::FromText(text, again)) FuzzFail("written record does not read back");
    if (eng::json::ToText(again) != text) FuzzFail("record reads back different");
    if (eng::json::Dump(eng::json::ToJson(probe)) != text) FuzzFail("the text writer and the tree writer differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::json::Json parsed;
    if (!eng::json::Parse(text, parsed)) return 0;
    CheckTreeRoundTrip(parsed);
    CheckRecordRoundTrip(parsed, eng::json::Mode::Record);
    CheckRecordRoundTrip(parsed, eng::json::Mode::ConfigRow);
    return 0;
}
