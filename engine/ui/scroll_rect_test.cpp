#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* view = MakeImage(canvasObject, "View", {0, 0}, {400, 600})->GetGameObject();
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = MakeRect(view, "Content", {0, 0}, {400, 2000});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->OnValueChanged().AddListener(Delegate<void(glm::vec2)>([this](glm::vec2 p) { last = p; }, nullptr, 1));
        Frame();
    }
    void Drag(float dy, int steps) {
        input::InjectTouchBegin(0, Screen({0, 0}));
        Frame();
        input::InjectTouchMove(0, Screen({0, 20}));  // past the threshold: the drag begins here
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input::InjectTouchMove(0, Screen({0, 20 + dy * i / steps}));
            Frame();
        }
        input::InjectTouchEnd(0, Screen({0, 20 + dy}));
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    glm::vec2 last{-1.0f};
};

TEST_F(ScrollTest, NormalisedPositionsRunFromTheBottomEndUp) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1400.0f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1050.0f);
    Frame();
    EXPECT_FLOAT_EQ(last.y, 0.25f);
}

TEST_F(ScrollTest, AScrollbarFollowsTheContentAndMovesIt) {
    auto* barObject = MakeImage(canvasObject, "Bar", {300, 0}, {20, 600})->GetGameObject();
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    auto* handle = MakeRect(barObject, "Handle", {0, 0}, {0, 0});
    bar->SetHandle(handle);
    scroll->SetVerticalScrollbar(bar);
    Frame();
    EXPECT_FLOAT_EQ(bar->Size(), 0.3f);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    EXPECT_NEAR(handle->AnchorMin().y, 0.7f, 1e-5);
    bar->SetValue(0.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1400.0f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
}

TEST_F(ScrollTest, AScrollbarLeftBehindByItsDestroyedViewStillWorksAlone) {
    auto* barObject = MakeImage(canvasObject, "Bar", {300, 0}, {20, 600})->GetGameObject();
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(bar);
    Frame();
    Destroy(scroll->GetGameObject());
    Frame();
    int heard = 0;
    bar->OnValueChanged().AddListener(Delegate<void(float)>([&heard](float) { ++heard; }, nullptr, 1));
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.3f);
    EXPECT_EQ(heard, 1);
}

TEST_F(ScrollTest, APageThatShrinksToNothingAndBackLeavesItsListWhereItWas) {
    // page pop-ins start from scale 0 and page exits end there
    auto* page = MakeRect(canvasObject, "Page", {0, 0}, {800, 800});
    auto* view = MakeRect(page->GetGameObject(), "List", {0, 0}, {400, 400});
    auto* list = view->GetGameObject()->AddComponent<ScrollRect>();
    auto* rows = MakeRect(view->GetGameObject(), "Rows", {0, 0}, {400, 1400});
    rows->SetAnchors({0, 1}, {1, 1});
    rows->SetPivot({0.5f, 1});
    rows->SetSizeDelta({0, 1400});
    rows->SetAnchoredPosition({0, 300});
    list->SetContent(rows);
    Frame();
    float normalised = list->VerticalNormalizedPosition();
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        page->SetLocalScale({scale, scale, 1});
        for (int i = 0; i < 5; ++i) Frame();
        SCOPED_TRACE(scale);
        EXPECT_NEAR(rows->AnchoredPosition().x, 0.0f, 1e-3);
        EXPECT_NEAR(rows->AnchoredPosition().y, 300.0f, 1e-3);
    }
    EXPECT_NEAR(list->VerticalNormalizedPosition(), normalised, 1e-5);
}

TEST_F(ScrollTest, AFlungListGlidesOnAndSlowsDown) {
    Drag(300, 5);  // fast: 60 units a frame
    float released = content->AnchoredPosition().y;
    EXPECT_GE(released, 299.0f);  // the glide starts in the frame of the release
    Frame();
    float v1 = scroll->Velocity().y;
    EXPECT_GT(v1, 1000.0f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(content->AnchoredPosition().y, released + 100);
    EXPECT_LT(scroll->Velocity().y, v1 * 0.5f);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    EXPECT_LE(content->AnchoredPosition().y, 1400.5f);
}

TEST_F(ScrollTest, PullingPastTheEndStretchesAndSpringsBack) {
    Drag(-200, 10);  // down from the top: beyond the head
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f);  // rubber band: less than the finger moved
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);

    scroll->SetMovement(ScrollRect::MovementType::Clamped);
    Drag(-200, 10);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.01f);
}

TEST_F(ScrollTest, InputFieldTextSetterRaisesValueChangedWithinItsLimit) {
    auto* go = MakeImage(canvasObject, "Input", {0, 500}, {400, 80})->GetGameObject();
    auto* field = go->AddComponent<InputField>();
    auto* label = MakeRect(go, "Text")->GetGameObject()->AddComponent<Text>();
    field->SetTextComponent(label);
    std::vector<std::string> heard;
    field->OnValueChanged().AddListener(
        Delegate<void(std::string)>([&](std::string t) { heard.push_back(t); }, nullptr, 1));
    field->SetText("12");
    field->SetText("12");
    EXPECT_EQ(heard, (std::vector<std::string>{"12"}));
    EXPECT_EQ(label->GetText(), "12");

    field->SetCharacterLimit(4);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    Tap(Screen({0, 500}));
    EXPECT_TRUE(field->IsFocused());
    field->InsertText("3a45");
    EXPECT_EQ(field->GetText(), "1234");
    field->Backspace();
    EXPECT_EQ(field->GetText(), "123");
    std::string ended;
    field->OnEndEdit().AddListener(Delegate<void(std::string)>([&](std::string t) { ended = t; }, nullptr, 2));
    field->DeactivateInputField();
    EXPECT_EQ(ended, "123");
    field->SetContentType(InputField::ContentType::Standard);
    field->SetText("ab\xF0\x9F\x98\x80" "cd");  // the pair counts two of the four units
    EXPECT_EQ(field->GetText(), "ab\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace eng::ui
