#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/asset.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_camera.h"

// The toolbox helpers that need the UI: coordinates between world, screen and page,
// pointer tests, number rolls, stars, sizes, sprite texts and award-box sprites.
namespace Orvane::Utils {

// A world object's point seen by `camera`: in the local space of uiElement's parent
// rect for a screen-space-camera canvas, the screen point for an overlay canvas, else
// zero. A missing object logs "转换目标为空" and gives zero.
glm::vec3 GetScreenPos(const eng::GameObject* worldObject, const eng::ui::UiCamera* camera,
                       const eng::ui::RectTransform* uiElement, const eng::ui::Canvas* mcanvas,
                       const eng::ui::UiCamera* uicamera);
// The UI element's screen point moved right by (fill - 0.5) x width, turned into a
// world point by wCamera at the element's own world depth.
glm::vec3 UIToWorld(const eng::Transform* uiTransform, const eng::ui::UiCamera* wCamera,
                    const eng::ui::UiCamera* uiCamera, float fill, float width);
// Whether a UI ray at the pointer hits an object on the "UI" layer; false without an
// event system.
bool IsPointerOverSceneObject();
// The same for pages; also true while input is blocked (the event system is off).
bool IsPointerOverPage();

// Tweens the label's number from startValue to endValue over time: one decimal
// (halves to even) in its shortest form, then suffix. `ac` runs at the end.
eng::tween::Tween DoTextNumberRoll(float startValue, float endValue, std::string suffix, float time,
                                   eng::ui::Text* label, std::function<void()> ac = nullptr);
// The number roll's text of one value.
std::string NumberRollText(float value, std::string_view suffix);

// Ten copies of the star fly one after another (0.1 s apart, 0.1 s each) from start to
// target; Num and duration are not used. evercb after each, fincb after the tenth.
void SpawnStars(const eng::ui::RectTransform* start, const eng::ui::RectTransform* target,
                const eng::GameObject& starTemplate, float Num, float duration,
                const std::function<void()>& evercb, const std::function<void()>& fincb);

void SetWidthAndMaintainAspect(eng::ui::RectTransform* rectTransform, float newWidth);

// One inline-sprite tag per character: "12" names the sprites "1" and "2".
std::string TextToSpriteText(std::string_view text);

// The sprite names of a reward box; the config side installs the lookup.
struct AwardBoxSprites {
    std::string BoxOpen;
    std::string BoxClose;
};
// Row boxId of the reward-box table, or none; row 1 stands in for a missing row.
void SetAwardBoxLookup(std::function<const AwardBoxSprites*(int boxId)> lookup);
// Calls spCB with the box's open or closed sprite from the reward atlas (null when
// the atlas or the sprite is missing).
void LoadAwardBoxSprite(int boxId, bool isOpen,
                        std::function<void(std::shared_ptr<eng::assets::Sprite>)> spCB);

}  // namespace Orvane::Utils
