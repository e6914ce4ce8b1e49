#include "data/save/data_save_manager.h"

#include <exception>
#include <string>

#include <fmt/core.h>

#include "data/save/prefs_data_service.h"
#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/storage/store.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace {

using Quenra::Utils::QuenraLogger;

std::string RecordKey(std::string_view name, int id) {
    return std::string(name) + std::to_string(id);
}

}  // namespace

DataSaveManager::DataSaveManager() : ownerId_(eng::NextObjectId()) {}

DataSaveManager::~DataSaveManager() {
    if (Orvane::PubSubManager::HasInstance()) Orvane::PubSubManager::instance().unRegister(ownerId_);
}

void DataSaveManager::LoadData() {
    Orvane::PubSubManager::instance().Register(Orvane::GameGlobalEventConfig::EventId_SaveAllData, ownerId_,
                                               Orvane::PlainHandler(this, &DataSaveManager::OnSaveAllData));
    eng::storage::Store& store = eng::storage::Default();
    for (const std::string_view name : dataNames) {
        const std::string key = RecordKey(name, USER_DEFAULT_ID);
        if (store.HasKey(key)) {
            std::unique_ptr<BaseData> record = SaveDataFactory::Create(name);
            std::string failure;
            if (PrefsDataService::ReadInto(*record, key, &failure)) {
                Register(name, std::move(record));
                continue;
            }
            QuenraLogger::LogError(fmt::format("没找到对象：{0},{1}", name, failure));
            if (!PrefsDataService::KeepAside(key)) PrefsDataService::KeepBeforeWriting(key);
        }
        // a fresh record is written only when it is next saved
        Register(name, SaveDataFactory::Create(name));
    }
    isinit_ = true;
}

BaseData* DataSaveManager::Find(std::string_view name) const {
    for (const auto& [registered, record] : allDatas_) {
        if (registered == name) return record;
    }
    return nullptr;
}

BaseData* DataSaveManager::Register(std::string_view name, std::unique_ptr<BaseData> record) {
    BaseData* raw = record.get();
    owned_.push_back(std::move(record));
    for (auto& [registered, slot] : allDatas_) {
        if (registered == name) {
            slot = raw;  // the earlier record stays alive for whoever holds it
            return raw;
        }
    }
    allDatas_.emplace_back(std::string(name), raw);
    return raw;
}

BaseData* DataSaveManager::GetData(std::string_view name) {
    if (BaseData* found = Find(name)) return found;
    return Register(name, SaveDataFactory::Create(name));
}

bool DataSaveManager::SaveData() {
    std::vector<BaseData*> records;
    records.reserve(allDatas_.size());
    for (const auto& [name, record] : allDatas_) records.push_back(record);
    // flushed even with no record left (after the wipe): focus loss and quit are the last
    // chance to make what was written since the last save durable
    return PrefsDataService::WriteTogether(records, "the store");
}

bool DataSaveManager::SaveData(std::string_view name) {
    BaseData* record = Find(name);
    return record != nullptr && record->SaveData();
}

void DataSaveManager::OnSaveAllData() {
    eng::Guarded("save-all", [this] { SaveData(); });
}

bool DataSaveManager::ClearData() {
    eng::storage::Store& store = eng::storage::Default();
    bool ok = true;
    for (const std::string_view name : dataNames) {
        const std::string key = RecordKey(name, USER_DEFAULT_ID);
        if (store.HasKey(key)) ok = PrefsDataService::DeleteData(key) && ok;
    }
    const eng::storage::Status status = store.DeleteAll();
    if (!status) {
        QuenraLogger::LogError("wiping the store failed: " + status.error);
        ok = false;
    }
    allDatas_.clear();
    PrefsDataService::DropQueue();
    return ok;
}

bool DataSaveManager::ClearData(std::string_view name) {
    const std::string key = RecordKey(name, USER_DEFAULT_ID);
    if (!PrefsDataService::MayWrite(key)) return false;
    if (PrefsDataService::IsDataExit(key) && !PrefsDataService::DeleteData(key)) return false;
    if (BaseData* record = Find(name)) PrefsDataService::Dequeue(*record);
    return PrefsDataService::SaveDatas();
}
