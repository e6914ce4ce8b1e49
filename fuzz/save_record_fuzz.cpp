// A save record's stored text, as start-up reads it back from the store. Input: the record
// type's name on the first line, the stored text after it. A text that reads must write a
// text that reads back to the same record: that is what the next start-up sees.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/save/data_save_manager.h"
#include "data/save/save_data_factory.h"
#include "engine/core/log.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    const FuzzInput input = SplitFirstLine(data, size);
    const auto& names = DataSaveManager::dataNames;
    std::string_view name = names[std::hash<std::string_view>()(input.head) % names.size()];
    for (const std::string_view known : names) {
        if (known == input.head) name = known;
    }

    const std::unique_ptr<BaseData> record = SaveDataFactory::Create(name);
    if (!record->ReadJsonText(input.body)) return 0;
    const std::string text = record->ToJsonText();
    const std::unique_ptr<BaseData> again = SaveDataFactory::Create(name);
    if (!again->ReadJsonText(text)) FuzzFail("a saved record does not read back");
    if (again->ToJsonText() != text) FuzzFail("a saved record reads back different");
    return 0;
}
