/*
 * Turns a level source into JSON text and back, and makes the compact strings kept beside it.
 * WriteSource lays out the top level by hand and passes nested values through Compact, rounding
 * the struct doubles with Round4 first, so a source read back and written again gives the same
 * text. ReadSource looks values up by key, and an optional key that is absent leaves the struct
 * default. Tap strings need the same nail count in EncodeTaps and DecodeTaps, since it picks their
 * width.
 */
#include "tools/levelgen/source.h"

#include <cmath>
#include <sstream>

namespace levelgen {

using json = nlohmann::ordered_json;

namespace {
// A character's position is its value: '0' is 0, 'A' is 10, 'a' is 36 and '/' is 63. Changing the
// order would give tap strings already written another meaning.
constexpr const char* kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

json P(const P2& p) { return json::array({Round4(p[0]), Round4(p[1])}); }
json P(const P3& p) { return json::array({Round4(p[0]), Round4(p[1]), Round4(p[2])}); }

// The JSON type keeps insertion order, so the order of the keys here is their order in the text;
// moving one changes the written files.
json RowJson(const SrcRow& r) {
    json layers = json::array();
    for (const auto& l : r.layers) layers.push_back({{"scale", Round4(l.scale)}, {"items", l.items}});
    json j = {{"name", r.name},
              {"language_id", r.language_id},
              {"bg_path", r.bg_path},
              {"icon_path", r.icon_path},
              {"scale", Round4(r.scale)},
              {"layers", layers},
              {"info_angle", P(r.info_angle)},
              {"rotate_strength", Round4(r.rotate_strength)},
              {"random_color", r.random_color},
              {"match_indexs", r.match_indexs},
              {"match_colors", r.match_colors},
              {"match_colors_rd", r.match_colors_rd},
              {"box_weights", r.box_weights},
              {"isUseweight", r.isUseweight},
              {"difficult", r.difficult}};
    // Left out at the defaults, 0 and empty, which ReadSource restores by not finding the key.
    if (r.group) j["group"] = r.group;
    if (!r.levelIconName.empty()) j["levelIconName"] = r.levelIconName;
    return j;
}

// A missing key leaves the target untouched; a value of the wrong type throws, which ReadSource
// turns into its error text.
template <class T>
void Get(const json& j, const char* key, T& out) {
    if (j.contains(key)) out = j.at(key).get<T>();
}

}  // namespace

double Round4(double v) {
    // 1.23456 becomes 12345.6, rounds to 12346 and comes back as 1.2346. A tiny negative such as
    // -0.00001 rounds to minus zero, which compares equal to 0.0 and so is replaced by plain zero.
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

// Recurses through objects and arrays to place the spaces itself, because the library's dump
// without indent puts none after commas and colons. Scalars and keys still go through dump, which
// quotes and escapes them.
std::string Compact(const json& value) {
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += json(it.key()).dump() + ": " + Compact(it.value());
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ", ";
            out += Compact(value[i]);
        }
        return out + "]";
    }
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

int Source::NailCount() const {
    int n = 0;
    for (const auto& item : items) n += static_cast<int>(item.nails.size());
    return n;
}

// Scale 1.5 with one layer of scale 2 holding items 3 and 4 gives "x|1.5|2.0-3,4". The scales go
// through the JSON dump, so the stream's own precision does not touch them.
std::string InfoScale(const SrcRow& row) {
    std::ostringstream s;
    s << "x|" << json(Round4(row.scale)).dump();
    for (const auto& layer : row.layers) {
        s << "|" << json(Round4(layer.scale)).dump() << "-";
        for (std::size_t i = 0; i < layer.items.size(); ++i) s << (i ? "," : "") << layer.items[i];
    }
    return s.str();
}

// Taps must be indexes from 0 to nailCount - 1. 64 nails still fit one character, as the highest
// index is 63; with 100 nails, tap 75 is written as 75 / 64 = 1 and 75 % 64 = 11, so "1B".
std::string EncodeTaps(const std::vector<int>& taps, int nailCount) {
    std::string out;
    const bool wide = nailCount > 64;
    for (const int t : taps) {
        if (wide) out += kDigits[(t / 64) % 64];
        out += kDigits[t % 64];
    }
    return out;
}

std::vector<int> DecodeTaps(const std::string& text, int nailCount) {
    std::vector<int> out;
    const std::string digits = kDigits;
    auto value = [&](char c) { return static_cast<int>(digits.find(c)); };
    if (nailCount > 64) {
        // Reads pairs, high digit first: "1B" is 1 * 64 + 11 = 75. A last character without a
        // partner is left out.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(value(text[i]) * 64 + value(text[i + 1]));
    } else {
        for (const char c : text) out.push_back(value(c));
    }
    return out;
}

std::string WriteSource(const Source& s) {
    std::ostringstream o;
    o << "{\n";
    o << "  \"kind\": " << json(s.kind).dump() << ", \"id\": " << s.id << ", \"model\": " << s.model << ",\n";
    o << "  \"recipe\": " << Compact(s.recipe) << ",\n";
    o << "  \"row\": " << Compact(RowJson(s.row)) << ",\n";
    o << "  \"items\": [\n";
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const auto& it = s.items[i];
        json outline = json::array();
        for (const auto& p : it.outline) outline.push_back(P(p));
        json nails = json::array();
        for (const auto& n : it.nails) {
            json nail = {{"at", P(n.at)}, {"color", n.color}};
            if (n.shape != 1) nail["shape"] = n.shape;  // common and ice-free unless written
            if (n.ice != 0) nail["ice"] = n.ice;
            nails.push_back(nail);
        }
        const json head = {{"id", it.id},       {"name", it.name},     {"layer", it.layer},
                           {"pos", P(it.pos)},  {"turn", Round4(it.turn)}, {"thickness", Round4(it.thickness)},
                           {"hinge", it.hinge}, {"previous", it.previous}, {"outline", outline}};
        std::string line = Compact(head);
        // The closing brace is cut off so that the nails can follow as the last key on a line of
        // their own; the brace is put back after them.
        line.pop_back();
        o << "    " << line << ",\n     \"nails\": " << Compact(nails) << "}" << (i + 1 < s.items.size() ? "," : "")
          << "\n";
    }
    o << "  ],\n";
    json ropes = json::array();
    for (const auto& rope : s.ropes) {
        json r = json::array();
        for (const auto& [item, nail] : rope) r.push_back(json::array({item, nail}));
        ropes.push_back({{"nails", r}});
    }
    o << "  \"ropes\": " << Compact(ropes) << ",\n";
    const auto& c = s.certificate;
    const json cert = {{"seeds", c.seeds},
                       {"wins", c.wins},
                       {"rate", Round4(c.rate)},
                       {"spare_peak", c.spare_peak},
                       {"forced_spare", c.forced_spare},
                       {"greedy_rate", Round4(c.greedy_rate)},
                       {"difficulty", Round4(c.difficulty)},
                       {"depth", c.depth},
                       {"nodes", c.nodes}};
    json written = cert;
    if (!c.driver_lost.empty()) written["driver_lost"] = c.driver_lost;
    std::string line = Compact(written);
    line.pop_back();
    o << "  \"certificate\": " << line << ", \"taps\": [";
    // The position in this list is the seed number, so empty strings are written too; skipping
    // them would shift the later seeds.
    for (std::size_t i = 0; i < c.taps.size(); ++i) o << (i ? ",\n    " : "\n    ") << json(c.taps[i]).dump();
    o << (c.taps.empty() ? "]}\n" : "\n  ]}\n");
    o << "}\n";
    return o.str();
}

