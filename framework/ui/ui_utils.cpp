/*
 * Free helpers that convert points between world, screen and page space, test the pointer against
 * the UI, animate labels and stars, and build sprite tags. They keep no state between calls except
 * the installed award-box lookup and a reused buffer of ray hits. The animated helpers return at
 * once and finish in tween callbacks, so what those callbacks need is held by shared or weak
 * pointers. SetAwardBoxLookup has to run before LoadAwardBoxSprite can find a row.
 */
#include "framework/ui/ui_utils.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_tweens.h"
#include "framework/assets/res_loader.h"

namespace Orvane::Utils {
namespace {

struct AwardBoxState {
    std::function<const AwardBoxSprites*(int)> lookup;
};
// Holds the lookup from its first installation. The setter goes through Get, while the loader uses
// Peek and has to handle null.
eng::Lazy<AwardBoxState>& AwardBoxes() {
    static eng::Lazy<AwardBoxState> state;
    return state;
}

bool UiHitAtPointer(eng::ui::EventSystem& es) {
    // Kept per thread and reused, so a pointer test run every frame need not allocate a new list.
    static thread_local std::vector<eng::ui::RaycastResult> hits;
    es.RaycastAll(eng::input::PrimaryPointer().position, hits);
    int ui = eng::layers::NameToLayer("UI");
    for (const auto& hit : hits) {
        if (hit.gameObject != nullptr && hit.gameObject->Layer() == ui) return true;
    }
    return false;
}

}  // namespace

glm::vec3 GetScreenPos(const eng::GameObject* worldObject, const eng::ui::UiCamera* camera,
                       const eng::ui::RectTransform* uiElement, const eng::ui::Canvas* mcanvas,
                       const eng::ui::UiCamera* uicamera) {
    if (worldObject == nullptr) {
        eng::log::Error("转换目标为空");
        return glm::vec3(0.0f);
    }
    glm::vec3 world = worldObject->GetTransform()->Position();
    // With no camera the world position itself serves as the screen point.
    glm::vec3 screen = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    if (mcanvas == nullptr) return glm::vec3(0.0f);
    switch (mcanvas->GetRenderMode()) {
        case eng::ui::RenderMode::ScreenSpaceCamera: {
            const eng::ui::RectTransform* parent =
                uiElement != nullptr ? eng::ui::AsRect(uiElement->GetParent()) : nullptr;
            glm::vec2 local;
            // The result is meant for uiElement's local position, which is measured in its
            // parent's space. An element without a parent rect, or a point that cannot be
            // projected onto that rect, gives zero.
            if (parent == nullptr ||
                !eng::ui::ScreenPointToLocalPointInRectangle(*parent, glm::vec2(screen), uicamera, local)) {
                return glm::vec3(0.0f);
            }
            return {local.x, local.y, 0.0f};
        }
        case eng::ui::RenderMode::ScreenSpaceOverlay:
            return screen;
        default:
            return glm::vec3(0.0f);
    }
}

glm::vec3 UIToWorld(const eng::Transform* uiTransform, const eng::ui::UiCamera* wCamera,
                    const eng::ui::UiCamera* uiCamera, float fill, float width) {
    if (uiTransform == nullptr || wCamera == nullptr) return glm::vec3(0.0f);
    glm::vec3 world = uiTransform->Position();
    glm::vec2 screen = eng::ui::WorldToScreenPoint(uiCamera, world);
    // The shift is in screen units. With width 200, fill 1 moves the point 100 to the right, fill
    // 0 moves it 100 to the left, and fill 0.5 leaves it in place.
    screen.x += (fill - 0.5f) * width;
    return wCamera->ScreenToWorldPoint(screen, world.z);
}

bool IsPointerOverSceneObject() {
    eng::ui::EventSystem* es = eng::ui::EventSystem::Current();
    return es != nullptr && UiHitAtPointer(*es);
}

bool IsPointerOverPage() {
    eng::ui::EventSystem* es = eng::ui::EventSystem::Current();
    if (es == nullptr) return false;
    // a blocked page takes every touch, so nothing beneath may react to it
    if (!es->Enabled()) return true;
    return UiHitAtPointer(*es);
}

std::string NumberRollText(float value, std::string_view suffix) {
    // 12.25 becomes 122.5, which ties to the even 122 and gives 12.2. -0.04 becomes -0.4 and
    // rounds to negative zero, which the next line turns into plain zero. Dividing as a double
    // lets to_chars find the short form "12.2".
    double rounded = std::nearbyint(static_cast<double>(value) * 10.0) / 10.0;  // ties to even
    if (rounded == 0.0) rounded = 0.0;                                          // never "-0"
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), rounded);
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0");
    text += suffix;
    return text;
}

