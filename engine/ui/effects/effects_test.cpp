#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/font.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

class EffectsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterEffectComponents();
    }
};

TEST_F(EffectsTest, GreyCoversTheSubtreeAndShineSweepsWhilePlaying) {
    auto* button = MakeImage(canvasObject, "Btn");
    auto* icon = MakeImage(button->GetGameObject(), "Icon");
    auto* grey = button->GetGameObject()->AddComponent<GreyEffect>();
    grey->SetFactor(0.6f);
    grey->SetGrey(true);
    EXPECT_TRUE(icon->Effects().grey);
    EXPECT_FLOAT_EQ(icon->Effects().greyFactor, 0.6f);
    auto* late = MakeImage(button->GetGameObject(), "Late");
    Frame();
    EXPECT_TRUE(late->Effects().grey);
    grey->SetGrey(false);
    EXPECT_FALSE(icon->Effects().grey);

    auto* shine = icon->GetGameObject()->AddComponent<ShineEffect>();
    shine->SetLoop(false);
    shine->SetDuration(1.0f);
    shine->Play();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(icon->Effects().shinePlaying);
    EXPECT_NEAR(icon->Effects().shinePhase, 0.5f, 0.05f);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(icon->Effects().shinePlaying);
    shine->SetEnabled(false);
    EXPECT_FALSE(icon->Effects().shine);
}

TEST_F(EffectsTest, DrawListCarriesOrderColourTextAndClip) {
    fonts::SetDefault(std::make_shared<FixedAdvanceFont>(10.0f, 20.0f));
    auto* panel = MakeRect(canvasObject, "Panel", {0, 0}, {400, 400})->GetGameObject();
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->AddComponent<RectMask>();
    auto* back = MakeImage(panel, "Back", {0, 0}, {400, 400});
    back->SetColor({1, 0, 0, 1});
    auto* label = MakeRect(panel, "Label", {0, 0}, {200, 40})->GetGameObject()->AddComponent<Text>();
    label->SetText("<color=#00FF00>hi</color>");
    auto* hidden = MakeImage(canvasObject, "Faded");
    hidden->SetAlpha(0.0f);
    auto* popup = MakeRect(canvasObject, "Popup")->GetGameObject();
    auto* c = popup->AddComponent<Canvas>();
    c->SetOverrideSorting(true);
    c->SetSortingOrder(10);
    MakeImage(popup, "OnTop");
    // a popup canvas made first still draws last
    popup->GetTransform()->SetSiblingIndex(0);
    UpdateCanvases();

    std::vector<DrawItem> items;
    std::vector<UiElement> scratch;
    BuildDrawList(items, scratch);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, back);
    EXPECT_EQ(items[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clip, (Rect{340, 760, 400, 400}));
    EXPECT_EQ(items[0].corners[0], glm::vec3(340, 760, 0));
    EXPECT_EQ(items[1].kind, DrawKind::Text);
    ASSERT_EQ(items[1].text->runs.size(), 1u);
    EXPECT_EQ(items[1].text->runs[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(items[2].graphic->GetGameObject()->Name(), "OnTop");
    EXPECT_EQ(items[2].sortingOrder, 10);
}

}  // namespace
}  // namespace eng::ui

namespace eng::ui {
namespace {

TEST_F(EffectsTest, EveryDocumentedEffectFieldIsReadFromTemplates) {
    using tmpl::Json;
    const std::vector<std::tuple<const char*, const char*, Json>> fields = {
        {"GreyEffect", "grey", true},         {"GreyEffect", "mode", 1},          {"GreyEffect", "factor", 0.5},
        {"ShineEffect", "playOnEnable", false}, {"ShineEffect", "loop", true},    {"ShineEffect", "duration", 1.0},
        {"ShineEffect", "interval", 2.0},     {"ShadowEffect", "color", "#00000080"},
        {"ShadowEffect", "distance", {2, -2}},
    };
    for (const auto& [cls, name, value] : fields) {
        auto component = ComponentRegistry::Create(cls);
        ASSERT_NE(component, nullptr) << cls;
        tmpl::ReadContext ctx;
        EXPECT_TRUE(tmpl::ReadField(*component, name, value, ctx)) << cls << "." << name;
        EXPECT_FALSE(ctx.Failed()) << cls << "." << name;
    }
}

}  // namespace
}  // namespace eng::ui

namespace eng::ui {
namespace {

class Particles : public Component, public ISortingRenderer {
public:
    int SortingOrder() const override { return order; }
    void SetSortingOrder(int o) override { order = o; }
    int order = 0;
};

TEST_F(EffectsTest, ParticlesDrawBetweenPagesByTheirOwnSortingOrder) {
    auto page = [&](const char* name, int order) {
        auto* go = MakeRect(canvasObject, name)->GetGameObject();
        auto* c = go->AddComponent<Canvas>();
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
        MakeImage(go, std::string(name) + "Image");
        return go;
    };
    GameObject* low = page("Low", 440);
    page("High", 480);
    auto* fx = MakeRect(low, "Fx")->GetGameObject()->AddComponent<Particles>();
    fx->SetSortingOrder(445);
    std::vector<DrawItem> items;
    std::vector<UiElement> scratch;
    BuildDrawList(items, scratch);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->GetGameObject()->Name(), "LowImage");
    EXPECT_EQ(items[1].renderer, fx);
    EXPECT_EQ(items[2].graphic->GetGameObject()->Name(), "HighImage");
    fx->SetSortingOrder(485);
    BuildDrawList(items, scratch);
    EXPECT_EQ(items[2].renderer, fx);
}

}  // namespace
}  // namespace eng::ui
