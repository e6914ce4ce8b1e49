#include "framework/core/utils.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/loop/time.h"
#include "engine/system/device.h"
#include "engine/system/resources.h"
#include "engine/system/screen.h"
#include "framework/core/encryption.h"

namespace Orvane::Utils {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

int ParseInt(std::string_view text) {
    text = Trim(text);
    // one sign at most: "+-5" is no int
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("not an int: " + std::string(text));
    }
    return value;
}

std::optional<PhoneTypes>& Phone() {
    static eng::Lazy<std::optional<PhoneTypes>> type;
    return type.Get();
}

int HexByte(std::string_view hex, std::size_t at) {
    // unsigned, so a sign is refused rather than read as a negative channel
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    if (error != std::errc() || end != hex.data() + at + 2)
        throw std::invalid_argument("not a colour: " + std::string(hex));
    return static_cast<int>(value);
}

}  // namespace

std::optional<std::vector<RewardInfo>> GetRewardInfo(const std::vector<int>& idAry,
                                                     const std::vector<int>& countAry) {
    if (idAry.size() != countAry.size()) return std::nullopt;
    std::vector<RewardInfo> rewards(idAry.size());
    for (std::size_t i = 0; i < idAry.size(); ++i) {
        rewards[i].id = idAry[i];
        rewards[i].count = countAry[i];
    }
    return rewards;
}

std::optional<std::vector<RewardInfo>> GetRewardInfoByAry(const std::vector<int>& infoAry) {
    if (infoAry.size() % 2 != 0) return std::nullopt;
    std::vector<RewardInfo> rewards(infoAry.size() / 2);
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        rewards[i].id = infoAry[2 * i];
        rewards[i].count = infoAry[2 * i + 1];
    }
    return rewards;
}

std::vector<int> ReadInArray(std::string_view str) {
    std::string stripped;
    stripped.reserve(str.size());
    for (char c : str) {
        if (c != '[' && c != ']') stripped.push_back(c);
    }
    std::vector<std::string_view> pieces;
    std::string_view rest = stripped;
    while (true) {
        auto comma = rest.find(',');
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (pieces.size() == 1 && pieces.front().empty()) return {};
    std::vector<int> values;
    values.reserve(pieces.size());
    for (auto piece : pieces) values.push_back(ParseInt(piece));
    return values;
}

std::string MergeStr(std::string_view str1, const std::vector<std::string>& str2) {
    std::string merged(str1);
    for (const auto& s : str2) merged += s;
    return merged;
}

float TargetValForRatio(float defaultVal, float maxVal, float ratio, float screenRatio, bool usePadAdapter) {
    if (usePadAdapter && screenRatio < 1.7f) return defaultVal;
    return defaultVal +
           (ratio - defaultScreenRatio) * (maxVal - defaultVal) / (maxScreenRatio - defaultScreenRatio);
}

PhoneTypes ClassifyPhone(int frequencyMhz, int memoryMb, int processorCount) {
    if (frequencyMhz <= 1500 && memoryMb <= 1500) return PhoneTypes::low;
    if (frequencyMhz >= 1800 && memoryMb >= 3000 && processorCount >= 4) return PhoneTypes::high;
    return PhoneTypes::medium;
}

bool IsPad() {
    return eng::screen::AspectRatio() < 1.7f;
}

bool IsIPad() {
    return false;
}

float GetTargetValByRatio(float defaultVal, float maxVal, bool useSafeArea, bool usePadAdapter) {
    float ratio = useSafeArea ? eng::screen::SafeAreaAspectRatio() : eng::screen::AspectRatio();
    return TargetValForRatio(defaultVal, maxVal, ratio, eng::screen::AspectRatio(), usePadAdapter);
}

void InitPhoneType() {
    auto facts = eng::device::Current();
    PhoneTypes type = ClassifyPhone(facts.processorFrequencyMHz, facts.memoryMB, facts.processorCount);
    Phone() = type;
    eng::Time::SetQualityLevel(type == PhoneTypes::low ? 0 : (type == PhoneTypes::medium ? 2 : 4));
    eng::Time::SetTargetFrameRate(60);
}

// high until the device has been classified
PhoneTypes PhoneType() {
    return Phone().value_or(PhoneTypes::high);
}

glm::vec4 HexToColor(std::string_view hex) {
    if (hex.size() < 6) throw std::invalid_argument("not a colour: " + std::string(hex));
    return glm::vec4(HexByte(hex, 0) / 255.0f, HexByte(hex, 2) / 255.0f, HexByte(hex, 4) / 255.0f, 1.0f);
}

nlohmann::json ReadJsonDataStr(std::string_view textAsset) {
    if (textAsset.empty()) return nullptr;
    try {
        return nlohmann::json::parse(Encryption::DecryptString(textAsset));
    } catch (const std::exception& e) {
        eng::log::Error(std::string("enciphered JSON unreadable: ") + e.what());
        return nullptr;
    }
}

nlohmann::json ReadJsonData(const eng::assets::TextAsset* textAsset) {
    return textAsset == nullptr ? nlohmann::json() : ReadJsonDataStr(textAsset->Text());
}

nlohmann::json ReadJsonData(std::string_view _path) {
    auto text = eng::resources::Load(_path);
    if (!text || text->empty()) return nullptr;
    return ReadJsonDataStr(*text);
}

int JsonDataToInt32(const nlohmann::json& _data) {
    if (_data.is_number_integer()) {
        auto v = _data.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument("int out of range");
        return static_cast<int>(v);
    }
    return ParseInt(JsonDataToString(_data));
}

std::string JsonDataToString(const nlohmann::json& _data) {
    if (_data.is_string()) return _data.get<std::string>();
    if (_data.is_null()) return {};
    return _data.dump();
}

}  // namespace Orvane::Utils
