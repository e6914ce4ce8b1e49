#pragma once

#include <any>
#include <string_view>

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

    // Dumps what C++ can tell about a value: its type. Untagged info lines.
    static void PrintObjectProperties(std::string_view msg, const std::any& obj);
};

}  // namespace Quenra::Utils