// The row, the items and the nails of each item are required, and a missing one throws; recipe,
// ropes and certificate may be absent. Text that does not parse leaves the output as it was, while
// a failure after that leaves it partly filled.
bool ReadSource(const std::string& text, Source& s, std::string* error) {
    try {
        const json j = json::parse(text);
        // Clears what the caller passed in, since the lists below are appended to and absent keys
        // keep whatever is there.
        s = Source{};
        Get(j, "kind", s.kind);
        Get(j, "id", s.id);
        Get(j, "model", s.model);
        if (j.contains("recipe")) s.recipe = j.at("recipe");
        const json& r = j.at("row");
        auto& row = s.row;
        Get(r, "name", row.name);
        Get(r, "language_id", row.language_id);
        Get(r, "bg_path", row.bg_path);
        Get(r, "icon_path", row.icon_path);
        Get(r, "scale", row.scale);
        if (r.contains("layers"))
            for (const auto& l : r.at("layers")) row.layers.push_back({l.at("scale").get<double>(), l.at("items").get<std::vector<int>>()});
        Get(r, "info_angle", row.info_angle);
        Get(r, "rotate_strength", row.rotate_strength);
        Get(r, "random_color", row.random_color);
        Get(r, "match_indexs", row.match_indexs);
        Get(r, "match_colors", row.match_colors);
        Get(r, "match_colors_rd", row.match_colors_rd);
        Get(r, "box_weights", row.box_weights);
        Get(r, "isUseweight", row.isUseweight);
        Get(r, "difficult", row.difficult);
        Get(r, "group", row.group);
        Get(r, "levelIconName", row.levelIconName);
        for (const auto& ij : j.at("items")) {
            SrcItem it;
            Get(ij, "id", it.id);
            Get(ij, "name", it.name);
            Get(ij, "layer", it.layer);
            Get(ij, "pos", it.pos);
            Get(ij, "turn", it.turn);
            Get(ij, "thickness", it.thickness);
            Get(ij, "outline", it.outline);
            Get(ij, "hinge", it.hinge);
            Get(ij, "previous", it.previous);
            for (const auto& nj : ij.at("nails")) {
                SrcNail n;
                Get(nj, "at", n.at);
                Get(nj, "shape", n.shape);
                Get(nj, "ice", n.ice);
                Get(nj, "color", n.color);
                it.nails.push_back(n);
            }
            s.items.push_back(std::move(it));
        }
        if (j.contains("ropes"))
            for (const auto& rj : j.at("ropes")) {
                std::vector<std::pair<int, int>> rope;
                for (const auto& p : rj.at("nails")) rope.emplace_back(p.at(0).get<int>(), p.at(1).get<int>());
                s.ropes.push_back(std::move(rope));
            }
        if (j.contains("certificate")) {
            const json& c = j.at("certificate");
            auto& cert = s.certificate;
            Get(c, "seeds", cert.seeds);
            Get(c, "wins", cert.wins);
            Get(c, "rate", cert.rate);
            Get(c, "spare_peak", cert.spare_peak);
            Get(c, "forced_spare", cert.forced_spare);
            Get(c, "greedy_rate", cert.greedy_rate);
            Get(c, "difficulty", cert.difficulty);
            Get(c, "depth", cert.depth);
            Get(c, "nodes", cert.nodes);
            Get(c, "taps", cert.taps);
            Get(c, "driver_lost", cert.driver_lost);
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace levelgen
