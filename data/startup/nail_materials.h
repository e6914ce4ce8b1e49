#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {

// The nail colours: xx1 .. xx10.
enum class MatchColorType { None = 0, xx1, xx2, xx3, xx4, xx5, xx6, xx7, xx8, xx9, xx10 };

struct MaterialColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const MaterialColor&, const MaterialColor&) = default;
};

// A material as the scene sets it up: its name and colour. The renderer keeps its own
// material behind `native`, which a copy made through the copier carries over.
struct GameMaterial {
    std::string name;
    MaterialColor color;
    std::shared_ptr<void> native;
};
using MaterialPtr = std::shared_ptr<GameMaterial>;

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
    // How a coloured copy of a base material is made; the renderer installs its own. The
    // default copies the record and sets its colour (enough without a renderer).
    using Copier = std::function<MaterialPtr(const MaterialPtr& base, const MaterialColor& color)>;
    static void SetCopier(Copier copier);

    std::vector<MaterialColor> nailColor1;
    std::vector<MaterialColor> nailColor2;
    std::vector<MaterialPtr> nailMaterials;
    std::vector<MaterialPtr> nailTMaterials_T;
    std::vector<RandomMaterial> RandomMaterials;

    // Nothing (logged) for a colour type without colours.
    std::optional<std::array<MaterialColor, 2>> GetNailColors(int colorType) const;
    // The same array for every nail of the colour; empty (logged) without colours.
    const std::vector<MaterialPtr>& GetNailMaterials(MatchColorType matchColorType, bool isTransparent);
    // [opaque, transparent]; nothing for an unknown group or an empty one.
    std::optional<std::array<std::vector<MaterialPtr>, 2>> GetRandomCubeColor(int group, bool isReverse) const;

private:
    std::map<MatchColorType, std::vector<MaterialPtr>> cacheNailMaterialDic;
    std::map<MatchColorType, std::vector<MaterialPtr>> cacheNailMaterialTDic;
};

}  // namespace Orvane
