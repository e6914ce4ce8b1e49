#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace eng::ui {

enum class DrawKind { Image, RawImage, Text, Renderer };

// What the renderer needs to draw one UI element, in draw order.
struct DrawItem {
    DrawKind kind = DrawKind::Image;
    const Graphic* graphic = nullptr;
    ISortingRenderer* renderer = nullptr;
    const UiCamera* camera = nullptr;  // null on overlay canvases (world is screen pixels)
    int sortingOrder = 0;
    // Lower-left, upper-left, upper-right, lower-right in world space.
    std::array<glm::vec3, 4> corners{};
    glm::vec4 color{1.0f};  // alpha includes canvas groups
    std::string material;
    GraphicEffects effects;
    bool clipped = false;
    Rect clip;  // screen pixels

    // images
    std::shared_ptr<const Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // raw images
    std::string texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    // labels: runs placed from the rect's top-left corner
    const TextLayout* text = nullptr;
    const TextMaterial* textMaterial = nullptr;
    std::string font;
};

// The frame's UI as data, from the walk the UI keeps (CurrentUi). out is reused, so
// keeping it allocates once the page has settled; scratch is no longer written.
void BuildDrawList(std::vector<DrawItem>& out, std::vector<UiElement>& scratch);

}  // namespace eng::ui
