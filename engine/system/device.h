#pragma once

#include <string>
#include <string_view>

namespace eng::device {

struct Facts {
    int processorCount = 1;
    int processorFrequencyMHz = 0;  // 0 when the system does not say
    int memoryMB = 0;               // 0 when the system does not say

    bool operator==(const Facts&) const = default;
};

// Read from the system on first use (processor count from the scheduler,
// frequency from cpufreq or /proc/cpuinfo, memory from /proc/meminfo).
Facts Current();
// Tests and the phone host state the facts outright.
void SetOverride(const Facts& facts);
void ClearOverride();

// Parsers of the /proc texts; 0 when the text holds no figure.
int FrequencyFromCpuInfo(std::string_view cpuinfo);   // highest "cpu MHz"
int MemoryFromMemInfo(std::string_view meminfo);      // "MemTotal" in MB
int FrequencyFromCpuFreq(std::string_view maxFreqKHz);  // cpuinfo_max_freq in kHz

}  // namespace eng::device

namespace eng::app {

// The application's version text: set by the host, else GAME_APP_VERSION, else "1.0.0".
std::string Version();
void SetVersion(std::string version);

// Name of the folder that holds the app's data: set by the game, else
// GAME_APP_NAME, else "game".
std::string Name();
void SetName(std::string name);

}  // namespace eng::app
