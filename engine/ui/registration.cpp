#include "engine/ui/registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_event_codec.h"


namespace eng::ui {

struct Registration {
    static void Rect(GameObject& node, const tmpl::Json& value, tmpl::ReadContext& ctx) {
        if (!value.is_object()) return ctx.Fail("rect: expected an object of anchorMin, anchorMax, pivot, pos, size");
        auto* rt = AsRect(node.GetTransform());
        if (rt == nullptr) rt = AsRect(node.ReplaceTransform(std::make_unique<RectTransform>()));
        if (rt == nullptr) return ctx.Fail("rect: the node cannot take a RectTransform");
        glm::vec2 anchorMin = rt->AnchorMin(), anchorMax = rt->AnchorMax(), pivot = rt->Pivot();
        glm::vec2 size = rt->SizeDelta(), pos = rt->AnchoredPosition();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            glm::vec2* slot = key == "anchorMin"                           ? &anchorMin
                              : key == "anchorMax"                         ? &anchorMax
                              : key == "pivot"                             ? &pivot
                              : (key == "size" || key == "sizeDelta")      ? &size
                              : (key == "pos" || key == "anchoredPosition") ? &pos
                                                                           : nullptr;
            if (slot == nullptr) {
                ctx.Warn("rect: unknown key " + key);
                continue;
            }
            if (it->is_number() && (key == "anchorMin" || key == "anchorMax" || key == "pivot")) {
                *slot = glm::vec2(it->get<float>());
                continue;
            }
            tmpl::Codec<glm::vec2>::Read(*it, *slot, ctx);
        }
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
    }

