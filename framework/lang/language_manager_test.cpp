/*
 * Checks the language choice at start, the text lookup and the components that redraw on a change.
 * LanguageTest installs a small table through SetTextLookup and counts update messages in
 * updates_; LanguageComponentTest adds a page built from a template. Messages arrive on a later
 * frame than the one that publishes them, so a test steps a frame before it checks their effect,
 * while GetLanguageTxt answers in the new language at once.
 */
#include "framework/lang/language_manager.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/cs_format.h"
#include "engine/scene/game_object.h"
#include "engine/storage/store.h"
#include "engine/system/language.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"
#include "engine/ui/text.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"

namespace Orvane {
namespace {

using eng::SystemLanguage;

struct Row {
    std::string chs, chs_t, eng, jpn;
};

class LanguageTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::ui::RegisterComponents();
        RegisterLanguageComponents();
        // Row 2 carries the [n] mark, row 3 has no Japanese text and row 4 no text at all, for the
        // fallback and empty cases.
        rows_ = {{1, {"开始", "開始", "Start", "スタート"}},
                 {2, {"第一行[n]第二行", "第一行[n]第二行", "line one[n]line two", "一行目[n]二行目"}},
                 {3, {"剩余{0}次", "剩餘{0}次", "{0} left", ""}},
                 {4, {"", "", "", ""}}};
        LanguageManager::SetTextLookup([this](int id) -> std::optional<LanguageTexts> {
            const auto it = rows_.find(id);
            if (it == rows_.end()) return std::nullopt;
            const Row& r = it->second;
            // The views point into rows_, which the fixture owns and leaves unchanged from here
            // on, so they stay valid while a text is built.
            return LanguageTexts{r.chs, r.chs_t, r.eng, r.jpn};
        });
        PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Language_Update, listener_,
                                           PlainHandler([this] { ++updates_; }, &listener_, 0));
    }
    void TearDown() override {
        // Clears the system language a test may have set, so it does not carry over into the next
        // one.
        eng::language::ClearOverride();
        AppFixture::TearDown();
    }
    // Adding the component runs Awake and so starts the automatic choice. Tests that need only the
    // static methods do without it.
    void Wake() { eng::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>(); }

    std::map<int, Row> rows_;
    int listener_ = eng::NextObjectId();
    int updates_ = 0;
};

struct FirstLaunch {
    SystemLanguage system;
    int id;
};

// Each FirstLaunch value runs as a test of its own. The parameter is kept out of LanguageTest so
// that its other tests can stay plain TEST_F.
class FirstLaunchTest : public LanguageTest, public ::testing::WithParamInterface<FirstLaunch> {};

TEST_P(FirstLaunchTest, ChoosesFromTheSystemLanguageAndAnnouncesItOnTheNextFrame) {
    eng::language::SetOverride(GetParam().system);
    Wake();
    ASSERT_NE(LanguageManager::Instance(), nullptr);
    // The first step reaches the end of the frame, where AutoChoose stores the id and publishes.
    // The message is still waiting then, so updates_ stays 0 until the second step.
    StepFrames(1);
    EXPECT_EQ(LanguageManager::LanguageId(), GetParam().id);
    EXPECT_EQ(eng::storage::Default().GetInt("language_id", -1), GetParam().id);
    EXPECT_EQ(updates_, 0);
    StepFrames(1);
    EXPECT_EQ(updates_, 1);
    EXPECT_TRUE(Log().Contains("语言初始化"));
}

// One value for each enumerator named in FromSystemLanguage; Chinese with no script gives 0, for
// example, and Other gives 2.
INSTANTIATE_TEST_SUITE_P(EverySystemLanguage, FirstLaunchTest,
                         ::testing::Values(FirstLaunch{SystemLanguage::ChineseSimplified, 0},
                                           FirstLaunch{SystemLanguage::Chinese, 0},
                                           FirstLaunch{SystemLanguage::ChineseTraditional, 1},
                                           FirstLaunch{SystemLanguage::English, 2},
                                           FirstLaunch{SystemLanguage::Japanese, 3},
                                           FirstLaunch{SystemLanguage::Other, 2}));

