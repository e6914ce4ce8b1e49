#include "data/save/local_storage_util.h"

#include "engine/storage/store.h"
#include "framework/core/quenra_logger.h"

namespace {

bool Report(const eng::storage::Status& status, std::string_view key) {
    if (status) return true;
    Quenra::Utils::QuenraLogger::LogError("writing " + std::string(key) + " failed: " + status.error);
    return false;
}

}  // namespace

std::int32_t LocalStorageUtil::GetCacheInt(std::string_view key) {
    return eng::storage::Default().GetInt(key, 0);
}

bool LocalStorageUtil::SetCacheInt(std::string_view key, std::int32_t value) {
    return Report(eng::storage::Default().SetInt(key, value), key);
}

float LocalStorageUtil::GetCacheFloat(std::string_view key) {
    return eng::storage::Default().GetFloat(key, 0);
}

bool LocalStorageUtil::SetCacheFloat(std::string_view key, float value) {
    return Report(eng::storage::Default().SetFloat(key, value), key);
}

std::string LocalStorageUtil::GetCacheStr(std::string_view key) {
    return eng::storage::Default().GetString(key);
}

bool LocalStorageUtil::SetCacheStr(std::string_view key, std::string_view value) {
    return Report(eng::storage::Default().SetString(key, value), key);
}

bool LocalStorageUtil::DeleteCache(std::string_view key) {
    eng::storage::Store& store = eng::storage::Default();
    if (!store.HasKey(key)) return true;
    return Report(store.Delete(key), key);
}
