#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

// Every field docs/ui.md lists reads from a template value.
TEST_F(UiTest, EveryDocumentedFieldIsReadFromTemplates) {
    using tmpl::Json;
    struct Field {
        const char* cls;
        const char* name;
        Json value;
    };
    const std::vector<Field> fields = {
        {"Canvas", "renderMode", 1}, {"Canvas", "worldCamera", nullptr}, {"Canvas", "planeDistance", 50.0},
        {"Canvas", "overrideSorting", true}, {"Canvas", "sortingOrder", 440},
        {"CanvasScaler", "uiScaleMode", 1}, {"CanvasScaler", "referenceResolution", {1080, 1920}},
        {"CanvasScaler", "matchWidthOrHeight", 0.0}, {"CanvasScaler", "scaleFactor", 1.0},
        {"CanvasGroup", "alpha", 0.5}, {"CanvasGroup", "interactable", false}, {"CanvasGroup", "blocksRaycasts", false},
        {"CanvasGroup", "ignoreParentGroups", true}, {"EventSystem", "dragThreshold", 12.0},
        {"UiCamera", "orthographic", true}, {"UiCamera", "orthographicSize", 9.6}, {"UiCamera", "fieldOfView", 60.0},
        {"UiCamera", "depth", 1.0},
        {"Image", "color", "#FF8800"}, {"Image", "raycastTarget", false}, {"Image", "material", "UIGrey"},
        {"Image", "effects", {{"grey", true}, {"greyFactor", 0.5}}}, {"Image", "sprite", "Common/icon"},
        {"Image", "type", 3}, {"Image", "fillMethod", 0}, {"Image", "fillOrigin", 1}, {"Image", "fillAmount", 0.5},
        {"Image", "fillClockwise", false}, {"Image", "preserveAspect", true},
        {"RawImage", "texture", "Blur"}, {"RawImage", "uvRect", {0, 0, 1, 1}},
        {"Text", "text", "a\\nb"}, {"Text", "font", "Main"}, {"Text", "fontSize", 40}, {"Text", "fontStyle", 1},
        {"Text", "alignment", 4}, {"Text", "richText", false}, {"Text", "lineSpacing", 1.2},
        {"Text", "horizontalOverflow", 1}, {"Text", "verticalOverflow", 1},
        {"Text", "fontMaterial", {{"outlineColor", "#FFFFFF"}, {"outlineWidth", 0.3}, {"faceDilate", 0.15},
                                  {"outlineSoftness", 0.15}, {"outlineBump", 1.0}, {"name", "m"}}},
        {"Button", "interactable", false}, {"Button", "targetGraphic", nullptr}, {"Button", "onClick", Json::array()},
        {"Toggle", "isOn", true}, {"Toggle", "group", nullptr}, {"Toggle", "graphic", nullptr},
        {"Toggle", "onValueChanged", Json::array()}, {"ToggleGroup", "allowSwitchOff", true},
        {"InputField", "text", "12"}, {"InputField", "textComponent", nullptr}, {"InputField", "placeholder", nullptr},
        {"InputField", "characterLimit", 4}, {"InputField", "contentType", 1},
        {"InputField", "onValueChanged", Json::array()}, {"InputField", "onEndEdit", Json::array()},
        {"ScrollRect", "content", nullptr}, {"ScrollRect", "viewport", nullptr}, {"ScrollRect", "horizontal", false},
        {"ScrollRect", "vertical", true}, {"ScrollRect", "movementType", 2}, {"ScrollRect", "elasticity", 0.1},
        {"ScrollRect", "inertia", false}, {"ScrollRect", "decelerationRate", 0.135},
        {"ScrollRect", "scrollSensitivity", 1.0}, {"ScrollRect", "horizontalScrollbar", nullptr},
        {"ScrollRect", "verticalScrollbar", nullptr}, {"ScrollRect", "onValueChanged", Json::array()},
        {"Scrollbar", "value", 0.5}, {"Scrollbar", "size", 0.2}, {"Scrollbar", "direction", 2},
        {"Scrollbar", "handleRect", nullptr}, {"Scrollbar", "interactable", true},
        {"Scrollbar", "onValueChanged", Json::array()},
        {"HorizontalLayoutGroup", "padding", {{"left", 1}, {"right", 2}, {"top", 3}, {"bottom", 4}}},
        {"HorizontalLayoutGroup", "childAlignment", 4}, {"HorizontalLayoutGroup", "spacing", 10.0},
        {"VerticalLayoutGroup", "childForceExpandWidth", false}, {"VerticalLayoutGroup", "childForceExpandHeight", false},
        {"VerticalLayoutGroup", "childControlWidth", true}, {"VerticalLayoutGroup", "childControlHeight", true},
        {"VerticalLayoutGroup", "reverseArrangement", true},
        {"GridLayoutGroup", "cellSize", {200, 100}}, {"GridLayoutGroup", "spacing", {20, 10}},
        {"GridLayoutGroup", "startCorner", 0}, {"GridLayoutGroup", "startAxis", 1}, {"GridLayoutGroup", "constraint", 1},
        {"GridLayoutGroup", "constraintCount", 3}, {"GridLayoutGroup", "padding", {{"left", 5}}},
        {"ContentSizeFitter", "horizontalFit", 2}, {"ContentSizeFitter", "verticalFit", 1},
        {"LayoutElement", "ignoreLayout", true}, {"LayoutElement", "minWidth", 10.0}, {"LayoutElement", "minHeight", 10.0},
        {"LayoutElement", "preferredWidth", 100.0}, {"LayoutElement", "preferredHeight", 50.0},
        {"LayoutElement", "flexibleWidth", 1.0}, {"LayoutElement", "flexibleHeight", 0.0},
        {"LayoutElement", "layoutPriority", 2},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(std::string(f.cls) + "." + f.name);
        auto component = ComponentRegistry::Create(f.cls);
        ASSERT_NE(component, nullptr);
        tmpl::ReadContext ctx;
        EXPECT_TRUE(tmpl::ReadField(*component, f.name, f.value, ctx));
        EXPECT_FALSE(ctx.Failed()) << (ctx.Errors().empty() ? "" : ctx.Errors().front());
    }
    for (const char* cls : {"GraphicRaycaster", "RectMask2D", "RectMask"}) EXPECT_TRUE(ComponentRegistry::IsRegistered(cls));
}