TEST_F(LanguageTest, AStoredChoiceOutlivesTheSystemLanguage) {
    // Written straight to the store, so the id in memory is still -1 and LanguageId has to read it
    // back. No message goes out here, which leaves the single one from AutoChoose to count.
    ASSERT_TRUE(eng::storage::Default().SetInt("language_id", 3));
    eng::language::SetOverride(SystemLanguage::English);
    Wake();
    StepFrames(2);
    EXPECT_EQ(LanguageManager::LanguageId(), 3);
    EXPECT_EQ(updates_, 1);
}

TEST_F(LanguageTest, TextsComeInTheCurrentLanguageWithLineBreaksEscaped) {
    // Indexed by language id, then by row 1 and row 2. The doubled backslash is one backslash in
    // the text, so the expected result holds a backslash and an n, not a line break.
    const std::string texts[4][2] = {{"开始", "第一行\\n第二行"},
                                     {"開始", "第一行\\n第二行"},
                                     {"Start", "line one\\nline two"},
                                     {"スタート", "一行目\\n二行目"}};
    for (int id = 0; id < 4; ++id) {
        LanguageManager::SetLanguageId(id);
        EXPECT_EQ(LanguageManager::GetLanguageTxt(1), texts[id][0]);
        EXPECT_EQ(LanguageManager::GetLanguageTxt(2), texts[id][1]);
    }
    StepFrames(1);
    // Four changes within one frame give four messages; they are not merged into one.
    EXPECT_EQ(updates_, 4);
}

// An empty text in the player's language shows English; a row that is missing answers the
// empty text, which pages test for ("no text, hide the label"), and is logged once.
TEST_F(LanguageTest, AnEmptyTextShowsEnglishAMissingRowAnswersNothingAndEachIsLoggedOnce) {
    LanguageManager::SetLanguageId(3);
    EXPECT_EQ(LanguageManager::GetLanguageTxt(3), "{0} left");  // no Japanese text
    EXPECT_EQ(LanguageManager::GetLanguageTxt(3), "{0} left");
    EXPECT_EQ(LanguageManager::GetLanguageTxt(99), "");  // no row at all
    EXPECT_EQ(LanguageManager::GetLanguageTxt(99), "");
    EXPECT_EQ(LanguageManager::GetLanguageTxt(4), "");  // empty in every language
    // The space after the number keeps a search for 3 from matching a longer id such as 30.
    EXPECT_EQ(Log().Count("text 3 "), 1);
    EXPECT_EQ(Log().Count("text 99 "), 1);
    EXPECT_EQ(Log().Count("text 4 "), 1);

    LanguageManager::SetLanguageId(7);  // no such language: English rather than nothing
    EXPECT_EQ(LanguageManager::GetLanguageTxt(1), "Start");
}

TEST_F(LanguageTest, PlaceholdersFormatTheSameInEveryLanguage) {
    // The last entry is English because row 3 has no Japanese text.
    const std::string want[] = {"剩余5次", "剩餘5次", "5 left", "5 left"};
    for (int id = 0; id < 4; ++id) {
        LanguageManager::SetLanguageId(id);
        EXPECT_EQ(eng::CsFormat(LanguageManager::GetLanguageTxt(3), 5), want[id]) << id;
    }
}

TEST_F(LanguageTest, TheDefaultFontHasAGlyphForEveryCharacterOfEachLanguage) {
    auto* label = eng::GameObject::Create("Label")->AddComponent<eng::ui::Text>();
    for (int id = 0; id < 4; ++id) {
        LanguageManager::SetLanguageId(id);
        const std::string text = LanguageManager::GetLanguageTxt(1);
        // Only row 1 is measured, once in each of the four languages.
        for (const float advance : label->UnitAdvances(text)) EXPECT_GT(advance, 0.0f) << text;
    }
    EXPECT_FALSE(Log().Contains("stand-in"));
}

// A label and a picture, as a page template carries them.
constexpr char kPage[] = R"({
  "name": "Page", "rect": {"size": [400, 400]},
  "components": [
    {"LanguageText": {"languageInfos": [{"keyID": 1, "text": "Title:Text"}]}},
    {"LanguageImage": {"languageInfos": [
      {"keyID": 0, "img": "Banner:Image", "sprites": ["banner_cn", "banner_en", "banner_jp"]},
      {"keyID": 0, "img": "Badge:Image", "sprites": ["badge_cn", "badge_en"]},
      {"keyID": 0, "img": "Logo:Image", "sprites": ["logo_cn"]},
      {"keyID": 0, "img": null, "sprites": ["x"]}]}}],
  "children": [
    {"name": "Title", "rect": {"size": [300, 60]}, "components": ["Text"]},
    {"name": "Banner", "rect": {"size": [1, 1]}, "components": ["Image"]},
    {"name": "Badge", "rect": {"size": [1, 1]}, "components": ["Image"]},
    {"name": "Logo", "rect": {"size": [1, 1]}, "components": [{"Image": {"sprite": "logo_start"}}]}]
})";

