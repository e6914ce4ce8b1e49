/*
 * Cuts a theme's reward text in three passes, on '#', '|' and ',', and turns the chosen box's
 * number pairs into rewards. The pieces are views into the caller's text, so the text has to stay
 * alive until the call returns.
 */
#include "events/progress/collection/collection_rewards.h"

#include <charconv>
#include <string>

namespace Orvane {
namespace {

// An empty text still gives one empty part, so the result is never empty.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

bool ReadInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::vector<RewardInfo> ParseCollectionBoxRewards(std::string_view text, int boxIndex) {
    std::vector<RewardInfo> rewards;
    if (boxIndex < 0) return rewards;
    const std::vector<std::string_view> boxes = Split(text, '#');
    // Text before the first '#' is part 0, so box n is part n + 1: in "#a|1,100#b|1,200" box 1 is
    // part 2, "b|1,200", and box 2 is past the end.
    const auto part = static_cast<std::size_t>(boxIndex) + 1;
    if (part >= boxes.size()) return rewards;
    const std::vector<std::string_view> elements = Split(boxes[part], '|');
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const std::vector<std::string_view> pieces = Split(elements[i], ',');
        if (pieces.size() < 2) continue;
        RewardInfo info;
        if (!ReadInt(pieces[0], info.id) || !ReadInt(pieces[1], info.count)) continue;
        rewards.push_back(info);
    }
    return rewards;
}

}  // namespace Orvane
