/*
 * Drives the pop-up page through the UIManager, using a small page template and content files
 * written into a test world. The fixture registers the page and listens on the bus; Open pushes a
 * payload and steps until its content is attached. The tests then check texts, closing, the order
 * of messages and above all that the count of input blocks returns to zero, also when a showing is
 * overtaken or the page is destroyed.
 */
#include "framework/widgets/ui_popup_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_root.h"
#include "framework/widgets/widget_registration.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;

// Notes the messages the pop-up sends.
struct Ear {
    std::vector<std::string> heard;
    int id = eng::NextObjectId();
    // Taking the string by value throws if the payload has another type, so a wrong sound message
    // cannot pass unnoticed.
    void Sound(const std::any& p) { heard.push_back("sound:" + std::any_cast<std::string>(p)); }
    void Closed() { heard.emplace_back("ColsePopup"); }
    void TopBar() { heard.emplace_back("TopBarReturn"); }
};

constexpr int kPopup = 9700;
constexpr char kContent[] = "Assets/Adr/Template/UI/Test/Tips.template";

class PopupPageTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        world.Build();
        RegisterWidgetComponents();
        auto data = std::make_shared<UIData>();
        data->ID = kPopup;
        data->ClassName = "UIPopupPage";
        data->TemplatePath = "Assets/Adr/Template/UI/Test/UIPopupPage.template";
        data->LayerType = LayerType::Panel;
        data->PopupType = PopupType::MinToMax;
        UIManager::instance().Controller()->Register(data);
        // The child names are the ones InitEvent looks up. The canvas group on "Container" makes
        // the page take its timed fades; without it old content would be replaced at once.
        world.WriteFile(
            data->TemplatePath,
            R"({"name": "UIPopupPage", "layer": "UI", "rect": {"anchorMin": 0, "anchorMax": 1, "size": [0, 0]},
  "children": [
    {"name": "bg", "rect": {"anchorMin": 0, "anchorMax": 1, "size": [0, 0]}, "components": ["Image", "AButton"]},
    {"name": "Image", "rect": {"size": [900, 900]}, "components": ["Image"]},
    {"name": "Title", "rect": {"pos": [0, 400], "size": [800, 80]}, "components": ["Text"]},
    {"name": "Container", "rect": {"size": [800, 700]}, "components": ["CanvasGroup"]}]})");
        // "Des" and "BtnClosed" are the children PopupTips searches for, and the root name "Tips"
        // is part of the paths the tests use.
        world.WriteFile(kContent, R"({"name": "Tips", "rect": {"size": [800, 600]}, "children": [
    {"name": "Des", "rect": {"size": [700, 300]}, "components": ["Text"]},
    {"name": "BtnClosed", "rect": {"pos": [300, 250], "size": [80, 80]}, "components": ["Image", "AButton"]}]})");
        auto& bus = PubSubManager::instance();
        bus.Register(Config::EventId_PlayAudio, ear.id, PayloadHandler(&ear, &Ear::Sound));
        bus.Register(Config::EventId_ColsePopup, ear.id, PlainHandler(&ear, &Ear::Closed));
        bus.Register(Config::EventId_TopBarReturn, ear.id, PlainHandler(&ear, &Ear::TopBar));
        StepFrames(1);
    }
    UIPopupPage* Open(PopupData data) {
        UIManager::instance().PushView(kPopup, std::move(data));
        // Waits for the content and not just the page, since the template loads asynchronously.
        // The outcome is not checked here, so a test must expect null or a page without an item if
        // loading fails.
        StepUntil(
            [] {
                auto* p = static_cast<UIPopupPage*>(UIManager::instance().GetUI(kPopup));
                return p != nullptr && p->CurrentItem() != nullptr;
            },
            10);
        StepFrames(1);
        return static_cast<UIPopupPage*>(UIManager::instance().GetUI(kPopup));
    }
    static PopupData Tips() { return PopupData("notice", kContent, "the words", "PopupTips"); }
    // The count is kept by the UIRoot on the world's frame, so this reads the effect of the block
    // messages and not the page's own counter.
    int Blocks() { return world.frame->GetComponent<UIRoot>()->BlockNum(); }

    testing::PageWorld world;
    Ear ear;
};

TEST_F(PopupPageTest, TheContentArrivesWithItsTitleAndSoundAndInputIsFreed) {
    UIPopupPage* page = Open(Tips());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->CurrentItem(), nullptr);
    EXPECT_EQ(page->Title(), "NOTICE");
    auto* des = page->GetGameObject()->FindChild("Container/Tips/Des")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(des->GetText(), "the words");
    // Comparing the whole list also proves that no closing message was sent while opening.
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"sound:popups"}));
    EXPECT_EQ(Blocks(), 0);
    // A title sent by message is shown as given, whereas the payload's title was put in capitals.
    PubSubManager::instance().Publish(Config::EventId_ChangePopupTitle, std::string("Other"));
    StepFrames(1);
    EXPECT_EQ(page->Title(), "Other");
}

TEST_F(PopupPageTest, TheContentsCloseButtonClosesThePageShrinkingFromThree) {
    UIPopupPage* page = Open(Tips());
    auto* close = page->GetGameObject()->FindChild("Container/Tips/BtnClosed")->GetComponent<AButton>();
    // The click runs PopupItem::Close, whose listener closes the page. The content is dropped
    // within that call, so CurrentItem is null while the page is still shrinking, and the button
    // must not be used afterwards.
    close->OnClick().Invoke();
    EXPECT_EQ(page->GetTransform()->LocalScale(), glm::vec3(3.0f)) << "always the MaxToMin exit";
    EXPECT_EQ(page->CurrentItem(), nullptr);
    AdvanceTime(0.3f);
    EXPECT_FALSE(UIManager::instance().IsShowView(kPopup));
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"sound:popups", "ColsePopup", "TopBarReturn"}));
}

