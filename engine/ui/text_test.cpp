#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/utf.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = std::make_shared<FixedAdvanceFont>(10.0f, 20.0f);
        font->SetAdvance(U'.', 4.0f);
        fonts::SetDefault(font);
        label = MakeRect(canvasObject, "Label", {0, 0}, {200, 100})->GetGameObject()->AddComponent<Text>();
    }
    std::shared_ptr<FixedAdvanceFont> font;
    Text* label = nullptr;
};

TEST_F(TextTest, RichTagsBecomeSpansAndUnknownTagsStayText) {
    RichStyle base;
    base.size = 30;
    auto spans = ParseRichText("a<color=#FF0000>red<size=40><b>big</b></size></color>\\n<x><sprite name=\"7\">", base, true);
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_EQ(spans[1].text, "red");
    EXPECT_EQ(spans[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(spans[2].text, "big");
    EXPECT_EQ(spans[2].size, 40);
    EXPECT_TRUE(spans[2].bold);
    EXPECT_TRUE(spans[3].lineBreak);
    EXPECT_EQ(spans[4].text, "<x>");
    EXPECT_EQ(spans[4].color, glm::vec4(1));
    EXPECT_EQ(spans[5].sprite, "7");

    struct Case {
        const char* text;
        bool rich;
        const char* shown;  // the texts of the spans joined
    };
    const Case cases[] = {
        {"<b>x</b>", false, "<b>x</b>"},
        {"<color=red>x", true, "<color=red>x"},
        {"</b>x", true, "</b>x"},
        {"<size=0>x", true, "<size=0>x"},
        {"<color=#00FF0080>x</color>", true, "x"},
        {"a<b", true, "a<b"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (auto& s : ParseRichText(c.text, base, c.rich)) shown += s.text;
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    EXPECT_EQ(SpriteTag("1") + SpriteTag("2"), "<sprite name=\"1\"><sprite name=\"2\">");
}

TEST_F(TextTest, CutsByGlyphAdvancesCountedInUtf16Units) {
    // ten wide characters fit exactly in 100, an eleventh does not
    EXPECT_EQ(label->PrefixWithin("abcdefghijkl", 100.0f), "abcdefghij");
    EXPECT_EQ(label->PrefixWithin("abcdefghijkl", 99.0f), "abcdefghi");
    // a character outside the basic plane is two units, its advance on the first
    std::string text = "ab\xF0\x9F\x98\x80" "cd";  // a b U+1F600 c d
    auto advances = label->UnitAdvances(text);
    EXPECT_EQ(advances, (std::vector<float>{10, 10, 10, 0, 10, 10}));
    EXPECT_EQ(utf::Utf16Length(text), advances.size());
    EXPECT_EQ(label->PrefixWithin(text, 25.0f), "ab");
    EXPECT_EQ(label->PrefixWithin(text, 30.0f), "ab\xF0\x9F\x98\x80");
    EXPECT_FLOAT_EQ(label->TextWidth("..."), 12.0f);
    EXPECT_FLOAT_EQ(label->TextWidth("\xE4\xBD\xA0\xE5\xA5\xBD"), 20.0f);  // two CJK characters
}

TEST_F(TextTest, LinesBreakOnEscapesAndWrapAtTheRectWidth) {
    label->SetText("abc\\ndefghijklmnopqrstuvwxyz");
    const TextLayout& l = label->Layout();
    ASSERT_EQ(l.lineWidth.size(), 3u);
    EXPECT_EQ(l.lineWidth, (std::vector<float>{30, 200, 30}));
    EXPECT_FLOAT_EQ(l.height, 60.0f);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 230.0f);
    label->SetHorizontalOverflow(HorizontalWrap::Overflow);
    EXPECT_EQ(label->Layout().lineWidth.size(), 2u);

    // words move to the next line whole; text without spaces breaks anywhere
    label->SetHorizontalOverflow(HorizontalWrap::Wrap);
    label->Rect()->SetSizeDelta({100, 100});
    label->SetText("hello world again");
    EXPECT_EQ(label->Layout().lineWidth, (std::vector<float>{60, 60, 50}));
    ASSERT_EQ(label->Layout().runs.size(), 3u);
    EXPECT_EQ(label->Layout().runs[1].text, "world ");
    EXPECT_FLOAT_EQ(label->Layout().runs[2].x, 0.0f);
    label->Rect()->SetSizeDelta({200, 100});

    label->SetText("ab");
    label->SetAlignment(TextAnchor::MiddleCenter);
    const TextLayout& c = label->Layout();
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_FLOAT_EQ(c.runs[0].x, 90.0f);
    EXPECT_FLOAT_EQ(c.lineTop[0], 40.0f);
}

TEST(TrueTypeFont, MeasuresLatinAndChineseWithoutAWindow) {
    TtfFont font(std::vector<std::string>{fonts::kDefaultFontPath, fonts::kLatinFontPath});
    ASSERT_TRUE(font.Valid());
    float a = font.Advance(U'a', 32, false, false);
    float han = font.Advance(U'\u4F60', 32, false, false);
    EXPECT_GT(a, 5.0f);
    EXPECT_GT(han, 20.0f);
    EXPECT_LT(font.Advance(U'i', 32, false, false), han);
    EXPECT_FLOAT_EQ(font.Advance(U'\u4F60', 64, false, false), han * 2.0f);
    EXPECT_GT(font.LineHeight(32), 30.0f);
}

TEST(TrueTypeFont, SizesFromBadDataMeasureWithoutOverflowAndLeaveGoodSizesAlone) {
    TtfFont font(std::vector<std::string>{fonts::kDefaultFontPath, fonts::kLatinFontPath});
    ASSERT_TRUE(font.Valid());
    float a = font.Advance(U'a', 32, false, false);
    LogCapture capture;  // the font cannot be opened at such sizes
    for (int size : {0, -5, 536870912, 2000000000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(size);
        for (bool bold : {false, true}) {
            float advance = font.Advance(U'a', size, bold, !bold);
            EXPECT_TRUE(std::isfinite(advance));
            EXPECT_GE(advance, 0.0f);
        }
        EXPECT_GE(font.LineHeight(size), 0.0f);
    }
    EXPECT_FLOAT_EQ(font.Advance(U'a', 32, false, false), a);
}

}  // namespace
}  // namespace eng::ui
