#include "engine/system/device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/number.h"
#include "engine/core/lazy.h"

namespace eng::device {

namespace {

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<Facts>& OverrideSlot() {
    static Lazy<std::optional<Facts>> facts;
    return facts.Get();
}

Facts Probe() {
    Facts facts;
    facts.processorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    facts.processorFrequencyMHz = FrequencyFromCpuFreq(ReadAll("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (facts.processorFrequencyMHz == 0) facts.processorFrequencyMHz = FrequencyFromCpuInfo(ReadAll("/proc/cpuinfo"));
    facts.memoryMB = MemoryFromMemInfo(ReadAll("/proc/meminfo"));
    return facts;
}

// the value after the colon of a "key : value unit" line
std::string_view ValueOf(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {};
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    return value.substr(0, value.find_first_of(" \t"));
}

template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        fn(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

int FrequencyFromCpuInfo(std::string_view cpuinfo) {
    double best = 0;
    ForEachLine(cpuinfo, [&best](std::string_view line) {
        if (line.substr(0, 7) != "cpu MHz") return;
        if (const auto mhz = number::ParseDouble(ValueOf(line))) best = std::max(best, *mhz);
    });
    return static_cast<int>(std::lround(best));
}

int MemoryFromMemInfo(std::string_view meminfo) {
    int mb = 0;
    ForEachLine(meminfo, [&mb](std::string_view line) {
        if (line.substr(0, 9) != "MemTotal:") return;
        if (const auto kb = number::ParseInt64(ValueOf(line))) mb = static_cast<int>(*kb / 1024);
    });
    return mb;
}

int FrequencyFromCpuFreq(std::string_view maxFreqKHz) {
    const auto khz = number::ParseInt64(maxFreqKHz, number::Blanks::Allow);
    return khz && *khz > 0 ? static_cast<int>(*khz / 1000) : 0;
}

Facts Current() {
    if (OverrideSlot()) return *OverrideSlot();
    static const Facts probed = Probe();  // the hardware does not change during a run
    return probed;
}

void SetOverride(const Facts& facts) {
    OverrideSlot() = facts;
}

void ClearOverride() { OverrideSlot().reset(); }

}  // namespace eng::device

namespace eng::app {

namespace {

struct Settings {
    std::optional<std::string> version;
    std::optional<std::string> name;
};

Settings& Current() {
    static Lazy<Settings> settings;
    return settings.Get();
}

std::string FromEnv(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

}  // namespace

std::string Version() {
    if (Current().version) return *Current().version;
    return FromEnv("GAME_APP_VERSION", "1.0.0");
}

void SetVersion(std::string version) { Current().version = std::move(version); }

std::string Name() {
    if (Current().name) return *Current().name;
    return FromEnv("GAME_APP_NAME", "game");
}

void SetName(std::string name) { Current().name = std::move(name); }

}  // namespace eng::app
