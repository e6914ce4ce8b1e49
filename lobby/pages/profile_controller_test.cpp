/*
 * Checks the name rules and the profile controller against the small tables of PagesFixture. The
 * fixture replaces the language texts with made ones that carry their id, so a test can see which
 * text row was asked for. Names are followed through the filter, into the record, into the saved
 * store and out over the event bus; the rest of the face is checked by writing record fields and
 * reading the controller.
 */
#include "lobby/pages/profile_controller.h"

#include <algorithm>
#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/save/prefs_data_service.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "lobby/pages/name_filter.h"
#include "lobby/pages/pages_test_world.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane::testing {
namespace {

using namespace Quenra::UI::Util::time_testing;

class ProfileTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        // every row reads "text" and its id
        LanguageManager::SetTextLookup([](int id) -> std::optional<LanguageTexts> {
            // Static, so a made text stays in place after the lookup returns.
            static std::map<int, std::string> made;
            std::string& text = made[id];
            if (text.empty()) text = "text" + std::to_string(id);
            return LanguageTexts{text, text, text, text};
        });
        LanguageManager::SetLanguageId(2);
        SkinController::instance().Init();
        Profile().Init();
    }
    static ProfileController& Profile() { return ProfileController::instance(); }
};

TEST_F(ProfileTest, TheNameEditorKeepsLettersDigitsHyphenAndLowLineAndCutsAtACharacter) {
    struct Case {
        const char* name;
        std::string input;
        std::string kept;
        int hint;
        bool confirm;
    };
    // Two units left give hint 8024 and none gives 8025, both without confirm; three are enough.
    // For the cut at ten, nine letters plus a surrogate pair need 11 units, so the pair goes,
    // while eight plus the pair make exactly 10. In "abcdefghie" with an accent and x, the
    // accented e would end at unit 11, so it goes whole, and the x after it does not move up into
    // the free place.
    const Case cases[] = {
        {"a space and a bang between two letters", "a !b", "ab", 8024, false},
        {"a third letter", "a !bc", "abc", 0, true},
        {"nothing left", " !.,", "", 8025, false},
        {"hyphen and low line pass", "a-b_c", "a-b_c", 0, true},
        {"full stops go, ASCII and ideographic", "ab.c\xE3\x80\x82", "abc", 0, true},
        {"full-width and CJK punctuation go", "\xE4\xBD\xA0\xEF\xBC\x81\xE5\xA5\xBD\xE3\x80\x8A\xE2\x80\xA6", "\xE4\xBD\xA0\xE5\xA5\xBD", 8024, false},
        {"fifteen letters keep ten", "abcdefghijklmno", "abcdefghij", 0, true},
        {"nine letters and an emoji: the emoji is no letter", "abcdefghi\xF0\x9F\x98\x80", "abcdefghi", 0, true},
        {"a character outside the basic plane that does not fit is left out whole",
         "abcdefghi\xF0\xA0\x80\x80", "abcdefghi", 0, true},
        {"one that fits stays", "abcdefgh\xF0\xA0\x80\x80", "abcdefgh\xF0\xA0\x80\x80", 0, true},
        {"a letter keeps its mark or goes with it", "abcdefghie\xCC\x81x", "abcdefghi", 0, true},
        {"control characters never pass", "ab\x01\x1B\x7F\tc\n", "abc", 0, true},
        {"broken bytes never pass", "ab\xC3\x28\xFFxy", "abxy", 0, true},
        {"letters of other scripts pass", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", 0, true},
        {"digits and kana", "12\xE3\x81\x82", "12\xE3\x81\x82", 0, true},
        {"the new player's name fits", "UserID1234", "UserID1234", 0, true},
        {"zero-width and direction marks go", "a\xE2\x80\x8B" "b\xE2\x80\xAE" "c", "abc", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NameFilter::Result r = NameFilter::Filter(c.input);
        EXPECT_EQ(r.text, c.kept);
        EXPECT_EQ(r.hintLanguageId, c.hint);
        EXPECT_EQ(r.confirmEnabled, c.confirm);
        EXPECT_TRUE(NameFilter::IsWellFormedUtf8(r.text));
    }
}

TEST_F(ProfileTest, OnlyANameTheEditorAllowsIsStored) {
    struct Case {
        std::string name;
        bool stored;
    };
    // "Lucky_Otter" is one unit over the limit of ten, "Lucky_Ott" has nine. A space is refused
    // rather than filtered out, because storing does not repair a name.
    const Case cases[] = {
        {"Lucky_Otter", false},  // eleven units
        {"Lucky_Ott", true},
        {std::string("ab\xED\xA0\x80", 5), false},  // an encoded surrogate: no UTF-8
        {"ab\xF0\x9F", false},                      // cut inside a character
        {"ab c", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a clean record, so the refused ones must fall back to "UserID1234"
        // and can't pass on a name left by an earlier case.
        Fresh();
        SkinController::instance().Init();
        Profile().Init();
        Player().uid = "1234";
        EXPECT_EQ(Profile().SetUserId(c.name), c.stored);
        EXPECT_EQ(Profile().UserId(), c.stored ? c.name : "UserID1234");
        // the record still saves: the store holds what the player sees
        PlayerSaveData stored;
        if (c.stored) {
            // Read into a separate record, so this proves the name reached the store and not just
            // the record in memory.
            ASSERT_TRUE(PrefsDataService::ReadInto(stored, "PlayerSaveData0"));
            EXPECT_EQ(stored.uname, c.name);
        }
    }
}

TEST_F(ProfileTest, ANewNameIsAnnounced) {
    std::vector<std::string> heard;
    eng::Object listener;
    PubSubManager::instance().Register(
        GameGlobalEventConfig::EventId_Profile_UpdateUserId, listener,
        PayloadHandler([&](const std::any& p) { heard.push_back(std::any_cast<std::string>(p)); }, &listener, 1));
    ASSERT_TRUE(Profile().SetUserId("Sunny"));
    // One frame passes before the check, so a delivery that waits for the next frame counts too.
    StepFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"Sunny"});
}

TEST_F(ProfileTest, TheFaceReadsTheDressedSkinTheAreaAndTheFirstMonth) {
    struct Case {
        int skin, area;
        std::string firstLogin;
        std::string head;
        float scale;
        std::string country, month;
    };
    // 1709222400 is 29 February 16:00 UTC, which is midnight of 1 March in UTC+8; one second less
    // is still February, so the month must come from local time. Areas -1 and 9 have no row and
    // read text 8012. Skin 42 has no row either and falls back to the first skin's picture.
    const Case cases[] = {
        {1, -1, "0", "skin_head_1", 1.0f, "text8012", "01/1970"},
        {2, 3, "1710000000", "skin_head_2", 0.9f, "text20703", "03/2024"},
        {3, 9, "1709222400", "skin_head_3", 1.0f, "text8012", "03/2024"},  // 2024-03-01 00:00 UTC+8
        {4, 1, "1709222399", "skin_head_4", 1.25f, "text20701", "02/2024"},
        {42, 2, "x", "skin_head_1", 1.0f, "text20702", "01/1970"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // The fields are written straight into the record with no Init between the cases, so the
        // controller has to read them anew on each call.
        Player().currentSkinId = c.skin;
        Player().areaId = c.area;
        Player().first_login_time = c.firstLogin;
        EXPECT_EQ(Profile().Head(), c.head);
        EXPECT_FLOAT_EQ(Profile().HeadScale(), c.scale);
        EXPECT_EQ(Profile().Country(), c.country);
        EXPECT_EQ(Profile().LoignT(), c.month);
    }
}

TEST_F(ProfileTest, MadeUpNamesJoinTwoHalvesOfTheTable) {
    const std::vector<std::string> possible = {"HappyPanda", "HappyOtter", "LuckyPanda", "LuckyOtter"};
    // The draws aren't seeded here, so each round accepts any valid result; repeating them gives
    // an index outside the tables more chances to show.
    for (int i = 0; i < 40; ++i) {
        const std::string name = Profile().GetRandomUserFakeName();
        EXPECT_NE(std::find(possible.begin(), possible.end(), name), possible.end()) << name;
        const int skin = Profile().GetRandomUserFakeSkinId();
        EXPECT_GE(skin, 1);
        EXPECT_LE(skin, 7);
    }
}

}  // namespace
}  // namespace Orvane::testing
