#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "data/config/match_color_type.h"
#include "engine/render/material.h"

namespace Orvane {

using MaterialPtr = std::shared_ptr<eng::render::Material>;

// One group of cube materials, index for index opaque and transparent.
struct RandomMaterial {
    int Group = 0;
    std::vector<MaterialPtr> randomCubeColorList;
    std::vector<MaterialPtr> randomCubeColorTList;
};

// The nails' colours and materials of the launcher scene, handing out coloured copies made
// once per colour and kept for the run.
class NailMaterials {
public:
    std::vector<glm::vec4> nailColor1;
    std::vector<glm::vec4> nailColor2;
    std::vector<MaterialPtr> nailMaterials;
    std::vector<MaterialPtr> nailTMaterials_T;
    std::vector<RandomMaterial> RandomMaterials;

    // Nothing (logged) for a colour type without colours.
    std::optional<std::array<glm::vec4, 2>> GetNailColors(int colorType) const;
    // The same array for every nail of the colour; empty (logged) without colours.
    const std::vector<MaterialPtr>& GetNailMaterials(MatchColorType matchColorType, bool isTransparent);
    // [opaque, transparent]; nothing for an unknown group or an empty one.
    std::optional<std::array<std::vector<MaterialPtr>, 2>> GetRandomCubeColor(int group,
                                                                              bool isReverse) const;

    // The launcher scene's values: the ten colours of the placeholder art (head, then a
    // paler shank) over lit bases, and see-through bases for the pressed look.
    static NailMaterials SceneDefaults();

private:
    std::map<MatchColorType, std::vector<MaterialPtr>> cacheNailMaterialDic;
    std::map<MatchColorType, std::vector<MaterialPtr>> cacheNailMaterialTDic;
};

}  // namespace Orvane
