/*
 * Writes level sources out as JSON: one template of plates, nails and ropes per level, and four
 * config tables with the rows of all levels and items. CompileAll drives the rest and sorts the
 * rows by id, so the order of the sources does not show in the tables. The JSON type keeps its
 * keys in the order they are added, so moving an assignment in this code changes the text of the
 * files. Template and tables are tied together by item ids, item names and the order of the nails.
 */
#include "tools/levelgen/compile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "puzzle/model/cover.h"
#include "tools/levelgen/build.h"

namespace levelgen {

using json = nlohmann::ordered_json;

namespace {

json Num(double v) { return Round4(v); }
json Pt(double x, double y) { return json::array({Num(x), Num(y)}); }
json Pt(double x, double y, double z) { return json::array({Num(x), Num(y), Num(z)}); }

// The first holder has no number, the third is "Dingzi01 (2)". Ropes find their nails by this
// name, so ItemNode and CompileTemplate must both take it from here.
std::string HolderName(std::size_t k) { return k == 0 ? "Dingzi01" : "Dingzi01 (" + std::to_string(k) + ")"; }

// Soft plate colours, one per item in turn.
json PlateColour(std::size_t i) {
    static const double kColours[][3] = {{0.55, 0.78, 0.95}, {0.95, 0.75, 0.55}, {0.65, 0.9, 0.65},
                                         {0.9, 0.65, 0.85}, {0.95, 0.9, 0.55}, {0.6, 0.85, 0.85}};
    // The 6 is the number of rows above, so a colour added there is not used until it changes too.
    const auto& c = kColours[i % 6];
    return json::array({c[0], c[1], c[2], 0.85});
}

// `headId` runs on through all items of a template, which keeps the head ids unique within it.
json ItemNode(const SrcItem& item, std::size_t index, int& headId) {
    const double a = item.turn * M_PI / 180.0;
    const double lift = -kPitch * item.layer;  // the layer's offset along the face's normal
    json outline = json::array(), holes = json::array(), parts = json::array();
    for (const auto& p : item.outline) outline.push_back(Pt(p[0], p[1]));
    for (const auto& n : item.nails) holes.push_back(Pt(n.at[0], n.at[1]));
    // The same pieces that Build gives its plate solids, so the collider and the cover sets work
    // on one shape.
    for (const auto& piece : Orvane::model::ConvexPieces(Outline(item))) {
        json points = json::array();
        for (const auto& p : piece) points.push_back(Pt(p.x, p.y));
        parts.push_back({{"points", points}});
    }
    // The position repeats ItemPose: the layer's lift, turned about y, is added to `pos` as sin
    // and cos parts, because the node holds one position and one rotation.
    json node = {{"name", item.name},
                 {"layer", "Default"},
                 {"pos", Pt(item.pos[0] + std::sin(a) * lift, item.pos[1], item.pos[2] + std::cos(a) * lift)},
                 {"rot", Pt(0, item.turn, 0)}};
    node["components"] = json::array(
        {{{"ItemObj", {{"hingeJointEnable", item.hinge}}}},
         {{"MeshFilter", {{"shape", "plate"}, {"outline", outline}, {"holes", holes}, {"thickness", Num(item.thickness)}}}},
         {{"MeshRenderer", {{"materials", json::array({"Transparent"})}, {"color", PlateColour(index)}}}},
         {{"PlateCollider", {{"thickness", Num(item.thickness)}, {"parts", parts}}}}});
    json children = json::array();
    for (std::size_t k = 0; k < item.nails.size(); ++k) {
        const auto& n = item.nails[k];
        std::string head = std::to_string(headId++);
        head.insert(head.begin(), 'h');
        // NailType Normal, IceNeedTime 3 and rayScale 3 are the component's own defaults
        std::string ref = "#";
        ref += head;
        json nailObj = {{"ShapeType", n.shape}, {"rayPoint", ref}};
        // The comma puts both assignments under the `if`: a nail without ice gets neither key and
        // stays with the defaults.
        if (n.ice > 0) nailObj["NailType"] = 1, nailObj["IceNeedTime"] = n.ice;
        json nailComponents = json::array({{{"NailObj", nailObj}}, {{"SphereCollider", {{"radius", 0.32}}}}});
        // The nail is turned by 180 degrees, so Head's +kHeadLift points along the plate's -z.
        // With the holder on the front face at -thickness / 2, the head lands where HeadPoint puts
        // it, and the cover sets rely on that.
        json nailChildren = json::array(
            {{{"name", "Mesh"}, {"components", json::array({{{"MeshFilter", {{"shape", "nail"}}}}, "MeshRenderer"})}},
             {{"name", "Mesh2"}, {"active", false}, {"components", json::array({{{"MeshFilter", {{"shape", "nail"}}}}, "MeshRenderer"})}},
             {{"name", "Head"}, {"id", head}, {"pos", Pt(0, 0, kHeadLift)}}});
        if (n.ice > 0) nailChildren.push_back({{"name", "nail_ice"}});
        // the nail looks at the viewer: its forward axis (flight, hinge) is the plate's -z
        json nail = {{"name", "Dingzi01"}, {"layer", 9}, {"rot", Pt(0, 180, 0)}, {"components", nailComponents}, {"children", nailChildren}};
        children.push_back({{"name", HolderName(k)},
                            {"pos", Pt(n.at[0], n.at[1], -item.thickness / 2)},
                            {"children", json::array({{{"name", "Sprite"}}, nail})}});
    }
    node["children"] = children;
    return node;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // One test is enough for both steps: a file that could not be opened leaves the stream failed,
    // and writing to it does not clear that.
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

std::string CompileTemplate(const Source& s) {
    std::string text = "{\"name\": \"Level_" + std::to_string(s.model) + "\", \"children\": [\n";
    int headId = 0;
    std::vector<std::string> nodes;
    // machine-made and large: one item per line, no blanks
    for (std::size_t i = 0; i < s.items.size(); ++i) nodes.push_back(ItemNode(s.items[i], i, headId).dump());
    for (std::size_t r = 0; r < s.ropes.size(); ++r) {
        json attachments = json::array();
        for (const auto& attachment : s.ropes[r]) {
            const int id = attachment.first, k = attachment.second;
            // An id that belongs to no item is left out here without a word, and `k` is not
            // checked either. Build is the one that refuses such ropes, so a source should pass it
            // first.
            const auto it = std::find_if(s.items.begin(), s.items.end(), [&](const SrcItem& i) { return i.id == id; });
            if (it != s.items.end()) attachments.push_back(it->name + "/" + HolderName(static_cast<std::size_t>(k)) + "/Dingzi01");
        }
        const std::string name = r == 0 ? "Rope" : "Rope (" + std::to_string(r) + ")";
        nodes.push_back(json({{"name", name}, {"components", json::array({{{"Rope", {{"attachments", attachments}}}}})}}).dump());
    }
    // Items and ropes share one list of children, so the comma is decided over both together: only
    // the very last node goes without.
    for (std::size_t i = 0; i < nodes.size(); ++i) text += "  " + nodes[i] + (i + 1 < nodes.size() ? ",\n" : "\n");
    return text + "]}\n";
}

json LevelRow(const Source& s) {
    const auto& r = s.row;
    // Despite the key they go under, these are the ids of the items, the same ones that ItemRows
    // gives its rows.
    json ids = json::array();
    for (const auto& item : s.items) ids.push_back(item.id);
    json angle = json::array();
    for (const double a : r.info_angle) angle.push_back(static_cast<double>(Round4(a)));
    json row = {{"id", s.id},
                {"name", r.name},
                {"language_id", r.language_id},
                {"template_path", s.TemplatePath()},
                {"nail_ids", ids},
                {"match_indexs", r.match_indexs},
                {"match_colors", r.match_colors},
                {"match_colors_rd", r.match_colors_rd},
                {"bg_path", r.bg_path},
                // a normal level's album picture is drawn from its own model
                {"icon_path", s.kind == "normal" ? "level_pic_" + std::to_string(s.id) : r.icon_path},
                {"info_scale", InfoScale(r)},
                {"info_angle", angle},
                {"rotate_strength", Round4(r.rotate_strength)},
                {"random_color", r.random_color},
                {"box_weights", r.box_weights},
                {"isUseweight", r.isUseweight},
                {"difficult", r.difficult}};
    // Added after the common keys, so only rows of these kinds carry them, and at the end.
    if (s.kind == "build") row["group"] = r.group;
    if (s.kind == "easter") row["levelIconName"] = r.levelIconName;
    return row;
}

std::vector<json> ItemRows(const Source& s) {
    std::vector<json> rows;
    const std::string prefix = s.kind == "build" ? "家装关卡" : s.kind == "easter" ? "复活节" : "关卡";
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const auto& item = s.items[i];
        json colours = json::array();
        // One colour per nail in the nails' own order, so the k-th colour belongs to the k-th
        // holder in the template.
        for (const auto& n : item.nails) colours.push_back(n.color);
        json previous = json::array();
        for (const int p : item.previous) previous.push_back(p);
        // An item that waits for no other is written as [-1], not as an empty list.
        if (previous.empty()) previous.push_back(-1);
        rows.push_back({{"id", item.id},
                        {"name", item.name},
                        {"bp", prefix + std::to_string(s.id) + "物件" + std::to_string(i + 1)},
                        {"num", static_cast<int>(item.nails.size())},
                        {"colorIndexs", colours},
                        {"previousIds", previous}});
    }
    return rows;
}

// Each row takes one line, so a changed level shows as one changed line. Without rows the member
// is still written, as an empty array.
std::string TableText(const std::string& member, const std::vector<json>& rows) {
    std::string text = "{\n  \"" + member + "\": [\n";
    for (std::size_t i = 0; i < rows.size(); ++i) text += "    " + Compact(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
    return text + "  ]\n}\n";
}

bool CompileAll(const std::string& root, const std::vector<Source>& levels, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path base(root);
    std::vector<json> normal, build, easter, items;
    std::vector<std::pair<int, json>> itemRows;
    for (const auto& s : levels) {
        // Templates are written while the rows are gathered. A failure here leaves the earlier
        // templates on disk and the tables untouched.
        if (!WriteFile(base / "assets/Adr/Template" / (s.TemplatePath() + ".template"), CompileTemplate(s), error)) return false;
        (s.kind == "build" ? build : s.kind == "easter" ? easter : normal).push_back(LevelRow(s));
        // Items of all three kinds go into one table, with the id kept beside each row for
        // sorting. std::move is only a cast at this point: the id has been read as a plain int
        // before the pair takes the row over.
        for (auto& row : ItemRows(s)) itemRows.emplace_back(row["id"].get<int>(), std::move(row));
    }
    // std::sort does not keep the order of equal ids, so ids must be unique within a table for the
    // file to come out the same each time.
    auto byId = [](const json& a, const json& b) { return a["id"].get<int>() < b["id"].get<int>(); };
    std::sort(normal.begin(), normal.end(), byId);
    std::sort(build.begin(), build.end(), byId);
    std::sort(easter.begin(), easter.end(), byId);
    std::sort(itemRows.begin(), itemRows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, row] : itemRows) items.push_back(std::move(row));
    const fs::path config = base / "assets/Adr/Config";
    // The chain stops at the first table that cannot be written, so `error` names that one and the
    // later tables keep their old content.
    return WriteFile(config / "Game_LevelCfg.json", TableText("game_level", normal), error) &&
           WriteFile(config / "Game_BuildLevelCfg.json", TableText("game_buildlevel", build), error) &&
           WriteFile(config / "Game_EasterLevelCfg.json", TableText("game_easterlevel", easter), error) &&
           WriteFile(config / "Game_Level_ItemCfg.json", TableText("game_level_item", items), error);
}

}  // namespace levelgen