TEST_F(PopupPageTest, ATapOnTheBackgroundClosesOnlyWhileAllowed) {
    UIPopupPage* page = Open(Tips());
    auto* bg = page->GetGameObject()->FindChild("bg")->GetComponent<AButton>();
    page->SetOnCloseBg(false);
    bg->TouchCallback();
    EXPECT_TRUE(UIManager::instance().IsShowView(kPopup));
    AdvanceTime(0.3f);
    page->SetOnCloseBg(true);
    bg->TouchCallback();
    AdvanceTime(0.3f);
    EXPECT_FALSE(UIManager::instance().IsShowView(kPopup));
}

TEST_F(PopupPageTest, WithoutBackgroundTheImageAndTitleHide) {
    PopupData data = Tips();
    // InitEvent reads this flag, so it has to be in the payload before the page is pushed.
    data.needBg = false;
    UIPopupPage* page = Open(data);
    EXPECT_FALSE(page->GetGameObject()->FindChild("Image")->ActiveSelf());
    EXPECT_FALSE(page->GetGameObject()->FindChild("Title")->ActiveSelf());
}

TEST_F(PopupPageTest, AShowingWithoutContentDoesNotHoldInputBlocked) {
    // Without a payload InitView gives its block back directly. Open is no use here, as it waits
    // for content that never comes.
    UIManager::instance().PushView(kPopup);
    StepUntil([] { return UIManager::instance().IsShowView(kPopup); }, 10);
    StepFrames(1);
    EXPECT_EQ(Blocks(), 0);
}

TEST_F(PopupPageTest, AShowingWithAPayloadReplacesTheContent) {
    UIPopupPage* page = Open(Tips());
    // Kept for comparison alone: the item is destroyed once the old content has faded.
    PopupItem* first = page->CurrentItem();
    // opened again while shown: the old content fades out first
    UIManager::instance().PushView(kPopup, Tips());
    // CurrentItem is null between the drop of the old content and the arrival of the new, so the
    // condition has to rule out both null and the old item.
    StepUntil([&] { return page->CurrentItem() != nullptr && page->CurrentItem() != first; }, 30);
    EXPECT_NE(page->CurrentItem(), nullptr);
    EXPECT_NE(page->CurrentItem(), first);
    StepFrames(1);
    EXPECT_EQ(Blocks(), 0);
}

TEST_F(PopupPageTest, EveryShowingGivesBackItsBlockEvenWhenOvertaken) {
    // The cases cover both waits in which a showing holds its block: the 0.25 s fade of old
    // content and the loading of new. Each is interrupted once by a newer showing and once by the
    // destruction of the page.
    enum class Then { ShowAgainWhileLoading, ShowTwiceWhileFading, DestroyWhileLoading, DestroyWhileFading };
    struct Case {
        const char* name;
        Then then;
    };
    const Case cases[] = {
        {"shown again before its content arrived", Then::ShowAgainWhileLoading},
        {"shown twice while the old content fades", Then::ShowTwiceWhileFading},
        {"destroyed before its content arrived", Then::DestroyWhileLoading},
        {"destroyed while the old content fades", Then::DestroyWhileFading},
    };
    auto& manager = UIManager::instance();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // content of its own, so that no earlier case has it loaded already
        const std::string address = "Assets/Adr/Template/UI/Test/Tips" + std::to_string(++n) + ".template";
        world.WriteFile(address, R"({"name": "Tips", "rect": {"size": [800, 600]}})");
        const PopupData tips("notice", address, "the words", "PopupTips");
        // InitView fades just when content is present, so these two cases first open the page
        // completely.
        if (c.then == Then::ShowTwiceWhileFading || c.then == Then::DestroyWhileFading) {
            ASSERT_NE(Open(tips), nullptr);
            manager.PushView(kPopup, tips);
            if (c.then == Then::ShowTwiceWhileFading) {
                manager.PushView(kPopup, tips);
            } else {
                // Lets the second showing get under way, so that the destruction meets a running
                // fade.
                StepFrames(2);
                manager.DestroyView(kPopup);
            }
        } else {
            manager.PushView(kPopup, tips);
            ASSERT_TRUE(StepUntil([&] { return manager.IsShowView(kPopup); }, 10));
            auto* page = static_cast<UIPopupPage*>(manager.GetUI(kPopup));
            // Guards the case itself: with the content already in, the block would be back and
            // nothing would be interrupted.
            ASSERT_EQ(page->CurrentItem(), nullptr) << "the content is still on its way";
            if (c.then == Then::ShowAgainWhileLoading) {
                manager.PushView(kPopup, tips);
            } else {
                manager.DestroyView(kPopup);
            }
        }
        // Well past the 0.25 s fade, so that callbacks of overtaken or destroyed showings get
        // their chance to run before the count is read.
        AdvanceTime(1.0f);
        EXPECT_EQ(Blocks(), 0) << "input must not wait for the failsafe";
        // Gives the next case a new page with no content and its serial at zero. In the two
        // destroy cases this is a repeated call.
        manager.DestroyView(kPopup);
        StepFrames(2);
    }
}

}  // namespace
}  // namespace Orvane
