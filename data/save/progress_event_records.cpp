#include "data/save/progress_event_records.h"

#include <string>

namespace {

int& Entry(std::map<std::string, int>& map, int theme) {
    return map.try_emplace(std::to_string(theme), 0).first->second;
}

int Peek(const std::map<std::string, int>& map, int theme) {
    const auto it = map.find(std::to_string(theme));
    return it == map.end() ? 0 : it->second;
}

}  // namespace

int PassData::BankProgress() {
    return Entry(BankDic, Theme);
}

void PassData::SetBankProgress(int value) {
    Entry(BankDic, Theme) = value;
}

int PassData::StagingProgress() {
    return Entry(StagingProgressDic, Theme);
}

void PassData::SetStagingProgress(int value) {
    Entry(StagingProgressDic, Theme) = value;
}

void PassData::JsonWriteExtra(eng::json::OrderedJson& out) const {
    eng::json::WriteMember(out, "BankProgress", Peek(BankDic, Theme));
    eng::json::WriteMember(out, "StagingProgress", Peek(StagingProgressDic, Theme));
    SaveRecord<PassData>::JsonWriteExtra(out);
}
