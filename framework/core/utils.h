#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/json/json.h"
#include "engine/system/random.h"
#include "framework/core/reward_info.h"

namespace eng::assets {
class TextAsset;
}

// The game's static toolbox. A namespace rather than a class, so that the date
// helpers can live beside the clock and the sound helper beside the bus.
namespace Orvane::Utils {

inline constexpr float defaultScreenRatio = 1.778f;
inline constexpr float maxScreenRatio = 2.222f;

enum class PhoneTypes { high = 0, medium = 1, low = 2 };

// Pairs ids[i] with counts[i]; none when the lengths differ.
std::optional<std::vector<RewardInfo>> GetRewardInfo(const std::vector<int>& idAry,
                                                     const std::vector<int>& countAry);
// Reads id, count, id, count, ...; none when the length is odd.
std::optional<std::vector<RewardInfo>> GetRewardInfoByAry(const std::vector<int>& infoAry);

// "[1,2,3]" -> {1, 2, 3}; "" and "[]" -> {}. Throws std::invalid_argument on a piece that is no int.
std::vector<int> ReadInArray(std::string_view str);
std::string MergeStr(std::string_view str1, const std::vector<std::string>& str2);

// Screen ratio scaling: ratio r = height / width; the value runs from defaultVal at
// 16:9 to maxVal at 20:9 and is not clamped. A pad (ratio < 1.7) with usePadAdapter
// keeps defaultVal.
float TargetValForRatio(float defaultVal, float maxVal, float ratio, float screenRatio, bool usePadAdapter);

// Screen height / width below 1.7.
bool IsPad();
bool IsIPad();
// From the safe area's ratio with useSafeArea, else the whole screen's.
float GetTargetValByRatio(float defaultVal, float maxVal, bool useSafeArea, bool usePadAdapter);

// The device class from processor MHz, memory MB and processor count.
PhoneTypes ClassifyPhone(int frequencyMhz, int memoryMb, int processorCount);
// Classifies this device, sets the quality level to match and the frame rate to 60.
void InitPhoneType();
PhoneTypes PhoneType();

// "ff8000" -> (1, 0.5, 0, 1); no leading "#". Throws std::invalid_argument on other text.
glm::vec4 HexToColor(std::string_view hex);

// The enciphered JSON readers; null for an empty text. Text that does not
// decipher or parse is logged and read as null.
nlohmann::json ReadJsonDataStr(std::string_view textAsset);
nlohmann::json ReadJsonData(const eng::assets::TextAsset* textAsset);
// From a built-in resource; null when it has no text.
nlohmann::json ReadJsonData(std::string_view _path);
// Mapped onto T by member names; T's default for a missing or unreadable resource.
template <typename T>
T ReadJsonData(std::string_view _path);
// Throws on a node whose text is not an int.
int JsonDataToInt32(const nlohmann::json& _data);
std::string JsonDataToString(const nlohmann::json& _data);

// A new list in random order: each element in turn goes to a uniformly chosen
// index of the list built so far. The input is left alone.
template <typename T>
std::vector<T> RandomSortList(const std::vector<T>& ListT) {
    // the shared generator, so a seeded run deals the same order again
    eng::Random& random = eng::random::Shared();
    std::vector<T> result;
    result.reserve(ListT.size());
    for (const auto& item : ListT) {
        int at = random.Range(0, static_cast<int>(result.size()) + 1);
        result.insert(result.begin() + at, item);
    }
    return result;
}

template <typename T>
T ReadJsonData(std::string_view _path) {
    T value{};
    nlohmann::json tree = ReadJsonData(_path);
    if (tree.is_null()) return value;
    T read{};
    if (eng::json::FromJson(tree, read)) return read;
    return value;
}

}  // namespace Orvane::Utils
