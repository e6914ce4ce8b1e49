#include "data/config/tesk_request.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "data/config/backend_settings.h"
#include "data/config/global_config.h"
#include "engine/core/civil_time.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/net/http.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {
namespace {

using Check = bool (*)(const TeskConfigData&);

// Far beyond any level table, yet far from where level arithmetic overflows; the
// defaults' "never" (9999) lies within.
constexpr int kMaxLevel = 1'000'000;

bool InRange(long long value, long long low, long long high) {
    return value >= low && value <= high;
}

bool IsLevel(int value) {
    return InRange(value, 0, kMaxLevel);
}

bool IsInt(const std::string& text, int low = INT_MIN, int high = INT_MAX) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && InRange(value, low, high);
}

// [start level, interval]: -1 always, 0 once at the start, n every n levels.
bool Schedule(const std::vector<int>& schedule) {
    return schedule.size() >= 2 && IsLevel(schedule[0]) && InRange(schedule[1], -1, kMaxLevel);
}

// [start level, a count of losses].
bool LossCount(const std::vector<int>& pair) {
    return pair.size() >= 2 && IsLevel(pair[0]) && IsLevel(pair[1]);
}

bool Levels(const std::vector<int>& levels) {
    return std::all_of(levels.begin(), levels.end(), IsLevel);
}

// on, duration (s), multiplier, limit, maximum: finite, and none negative.
bool Shake(const std::vector<float>& info) {
    return info.size() >= 5 && std::all_of(info.begin(), info.end(), [](float v) {
               return std::isfinite(v) && v >= 0.0f && v <= 1e6f;
           });
}

bool IsDate(const std::string& text) {
    return eng::civil::Parse(text).has_value();
}

bool AtLeast(std::size_t size, std::size_t count) {
    return size >= count;
}

bool LevelIds(const std::vector<int>& ids) {
    std::set<int> seen;
    for (const int id : ids)
        if (id <= 0 || id > kMaxLevel || !seen.insert(id).second) return false;
    return true;
}

bool Dates(const std::vector<std::string>& texts) {
    if (texts.size() < 2) return false;
    for (const auto& text : texts)
        if (!IsDate(text)) return false;
    return true;
}

bool Guide(const std::vector<std::string>& guide) {
    return guide.size() >= 2 && IsInt(guide[0], 0, kMaxLevel);
}

bool HiddenLevels(const std::vector<std::string>& entries) {
    for (const auto& entry : entries) {
        const auto bar = entry.find('|');
        if (bar == std::string::npos || !IsInt(entry.substr(0, bar), 1, kMaxLevel) ||
            !IsInt(entry.substr(bar + 1), 1, kMaxLevel))
            return false;
    }
    return true;
}

// What each key's readers rely on beyond its JSON kind.
const std::map<std::string, Check, std::less<>>& Checks() {
    static const std::map<std::string, Check, std::less<>> checks = {
        {"SHAKE_INFO", [](const TeskConfigData& d) { return Shake(d.SHAKE_INFO); }},
        {"LEVEL_IDS", [](const TeskConfigData& d) { return LevelIds(d.LEVEL_IDS); }},
        {"BUILDLEVEL_IDS", [](const TeskConfigData& d) { return LevelIds(d.BUILDLEVEL_IDS); }},
        {"EASTERLEVEL_IDS", [](const TeskConfigData& d) { return LevelIds(d.EASTERLEVEL_IDS); }},
        {"INTER_INFO", [](const TeskConfigData& d) { return Schedule(d.INTER_INFO); }},
        {"INTER_INFO_Build", [](const TeskConfigData& d) { return Schedule(d.INTER_INFO_Build); }},
        {"INTER_INFO_Easter", [](const TeskConfigData& d) { return Schedule(d.INTER_INFO_Easter); }},
        {"NO_ADS_INFO", [](const TeskConfigData& d) { return Schedule(d.NO_ADS_INFO); }},
        {"INTER_INFO_LOSE", [](const TeskConfigData& d) { return LossCount(d.INTER_INFO_LOSE); }},
        {"NO_ADS_INFO_LOSE", [](const TeskConfigData& d) { return LossCount(d.NO_ADS_INFO_LOSE); }},
        {"REVIEW", [](const TeskConfigData& d) { return AtLeast(d.REVIEW.size(), 1) && Levels(d.REVIEW); }},
        {"SYSTEM_LEVEL", [](const TeskConfigData& d) { return Levels(d.SYSTEM_LEVEL); }},
        // [minimum level, seconds of play, at most a day]
        {"INGAME_RANDOM_GIFT",
         [](const TeskConfigData& d) {
             const auto& gift = d.INGAME_RANDOM_GIFT;
             return gift.size() >= 2 && IsLevel(gift[0]) && InRange(gift[1], 0, 86400);
         }},
        // [1 active, else off; Christmas 1 or Valentine 2]: an off festival's kind means
        // nothing (often 0, none), and refusing it would switch the default festival on
        {"FESTIVAL",
         [](const TeskConfigData& d) {
             return d.FESTIVAL.size() >= 2 && (d.FESTIVAL[0] != 1 || InRange(d.FESTIVAL[1], 1, 2));
         }},
        {"FESTIVAL_TIME", [](const TeskConfigData& d) { return Dates(d.FESTIVAL_TIME); }},
        {"HIDDEN_LEVEL", [](const TeskConfigData& d) { return HiddenLevels(d.HIDDEN_LEVEL); }},
        // empty means "not set": the game page fills it from the constant table
        {"BANNER_INFO",
         [](const TeskConfigData& d) { return d.BANNER_INFO.empty() || Schedule(d.BANNER_INFO); }},
        {"BANNER_INFO_Build",
         [](const TeskConfigData& d) {
             return d.BANNER_INFO_Build.empty() || Schedule(d.BANNER_INFO_Build);
         }},
        {"BANNER_INFO_Easter",
         [](const TeskConfigData& d) {
             return d.BANNER_INFO_Easter.empty() || Schedule(d.BANNER_INFO_Easter);
         }},
        {"LEVEL_CHAIN_GUIDE", [](const TeskConfigData& d) { return Guide(d.LEVEL_CHAIN_GUIDE); }},
        {"LEVEL_ICE_GUIDE", [](const TeskConfigData& d) { return Guide(d.LEVEL_ICE_GUIDE); }},
        {"EASTER_TIME", [](const TeskConfigData& d) { return Dates(d.EASTER_TIME); }},
    };
    return checks;
}

