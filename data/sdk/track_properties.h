#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/json/json_types.h"

// Analytics properties: insertion-ordered keys, each an int, float, bool or text (an int
// array travels as its JSON text).
using TrackValue = std::variant<int, float, bool, std::string>;

class TrackProperties {
public:
    TrackProperties() = default;
    TrackProperties(std::initializer_list<std::pair<std::string, TrackValue>> entries) : entries_(entries) {}

    // A key already present keeps its place and takes the new value.
    TrackProperties& Set(std::string key, TrackValue value);
    const TrackValue* Get(std::string_view key) const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // One member per entry in order, pretty-printed.
    std::string ToJson() const;
    // A value's text in the debug lines: 3, 1.5, True, text.
    static std::string ValueText(const TrackValue& value);

private:
    std::vector<std::pair<std::string, TrackValue>> entries_;
};