// Adds a page whose picture entries cover lists of three, two and one sprites, and a null image
// that updateLanguage has to skip.
class LanguageComponentTest : public LanguageTest {
protected:
    void SetUp() override {
        LanguageTest::SetUp();
        eng::ui::SetSpriteResolver([](const std::string& name) {
            auto sprite = std::make_shared<eng::ui::Sprite>();
            sprite->name = name;
            // Ten units per character of the name, so a width can be worked out from it:
            // "banner_en" has 9 characters and comes out 90 wide.
            sprite->size = {static_cast<float>(name.size() * 10), 20.0f};
            return sprite;
        });
        std::string error;
        auto page = eng::tmpl::Template::Parse(kPage, &error);
        ASSERT_NE(page, nullptr) << error;
        root_ = page->Instantiate(nullptr, &error);
        ASSERT_NE(root_, nullptr) << error;
    }
    std::string Title() { return Find("Page/Title")->GetComponent<eng::ui::Text>()->GetText(); }
    std::string SpriteOf(const char* path) {
        return Find(path)->GetComponent<eng::ui::Image>()->GetSprite()->name;
    }
    float WidthOf(const char* path) {
        return eng::ui::AsRect(Find(path)->GetTransform())->SizeDelta().x;
    }
    eng::GameObject* root_ = nullptr;
};

TEST_F(LanguageComponentTest, ALanguageChangeRefreshesLabelsAndPicturesOnTheNextFrame) {
    LanguageManager::SetLanguageId(2);
    StepFrames(1);
    EXPECT_EQ(Title(), "Start");
    EXPECT_EQ(SpriteOf("Page/Banner"), "banner_en");
    EXPECT_EQ(WidthOf("Page/Banner"), 90.0f);  // sized to the sprite
    EXPECT_EQ(SpriteOf("Page/Logo"), "logo_start");  // one sprite: English keeps its own

    LanguageManager::SetLanguageId(3);
    EXPECT_EQ(Title(), "Start");  // the message arrives a frame later
    StepFrames(1);
    EXPECT_EQ(Title(), "スタート");
    EXPECT_EQ(SpriteOf("Page/Banner"), "banner_jp");
    EXPECT_EQ(SpriteOf("Page/Badge"), "badge_en");  // two sprites: Japanese shows the second

    // Traditional Chinese shares the first sprite with simplified, so a list of one is enough and
    // the logo changes here for the first time.
    LanguageManager::SetLanguageId(1);
    StepFrames(1);
    EXPECT_EQ(Title(), "開始");
    EXPECT_EQ(SpriteOf("Page/Logo"), "logo_cn");
    auto* text = root_->GetComponent<LanguageText>();
    EXPECT_EQ(text->PreLanguageId(), 1);
}

TEST_F(LanguageComponentTest, AComponentEnabledAfterAChangeItMissedCatchesUpAtOnce) {
    LanguageManager::SetLanguageId(2);
    StepFrames(1);
    auto* text = root_->GetComponent<LanguageText>();
    // Disabling unregisters the component, so the message for language 0 passes it by and its
    // preLanguageId stays 2.
    text->SetEnabled(false);
    LanguageManager::SetLanguageId(0);
    StepFrames(2);
    EXPECT_EQ(Title(), "Start");
    // OnEnable compares 2 with 0 and refreshes within this call, so no frame is stepped before the
    // check.
    text->SetEnabled(true);
    EXPECT_EQ(Title(), "开始");

    // up to date: enabling again leaves the label alone
    Find("Page/Title")->GetComponent<eng::ui::Text>()->SetText("changed by hand");
    // Both ids are 0 by now, so enabling again only registers the handler.
    text->SetEnabled(false);
    text->SetEnabled(true);
    EXPECT_EQ(Title(), "changed by hand");
}

}  // namespace
}  // namespace Orvane
