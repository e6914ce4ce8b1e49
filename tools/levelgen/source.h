#pragma once

// A level's source file: everything the level model and its rows are compiled from, with the
// recipe it was generated from and the certificate the solver wrote (docs/levels.md).

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

using P2 = std::array<double, 2>;
using P3 = std::array<double, 3>;

struct SrcNail {
    P2 at{0, 0};
    int shape = 1;
    int ice = 0;
    int color = 0;
};

struct SrcItem {
    int id = 0;
    std::string name;
    int layer = 0;
    P3 pos{0, 0, 0};
    double turn = 0;
    double thickness = 0.1;
    std::vector<P2> outline;
    bool hinge = true;
    std::vector<int> previous;
    std::vector<SrcNail> nails;
};

struct SrcLayer {
    double scale = 1;
    std::vector<int> items;
};

struct SrcRow {
    std::string name;
    int language_id = 20001;
    std::string bg_path = "bg_guanqia_01";
    std::string icon_path = "collect_level_1";
    double scale = 1;
    std::vector<SrcLayer> layers;
    P3 info_angle{0, 0, 0};
    double rotate_strength = 1.2;
    int random_color = 0;
    std::vector<int> match_indexs;
    std::vector<int> match_colors;
    std::vector<int> match_colors_rd;
    std::vector<int> box_weights{10, 6, 2, 4};
    int isUseweight = 0;
    int difficult = 1;
    int group = 0;              // build levels
    std::string levelIconName;  // Easter levels
};

struct Certificate {
    int seeds = 0;
    int wins = 0;
    double rate = 0;
    int spare_peak = 0;
    int forced_spare = 0;
    double greedy_rate = 0;
    double difficulty = 0;
    int depth = 0;
    long long nodes = 0;
    std::vector<std::string> taps;  // one per won seed, in seed order; "" for a seed not won
    std::vector<int> driver_lost;   // won seeds whose taps the game's driver does not win: not claimed
    // Seeds won by their taps in the model and in the driver.
    int ProvedWins() const { return wins - static_cast<int>(driver_lost.size()); }
};

struct Source {
    std::string kind = "normal";  // normal, build, easter
    int id = 0;
    int model = 0;
    nlohmann::ordered_json recipe = nlohmann::ordered_json::object();
    SrcRow row;
    std::vector<SrcItem> items;
    std::vector<std::vector<std::pair<int, int>>> ropes;  // [item id, nail index]
    Certificate certificate;

    int NailCount() const;
    std::string TemplatePath() const { return "Levels/Level_" + std::to_string(model); }
};

// Text form: stable, one item per line, so a regenerated file compares byte for byte.
std::string WriteSource(const Source& source);
bool ReadSource(const std::string& text, Source& out, std::string* error);

// "x|<scale>|<zoom>-<id>,<id>|..."
std::string InfoScale(const SrcRow& row);

// Tap lists: a nail index per character ("0-9A-Za-z+/"), two characters when over 64 nails.
std::string EncodeTaps(const std::vector<int>& taps, int nailCount);
std::vector<int> DecodeTaps(const std::string& text, int nailCount);

// Numbers rounded for files: at most 4 decimals, so text output does not depend on float noise.
double Round4(double v);
// JSON text with ", " and ": " separators on one line.
std::string Compact(const nlohmann::ordered_json& value);

}  // namespace levelgen