eng::tween::Tween DoTextNumberRoll(float startValue, float endValue, std::string suffix, float time,
                                   eng::ui::Text* label, std::function<void()> ac) {
    // An empty tween comes back and the completion callback does not run.
    if (label == nullptr) return {};
    // The getter and setter outlive this call, so they share the current number on the heap. The
    // label is held weakly, so a step after its destruction updates the number and writes no text.
    auto value = std::make_shared<float>(startValue);
    eng::Weak<eng::ui::Text> weak(label);
    auto tween = eng::tween::To<float>([value] { return *value; },
                                       [value, weak, suffix](float v) {
                                           *value = v;
                                           if (eng::ui::Text* l = weak.Get())
                                               l->SetText(NumberRollText(v, suffix));
                                       },
                                       endValue, time, label);
    if (ac) tween.OnComplete(std::move(ac));
    return tween;
}

void SpawnStars(const eng::ui::RectTransform* start, const eng::ui::RectTransform* target,
                const eng::GameObject& starTemplate, float Num, float duration,
                const std::function<void()>& evercb, const std::function<void()>& fincb) {
    (void)Num;
    (void)duration;
    if (start == nullptr || target == nullptr) return;
    constexpr int kStars = 10;
    // One count shared by the ten completion callbacks, which run after this function has
    // returned.
    auto arrived = std::make_shared<int>(0);
    // Stars become siblings of the target, so its anchored position can be used as their
    // destination. The start may sit under another parent, which is why its world position is
    // copied instead.
    eng::GameObject* parent = target->GetGameObject()->Parent();
    for (int i = 0; i < kStars; ++i) {
        eng::GameObject* star = eng::Instantiate(starTemplate, parent);
        if (star == nullptr) continue;
        star->GetTransform()->SetPosition(start->Position());
        auto* rect = eng::ui::AsRect(star->GetTransform());
        if (rect == nullptr) continue;
        eng::Weak<eng::GameObject> weak(star);
        eng::ui::tweens::AnchorPos(rect, target->AnchoredPosition(), 0.1f)
            .SetEase(eng::tween::Ease::InOutQuad)
            .SetDelay(static_cast<float>(i) * 0.1f)
            .OnComplete([weak, arrived, evercb, fincb] {
                if (evercb) evercb();
                // Looked up after evercb has run, because that callback may itself have destroyed
                // the star.
                if (eng::GameObject* s = weak.Get()) {
                    s->SetActive(false);
                    eng::Destroy(s);
                }
                if (++*arrived == kStars && fincb) fincb();
            });
    }
}

void SetWidthAndMaintainAspect(eng::ui::RectTransform* rectTransform, float newWidth) {
    if (rectTransform == nullptr) return;
    glm::vec2 size = rectTransform->SizeDelta();
    // Also avoids a division by zero below. A size of 200 x 100 set to width 400 becomes 400 x
    // 200.
    if (size.x == 0.0f) return;  // no aspect to keep
    rectTransform->SetSizeDelta({newWidth, size.y * newWidth / size.x});
}

std::string TextToSpriteText(std::string_view text) {
    std::string out;
    // whole UTF-8 characters, so a Chinese digit names its own sprite
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        // The lead byte gives the length: "五" starts with 0xE4, so three bytes go into one tag.
        // Other bytes below 0xC0 count as one character. A character cut off at the end of the
        // text is still within bounds, because substr clamps its length.
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            len = 4;
        } else if (lead >= 0xE0) {
            len = 3;
        } else if (lead >= 0xC0) {
            len = 2;
        }
        out += "<sprite name=\"";
        out += text.substr(i, len);
        out += "\">";
        i += len;
    }
    return out;
}

void SetAwardBoxLookup(std::function<const AwardBoxSprites*(int boxId)> lookup) {
    AwardBoxes().Get().lookup = std::move(lookup);
}

void LoadAwardBoxSprite(int boxId, bool isOpen,
                        std::function<void(std::shared_ptr<eng::assets::Sprite>)> spCB) {
    AwardBoxState* state = AwardBoxes().Peek();
    const AwardBoxSprites* row = nullptr;
    if (state != nullptr && state->lookup) {
        row = state->lookup(boxId);
        if (row == nullptr) row = state->lookup(1);
    }
    if (row == nullptr) {
        eng::log::Error("LoadAwardBoxSprite: no reward box row " + std::to_string(boxId));
        return;
    }
    // Copied out of the row, so the atlas callback does not depend on how long the lookup's row
    // stays valid.
    std::string name = isOpen ? row->BoxOpen : row->BoxClose;
    ResLoader::LoadSpriteAtlasReward(
        [name, spCB = std::move(spCB)](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
            if (spCB) spCB(atlas ? atlas->GetSprite(name) : nullptr);
        });
}

}  // namespace Orvane::Utils
