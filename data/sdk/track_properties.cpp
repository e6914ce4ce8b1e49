/*
 * Stores analytics properties in a flat vector that is searched from the front, so entry order is
 * also the order in which they are listed.
 */
#include "data/sdk/track_properties.h"

#include <fmt/format.h>

#include "engine/json/json.h"

TrackProperties& TrackProperties::Set(std::string key, TrackValue value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

const TrackValue* TrackProperties::Get(std::string_view key) const {
    // The result points into the vector: a later Set that adds a key can leave it dangling.
    for (const auto& [k, v] : entries_)
        if (k == key) return &v;
    return nullptr;
}

std::string TrackProperties::ToJson() const {
    eng::json::OrderedJson out = eng::json::OrderedJson::object();
    // The init-capture gives the key a name of its own, because a C++17 lambda cannot capture a
    // structured binding directly.
    for (const auto& [key, value] : entries_) std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
    return eng::json::Dump(out);
}

std::string TrackProperties::ValueText(const TrackValue& value) {
    struct Text {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Text{}, value);
}
