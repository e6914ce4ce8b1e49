#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/json/json.h"

namespace Quenra::Utils {

// The game's tagged log: "QuenraLogger - tag - message" through the engine log,
// silent while the engine log is switched off.
class QuenraLogger {
public:
    static constexpr std::string_view TAG = "QuenraLogger";

    static void Log(std::string_view tag, std::string_view msg);
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view tag, std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view tag, std::string_view msg);
    static void LogError(std::string_view msg);

    // Untagged info lines: msg, then "The object is null." or "Object Type: " and the
    // type. A record with declared JSON fields also gets a "name: value" line per field.
    static void PrintObjectProperties(std::string_view msg, const std::any& obj);
    template <eng::json::HasFields T>
    static void PrintObjectProperties(std::string_view msg, const T* obj) {
        if (obj == nullptr) {
            WriteProperties(msg, nullptr, {});
            return;
        }
        std::vector<std::pair<std::string_view, std::string>> lines;
        for (auto& [name, value] : eng::json::FieldValues(*obj)) lines.emplace_back(name, ValueText(value));
        WriteProperties(msg, &typeid(T), lines);
    }

private:
    static std::string ValueText(const eng::json::OrderedJson& value);
    static void WriteProperties(std::string_view msg, const std::type_info* type,
                                const std::vector<std::pair<std::string_view, std::string>>& properties);
};

}  // namespace Quenra::Utils
