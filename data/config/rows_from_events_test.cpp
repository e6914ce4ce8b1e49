// Every shipped table, read from the parser's events as start-up does, gives the rows the
// whole tree gives; and a broken table says the same either way.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "engine/assets/assets.h"
#include "engine/json/json.h"
#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;

class RowsFromEventsTest : public eng::testing::AppFixture {
protected:
    static std::string FileText(const std::string& address) {
        std::ifstream in(eng::assets::ResolveAddress(address), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    template <typename Reader>
    static void ExpectSameBothWays(const std::string& text, const std::string& what) {
        SCOPED_TRACE(what);
        Reader fromEvents, throughTree;
        const eng::json::Status a = ReadRows(text, fromEvents);
        const eng::json::Status b = ReadRowsThroughTree(text, throughTree);
        EXPECT_EQ(a.ok, b.ok);
        EXPECT_EQ(a.error, b.error);
        if (a.ok && b.ok) {
            EXPECT_EQ(eng::json::ToText(fromEvents.Rows()), eng::json::ToText(throughTree.Rows()));
        }
    }

    // A shipped table, and the same text with a value of the wrong kind put into its
    // last row and with its end cut off.
    template <typename Reader>
    static void CheckTable() {
        const std::string address = TableAddress<Reader>();
        const std::string text = FileText(address);
        ASSERT_FALSE(text.empty()) << address;
        EXPECT_TRUE(eng::json::RowsReadFromEvents<typename Reader::value_type>()) << address;
        ExpectSameBothWays<Reader>(text, address);
        const auto lastId = text.rfind("\"id\"");
        if (lastId != std::string::npos) {
            std::string broken = text;
            broken.insert(lastId, "\"id\": [\"wrong\"], ");
            ExpectSameBothWays<Reader>(broken, address + " with a wrong id");
        }
        ExpectSameBothWays<Reader>(text.substr(0, text.size() / 2), address + " cut in half");
    }
};

TEST_F(RowsFromEventsTest, EveryShippedTableReadsTheSameAsThroughTheTree) {
#define GAME_CONFIG_CHECK(Row, field) CheckTable<Row##Reader>();
    GAME_CONFIG_TABLES(GAME_CONFIG_CHECK)
#undef GAME_CONFIG_CHECK
}

}  // namespace
