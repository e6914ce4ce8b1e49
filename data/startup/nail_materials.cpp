/*
 * Builds the materials that colour the nails and the random cubes, and hands them out.
 * SceneDefaults turns one RGB table into two colour lists, the base materials and two cube groups.
 * GetNailMaterials copies the bases in a colour's pair on first request and caches them, while
 * GetRandomCubeColor draws afresh from the ready-made groups on each call. Colour types count from
 * 1, the lists from 0.
 */
#include "data/startup/nail_materials.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/system/random.h"

namespace Orvane {
namespace {

// a copy of the scene's material in the colour, as every renderer of the nail shares it;
// the base keeps its own see-through strength
MaterialPtr Copy(const MaterialPtr& base, const glm::vec4& color) {
    // Without a base, a default material is coloured instead, so the caller gets a usable pointer
    // either way.
    auto copy =
        base ? std::make_shared<eng::render::Material>(*base) : std::make_shared<eng::render::Material>();
    const float alpha = base ? base->GetColor("_Color").a : 1.0f;
    // The two alphas multiply. A see-through base at 0.45 with an opaque colour stays at 0.45, and
    // a missing base counts as 1.
    copy->SetColor(glm::vec4(glm::vec3(color), color.a * alpha));
    return copy;
}

// one palette with tools/art, so a nail matches the box of its colour; chosen so that every
// pair stays apart by look (nail_palette_test), the indigo and purple above all
constexpr std::array<std::array<int, 3>, 10> kNailRgb{{{230, 60, 70},
                                                       {252, 153, 51},
                                                       {250, 214, 60},
                                                       {115, 204, 82},
                                                       {40, 176, 160},
                                                       {66, 166, 245},
                                                       {64, 58, 180},
                                                       {200, 76, 206},
                                                       {255, 158, 208},
                                                       {140, 100, 74}}};

constexpr float kCubeSeeThrough = 0.35f;

}  // namespace

NailMaterials NailMaterials::SceneDefaults() {
    NailMaterials m;
    for (const auto& rgb : kNailRgb) {
        const glm::vec3 c(static_cast<float>(rgb[0]) / 255.0f, static_cast<float>(rgb[1]) / 255.0f,
                          static_cast<float>(rgb[2]) / 255.0f);
        m.nailColor1.emplace_back(c, 1.0f);
        // The second colour is the first moved 45% of the way to a light grey. A red of 230 is
        // 0.902 and becomes 0.902 * 0.55 + 0.86 * 0.45 = 0.883, while a green of 60 rises from
        // 0.235 to 0.516.
        m.nailColor2.emplace_back(glm::mix(c, glm::vec3(0.86f), 0.45f), 1.0f);
    }
    using eng::render::Material;
    using eng::render::Shader;
    // The order matters: GetNailMaterials gives entry 0 the first colour of the pair and entry 1
    // the second. The transparent list below keeps the same order.
    m.nailMaterials = {std::make_shared<Material>(Shader::Lit, "NailHead"),
                       std::make_shared<Material>(Shader::Lit, "NailBody")};
    for (const char* name : {"NailHead_T", "NailBody_T"}) {
        auto see = std::make_shared<Material>(Shader::LitTransparent, name);
        see->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.45f));
        m.nailTMaterials_T.push_back(std::move(see));
    }
    // the random-colour cubes: group 1 any one of the nail colours, group 1000 a cream base
    // beside one of them; each with its see-through twin for the pressed look
    RandomMaterial single{1, {}, {}};
    RandomMaterial pair{1000, {}, {}};
    // Adds to both lists in one step, so an index means the same colour in the solid and the
    // see-through list.
    const auto add = [](RandomMaterial& group, const glm::vec3& c, const std::string& name) {
        auto solid = std::make_shared<Material>(Shader::Lit, name);
        solid->SetColor(glm::vec4(c, 1.0f));
        group.randomCubeColorList.push_back(std::move(solid));
        auto see = std::make_shared<Material>(Shader::LitTransparent, name + "_T");
        see->SetColor(glm::vec4(c, kCubeSeeThrough));
        group.randomCubeColorTList.push_back(std::move(see));
    };
    // The base has to be added first, because GetRandomCubeColor takes index 0 of this group as
    // the fixed half of every pair.
    add(pair, glm::vec3(0.96f, 0.93f, 0.86f), "Cube_Base");
    for (std::size_t i = 0; i < m.nailColor1.size(); ++i) {
        add(single, glm::vec3(m.nailColor1[i]), fmt::format("Cube_{0}", i + 1));
        // Group 1000 ends up with 11 entries, the base and ten colours, and group 1 with ten.
        add(pair, glm::vec3(m.nailColor1[i]), fmt::format("Cube_{0}", i + 1));
    }
    m.RandomMaterials = {std::move(single), std::move(pair)};
    return m;
}

