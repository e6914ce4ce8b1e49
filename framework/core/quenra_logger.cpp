#include "framework/core/quenra_logger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace Quenra::Utils {
namespace {

void Write(eng::LogLevel level, std::string_view tag, std::string_view msg, bool withTag) {
    if (!eng::log::Enabled()) return;
    std::string line;
    line.reserve(QuenraLogger::TAG.size() + tag.size() + msg.size() + 6);
    line += QuenraLogger::TAG;
    line += " - ";
    if (withTag) {
        line += tag;
        line += " - ";
    }
    line += msg;
    eng::log::Write(level, line);
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

void QuenraLogger::Log(std::string_view tag, std::string_view msg) {
    Write(eng::LogLevel::Info, tag, msg, true);
}
void QuenraLogger::Log(std::string_view msg) {
    Write(eng::LogLevel::Info, {}, msg, false);
}
void QuenraLogger::LogWarning(std::string_view tag, std::string_view msg) {
    Write(eng::LogLevel::Warning, tag, msg, true);
}
void QuenraLogger::LogWarning(std::string_view msg) {
    Write(eng::LogLevel::Warning, {}, msg, false);
}
void QuenraLogger::LogError(std::string_view tag, std::string_view msg) {
    Write(eng::LogLevel::Error, tag, msg, true);
}
void QuenraLogger::LogError(std::string_view msg) {
    Write(eng::LogLevel::Error, {}, msg, false);
}

void QuenraLogger::PrintObjectProperties(std::string_view msg, const std::any& obj) {
    WriteProperties(msg, obj.has_value() ? &obj.type() : nullptr, {});
}

std::string QuenraLogger::ValueText(const eng::json::OrderedJson& value) {
    if (value.is_null()) return "null";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return eng::json::Dump(value, -1);
}

void QuenraLogger::WriteProperties(std::string_view msg, const std::type_info* type,
                                   const std::vector<std::pair<std::string_view, std::string>>& properties) {
    if (!eng::log::Enabled()) return;
    eng::log::Info(msg);
    if (type == nullptr) {
        eng::log::Info("The object is null.");
        return;
    }
    eng::log::Info("Object Type: " + TypeName(*type));
    for (const auto& [name, value] : properties) eng::log::Info(std::string(name) + ": " + value);
}

}  // namespace Quenra::Utils