    static void All() {
        using tmpl::Fields;
        ComponentRegistry::Register<UiCamera>("UiCamera");
        Fields<UiCamera>::Add("orthographic", &UiCamera::orthographic_);
        Fields<UiCamera>::Add("orthographicSize", &UiCamera::orthographicSize_);
        Fields<UiCamera>::Add("fieldOfView", &UiCamera::fieldOfView_);
        Fields<UiCamera>::Add("depth", &UiCamera::depth_);

        ComponentRegistry::Register<Canvas>("Canvas");
        Fields<Canvas>::Add("renderMode", &Canvas::renderMode_);
        Fields<Canvas>::Add("worldCamera", &Canvas::worldCamera_);
        Fields<Canvas>::Add("planeDistance", &Canvas::planeDistance_);
        Fields<Canvas>::Add("overrideSorting", &Canvas::overrideSorting_);
        Fields<Canvas>::Add("sortingOrder", &Canvas::sortingOrder_);
        ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
        Fields<CanvasScaler>::Add("uiScaleMode", &CanvasScaler::mode_);
        Fields<CanvasScaler>::Add("referenceResolution", &CanvasScaler::reference_);
        Fields<CanvasScaler>::Add("matchWidthOrHeight", &CanvasScaler::match_);
        Fields<CanvasScaler>::Add("scaleFactor", &CanvasScaler::constantScale_);
        ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
        Fields<CanvasGroup>::Add("alpha", &CanvasGroup::alpha_);
        Fields<CanvasGroup>::Add("interactable", &CanvasGroup::interactable_);
        Fields<CanvasGroup>::Add("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
        Fields<CanvasGroup>::Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
        ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
        ComponentRegistry::Register<RectMask>("RectMask2D");
        ComponentRegistry::Register<RectMask>("RectMask");
        ComponentRegistry::Register<EventSystem>("EventSystem");
        Fields<EventSystem>::Add("dragThreshold", &EventSystem::dragThreshold_);

        Fields<GraphicEffects>::Add("grey", &GraphicEffects::grey);
        Fields<GraphicEffects>::Add("greyMode", &GraphicEffects::greyMode);
        Fields<GraphicEffects>::Add("greyFactor", &GraphicEffects::greyFactor);
        Fields<GraphicEffects>::Add("shine", &GraphicEffects::shine);
        Fields<GraphicEffects>::Add("shinePlaying", &GraphicEffects::shinePlaying);
        Fields<GraphicEffects>::Add("shadow", &GraphicEffects::shadow);
        Fields<GraphicEffects>::Add("shadowColor", &GraphicEffects::shadowColor);
        Fields<GraphicEffects>::Add("shadowDistance", &GraphicEffects::shadowDistance);
        Fields<Graphic>::Add("color", &Graphic::color_);
        Fields<Graphic>::Add("raycastTarget", &Graphic::raycastTarget_);
        Fields<Graphic>::Add("material", &Graphic::material_);
        Fields<Graphic>::Add("effects", &Graphic::effects_);
        ComponentRegistry::Register<Image>("Image");
        Fields<Image>::Add("sprite", &Image::spriteName_);
        Fields<Image>::Add("type", &Image::type_);
        Fields<Image>::Add("fillMethod", &Image::fillMethod_);
        Fields<Image>::Add("fillOrigin", &Image::fillOrigin_);
        Fields<Image>::Add("fillAmount", &Image::fillAmount_);
        Fields<Image>::Add("fillClockwise", &Image::fillClockwise_);
        Fields<Image>::Add("preserveAspect", &Image::preserveAspect_);
        ComponentRegistry::Register<RawImage>("RawImage");
        Fields<RawImage>::Add("texture", &RawImage::texture_);
        Fields<RawImage>::Add("uvRect", &RawImage::uvRect_);

        Fields<TextMaterial>::Add("name", &TextMaterial::name);
        Fields<TextMaterial>::Add("outlineColor", &TextMaterial::outlineColor);
        Fields<TextMaterial>::Add("outlineWidth", &TextMaterial::outlineWidth);
        Fields<TextMaterial>::Add("faceDilate", &TextMaterial::faceDilate);
        Fields<TextMaterial>::Add("outlineSoftness", &TextMaterial::outlineSoftness);
        Fields<TextMaterial>::Add("outlineBump", &TextMaterial::outlineBump);
        ComponentRegistry::Register<Text>("Text");
        Fields<Text>::Add("text", &Text::text_);
        Fields<Text>::Add("font", &Text::font_);
        Fields<Text>::Add("fontSize", &Text::fontSize_);
        Fields<Text>::Add("fontStyle", &Text::style_);
        Fields<Text>::Add("alignment", &Text::alignment_);
        Fields<Text>::Add("richText", &Text::richText_);
        Fields<Text>::Add("lineSpacing", &Text::lineSpacing_);
        Fields<Text>::Add("horizontalOverflow", &Text::horizontalOverflow_);
        Fields<Text>::Add("verticalOverflow", &Text::verticalOverflow_);
        Fields<Text>::Add("fontMaterial", &Text::material_);

        Fields<Selectable>::Add("interactable", &Selectable::interactable_);
        Fields<Selectable>::Add("targetGraphic", &Selectable::targetGraphic_);
        ComponentRegistry::Register<Button>("Button");
        Fields<Button>::Add("onClick", &Button::onClick_);
        ComponentRegistry::Register<Toggle>("Toggle");
        Fields<Toggle>::Add("isOn", &Toggle::isOn_);
        Fields<Toggle>::Add("group", &Toggle::group_);
        Fields<Toggle>::Add("graphic", &Toggle::graphic_);
        Fields<Toggle>::Add("onValueChanged", &Toggle::onValueChanged_);
        ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
        Fields<ToggleGroup>::Add("allowSwitchOff", &ToggleGroup::allowSwitchOff_);

        Fields<Padding>::Add("left", &Padding::left);
        Fields<Padding>::Add("right", &Padding::right);
        Fields<Padding>::Add("top", &Padding::top);
        Fields<Padding>::Add("bottom", &Padding::bottom);
        ComponentRegistry::Register<LayoutElement>("LayoutElement");
        Fields<LayoutElement>::Add("ignoreLayout", &LayoutElement::ignoreLayout_);
        Fields<LayoutElement>::Add("minWidth", &LayoutElement::minWidth_);
        Fields<LayoutElement>::Add("minHeight", &LayoutElement::minHeight_);
        Fields<LayoutElement>::Add("preferredWidth", &LayoutElement::preferredWidth_);
        Fields<LayoutElement>::Add("preferredHeight", &LayoutElement::preferredHeight_);
        Fields<LayoutElement>::Add("flexibleWidth", &LayoutElement::flexibleWidth_);
        Fields<LayoutElement>::Add("flexibleHeight", &LayoutElement::flexibleHeight_);
        Fields<LayoutElement>::Add("layoutPriority", &LayoutElement::priority_);
        Fields<LayoutGroup>::Add("padding", &LayoutGroup::padding_);
        Fields<LayoutGroup>::Add("childAlignment", &LayoutGroup::alignment_);
        Fields<HorizontalOrVerticalLayoutGroup>::Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing_);
        Fields<HorizontalOrVerticalLayoutGroup>::Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::expandWidth_);
        Fields<HorizontalOrVerticalLayoutGroup>::Add("childForceExpandHeight",
                                                     &HorizontalOrVerticalLayoutGroup::expandHeight_);
        Fields<HorizontalOrVerticalLayoutGroup>::Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_);
        Fields<HorizontalOrVerticalLayoutGroup>::Add("childControlHeight",
                                                     &HorizontalOrVerticalLayoutGroup::controlHeight_);
        Fields<HorizontalOrVerticalLayoutGroup>::Add("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverse_);
        ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
        ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
        Fields<GridLayoutGroup>::Add("cellSize", &GridLayoutGroup::cellSize_);
        Fields<GridLayoutGroup>::Add("spacing", &GridLayoutGroup::spacing_);
        Fields<GridLayoutGroup>::Add("startCorner", &GridLayoutGroup::startCorner_);
        Fields<GridLayoutGroup>::Add("startAxis", &GridLayoutGroup::startAxis_);
        Fields<GridLayoutGroup>::Add("constraint", &GridLayoutGroup::constraint_);
        Fields<GridLayoutGroup>::Add("constraintCount", &GridLayoutGroup::constraintCount_);
        ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
        Fields<ContentSizeFitter>::Add("horizontalFit", &ContentSizeFitter::horizontalFit_);
        Fields<ContentSizeFitter>::Add("verticalFit", &ContentSizeFitter::verticalFit_);

        ComponentRegistry::Register<ScrollRect>("ScrollRect");
        Fields<ScrollRect>::Add("content", &ScrollRect::content_);
        Fields<ScrollRect>::Add("viewport", &ScrollRect::viewport_);
        Fields<ScrollRect>::Add("horizontal", &ScrollRect::horizontal_);
        Fields<ScrollRect>::Add("vertical", &ScrollRect::vertical_);
        Fields<ScrollRect>::Add("movementType", &ScrollRect::movement_);
        Fields<ScrollRect>::Add("elasticity", &ScrollRect::elasticity_);
        Fields<ScrollRect>::Add("inertia", &ScrollRect::inertia_);
        Fields<ScrollRect>::Add("decelerationRate", &ScrollRect::decelerationRate_);
        Fields<ScrollRect>::Add("scrollSensitivity", &ScrollRect::scrollSensitivity_);
        Fields<ScrollRect>::Add("horizontalScrollbar", &ScrollRect::horizontalScrollbar_);
        Fields<ScrollRect>::Add("verticalScrollbar", &ScrollRect::verticalScrollbar_);
        Fields<ScrollRect>::Add("onValueChanged", &ScrollRect::onValueChanged_);
        ComponentRegistry::Register<Scrollbar>("Scrollbar");
        Fields<Scrollbar>::Add("value", &Scrollbar::value_);
        Fields<Scrollbar>::Add("size", &Scrollbar::size_);
        Fields<Scrollbar>::Add("direction", &Scrollbar::direction_);
        Fields<Scrollbar>::Add("handleRect", &Scrollbar::handle_);
        Fields<Scrollbar>::Add("interactable", &Scrollbar::interactable_);
        Fields<Scrollbar>::Add("onValueChanged", &Scrollbar::onValueChanged_);
        ComponentRegistry::Register<InputField>("InputField");
        Fields<InputField>::Add("text", &InputField::text_);
        Fields<InputField>::Add("textComponent", &InputField::textComponent_);
        Fields<InputField>::Add("placeholder", &InputField::placeholder_);
        Fields<InputField>::Add("characterLimit", &InputField::characterLimit_);
        Fields<InputField>::Add("contentType", &InputField::contentType_);
        Fields<InputField>::Add("onValueChanged", &InputField::onValueChanged_);
        Fields<InputField>::Add("onEndEdit", &InputField::onEndEdit_);

        tmpl::RegisterNodeReader("rect", &Registration::Rect);
    }
};

void RegisterComponents() { Registration::All(); }

}  // namespace eng::ui
