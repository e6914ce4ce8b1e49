#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Plain settings with a default for a missing key. Nothing here flushes the store;
// a write the store refuses is logged and answered false.
class LocalStorageUtil {
public:
    static std::int32_t GetCacheInt(std::string_view key);
    static bool SetCacheInt(std::string_view key, std::int32_t value);
    static float GetCacheFloat(std::string_view key);
    static bool SetCacheFloat(std::string_view key, float value);
    static std::string GetCacheStr(std::string_view key);
    static bool SetCacheStr(std::string_view key, std::string_view value);
    // Deletes the key when present.
    static bool DeleteCache(std::string_view key);
};