void Finish(std::optional<TeskConfigData> candidate, const std::function<void()>& done) {
    TeskConfig::Init(candidate ? std::move(*candidate) : TeskConfigData{});
    if (done) done();
}

}  // namespace

std::string ADURLRequest::ToURLString() const {
    return BackendSettings::GameBackendUrl() + fmt::format(kPath, appName, version_);
}

std::optional<TeskConfigData> ReadTeskJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<TeskConfigData> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    eng::json::Json parsed;
    if (const auto status = eng::json::Parse(text, parsed); !status) return fail(status.error);
    if (!parsed.is_object() || !parsed.contains("data")) return fail("no member \"data\"");
    eng::json::Json data = parsed["data"];
    if (!data.is_object()) return fail("\"data\" is not an object");

    std::vector<std::string> keep;  // keys whose default stays
    for (const auto& [key, value] : data.items()) {
        if (value.is_null()) {
            keep.push_back(key);
            continue;
        }
        // each key alone, so that the log names the one that does not fit
        TeskConfigData scratch;
        eng::json::Json one = eng::json::Json::object();
        one[key] = value;
        if (const auto status = eng::json::FromJson(one, scratch); !status)
            return fail(fmt::format("key {0}: {1}", key, status.error));
        const auto check = Checks().find(key);
        if (check != Checks().end() && !check->second(scratch)) keep.push_back(key);
    }
    for (const auto& key : keep) {
        eng::log::Warning(fmt::format("获取Tesk: {0} 的值不可用，保留默认值", key));
        data.erase(key);
    }
    TeskConfigData result;
    if (const auto status = eng::json::FromJson(data, result); !status) return fail(status.error);
    return result;
}

void TeskRequest::RequestLocalTesk() {
    TeskConfig::Init(TeskConfigData{});
    Quenra::Utils::QuenraLogger::Log("本地Tesk===>", eng::json::ToText(TeskConfig::data()));
}

void TeskRequest::RequestTesk(std::function<void()> done) {
    const std::string base = BackendSettings::GameBackendUrl();
    if (base.empty()) {
        eng::log::Info("获取Tesk失败: no game backend set, the built-in settings stay");
        Finish(std::nullopt, done);
        return;
    }
    const std::string url = ADURLRequest(GlobalConfig::AppID(), GlobalConfig::AppVersion()).ToURLString();
    eng::net::Send(eng::net::Get(url, BackendSettings::TimeoutSeconds()),
                   [done = std::move(done)](const eng::net::Response& r) {
                       std::optional<TeskConfigData> candidate;
                       if (r.result != eng::net::Result::Success || r.status < 200 || r.status > 299) {
                           eng::log::Error(fmt::format("获取Tesk失败 ({0} {1}: {2})",
                                                       eng::net::ToString(r.result), r.status, r.error));
                           eng::log::Error("获取Tesk失败:" + r.body);
                       } else {
                           std::string error;
                           candidate = ReadTeskJson(r.body, &error);
                           if (!candidate) eng::log::Error("获取Tesk失败:" + error);
                       }
                       Finish(std::move(candidate), done);
                   });
}

}  // namespace Orvane