TEST(HtmlColor, ReadsHexFormsAndNamesButNotBareDigits) {
    struct Case {
        const char* text;
        bool ok;
        glm::vec4 colour;
    };
    const Case cases[] = {
        {"#ffffff", true, {1, 1, 1, 1}},     {"#FF000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#0f0", true, {0, 1, 0, 1}},        {"red", true, {1, 0, 0, 1}},
        {"ffffff", false, {}},               {"#ggg", false, {}},
        {"#12345", false, {}},               {"", false, {}},
    };
    for (const auto& c : cases) {
        glm::vec4 out(-1.0f);
        EXPECT_EQ(ParseHtmlColor(c.text, out), c.ok) << c.text;
        if (c.ok) {
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.colour[i], 1e-6) << c.text;
        } else {
            EXPECT_EQ(out, glm::vec4(-1.0f)) << c.text;
        }
    }
}

TEST_F(UiTest, NativeSizeComesFromTheResolvedSprite) {
    SetSpriteResolver([](const std::string& name) -> std::shared_ptr<const Sprite> {
        if (name != "Items/coin") return nullptr;
        auto s = std::make_shared<Sprite>();
        s->atlas = "Items";
        s->name = "coin";
        s->size = {64, 48};
        return s;
    });
    auto* image = MakeImage(canvasObject, "Icon", {0, 0}, {10, 10});
    image->SetSpriteName("Items/coin");
    image->SetNativeSize();
    EXPECT_EQ(image->Rect()->Size(), glm::vec2(64, 48));
    image->SetSpriteName("Other/none");
    EXPECT_EQ(image->GetSprite()->name, "none");  // unknown: a sprite carrying only its name
    EXPECT_EQ(image->GetSprite()->size, glm::vec2(0, 0));
}

}  // namespace
}  // namespace eng::ui