std::optional<std::array<glm::vec4, 2>> NailMaterials::GetNailColors(int colorType) const {
    // Type 1 reads index 0 and type 10 index 9. With the ten default colours, types 0 and 11 are
    // both refused.
    const int i = colorType - 1;
    if (i < 0 || i >= static_cast<int>(nailColor1.size()) || i >= static_cast<int>(nailColor2.size())) {
        eng::log::Error(fmt::format("GetNailColors: no colours for colour type {0}", colorType));
        return std::nullopt;
    }
    return std::array<glm::vec4, 2>{nailColor1[i], nailColor2[i]};
}

const std::vector<MaterialPtr>& NailMaterials::GetNailMaterials(MatchColorType matchColorType,
                                                                bool isTransparent) {
    // Solid and see-through copies are cached apart, since the same colour type is the key for
    // both. A cached entry is returned as it is, so colours changed later do not reach it.
    auto& cache = isTransparent ? cacheNailMaterialTDic : cacheNailMaterialDic;
    const auto& bases = isTransparent ? nailTMaterials_T : nailMaterials;
    if (const auto it = cache.find(matchColorType); it != cache.end()) return it->second;
    // Static because the function returns a reference, which must outlive the call. The empty
    // result is not cached, so each request for an unknown colour logs its error again.
    static const std::vector<MaterialPtr> kNone;
    const auto colors = GetNailColors(static_cast<int>(matchColorType));
    if (!colors) return kNone;
    std::vector<MaterialPtr> copies;
    // Any base after the second also takes the second colour, which keeps the index inside the
    // pair.
    copies.reserve(bases.size());
    // one base per colour of the pair
    for (std::size_t i = 0; i < bases.size(); ++i) copies.push_back(Copy(bases[i], (*colors)[i < 2 ? i : 1]));
    return cache.emplace(matchColorType, std::move(copies)).first->second;
}

std::optional<std::array<std::vector<MaterialPtr>, 2>> NailMaterials::GetRandomCubeColor(
    int group, bool isReverse) const {
    const RandomMaterial* found = nullptr;
    for (const auto& candidate : RandomMaterials) {
        if (candidate.Group == group) {
            found = &candidate;
            break;
        }
    }
    if (found == nullptr) return std::nullopt;
    const auto& list = found->randomCubeColorList;
    const auto& tList = found->randomCubeColorTList;
    // The shorter list sets the limit, so one index is valid in both.
    const int size = static_cast<int>(std::min(list.size(), tList.size()));
    auto& random = eng::random::Shared();
    if (group == 1000) {
        // two different colours: index 0 and one of the others
        if (size < 2) return std::nullopt;
        // Starting at 1 leaves the base out of the draw, so the two halves are never the same
        // entry.
        const int a = random.Range(1, size);
        // Reversing swaps the halves in both lists alike, so solid and see-through still match by
        // position.
        if (isReverse)
            return std::array<std::vector<MaterialPtr>, 2>{{{list[a], list[0]}, {tList[a], tList[0]}}};
        return std::array<std::vector<MaterialPtr>, 2>{{{list[0], list[a]}, {tList[0], tList[a]}}};
    }
    if (size < 1) return std::nullopt;
    const int k = random.Range(0, size);
    // Here each list holds one material, not two as in group 1000, so callers have to go by the
    // list's size.
    return std::array<std::vector<MaterialPtr>, 2>{{{list[k]}, {tList[k]}}};
}

}  // namespace Orvane
