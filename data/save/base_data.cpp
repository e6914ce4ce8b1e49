#include "data/save/base_data.h"

#include <string>

#include "data/save/prefs_data_service.h"
#include "framework/core/quenra_logger.h"

BaseData::~BaseData() {
    PrefsDataService::Forget(this);
}

bool BaseData::SaveData() {
    if (PrefsDataService::UpdateData(*this)) return true;
    if (PrimaryKey()) AutoSave();  // without a key no retry could ever succeed
    return false;
}

bool BaseData::SaveData(const std::any&) {
    return SaveData();
}

void BaseData::AutoSave() {
    PrefsDataService::AutoUpdateData(*this);
    modify = true;
}

void BaseData::ToLog(std::string_view desc) const {
    std::string line(desc);
    line += "：";
    line += ToJsonText();
    Quenra::Utils::QuenraLogger::Log(line);
}

std::optional<std::string> BaseData::TableKey() const {
    const std::optional<int> key = PrimaryKey();
    if (!key) {
        Quenra::Utils::QuenraLogger::LogError(std::string(TypeName()) + "-No PrimaryKey in Class");
        return std::nullopt;
    }
    return std::string(TypeName()) + std::to_string(*key);
}

std::string BaseData::ToJsonText() const {
    eng::json::OrderedJson out = eng::json::OrderedObject();
    eng::json::WriteMember(out, "IsModify", modify);
    return eng::json::Dump(out);
}

eng::json::Status BaseData::ReadJsonText(std::string_view text) {
    eng::json::Json parsed;
    return eng::json::Parse(text, parsed);
}
