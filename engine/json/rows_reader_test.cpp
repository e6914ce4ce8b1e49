#include "engine/json/rows_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace rows_reader_test {

struct Row {
    int id = 0;
    std::string name;
    float rate = 0.0f;
    bool on = false;
    std::vector<int> nails;
    std::vector<float> weights;
    std::vector<std::string> tags;
    std::int64_t big = 0;
    double exact = 0.0;
    int kept = 7;  // not in the file's fields: every row starts from the constructor
};
ENG_JSON_FIELDS(Row, id, name, rate, on, nails, weights, tags, big, exact)

struct Dated {
    int id = 0;
    eng::DateTime when;
};
ENG_JSON_FIELDS(Dated, id, when)

}  // namespace rows_reader_test

namespace eng::json {
namespace {

using rows_reader_test::Row;

struct Outcome {
    bool ok = false;
    bool found = false;
    std::string error;
    std::string rows;  // the rows as text, with the field no file sets
};

std::string Text(const std::vector<Row>& rows) {
    std::string out = ToText(rows, -1);
    for (const Row& r : rows) out += " " + std::to_string(r.kept);
    return out;
}

// What the whole tree gives: Parse, find the member, read it as config rows.
Outcome ThroughTree(const std::string& text) {
    Outcome o;
    Json parsed;
    Status status = Parse(text, parsed);
    std::vector<Row> rows;
    if (status) {
        const auto member = parsed.is_object() ? parsed.find("rows") : parsed.end();
        o.found = parsed.is_object() && member != parsed.end();
        if (o.found) status = FromJson(*member, rows, Mode::ConfigRow, "rows");
    }
    o.ok = status.ok;
    o.error = status.error;
    if (o.ok) o.rows = Text(rows);
    return o;
}

Outcome FromEvents(const std::string& text) {
    Outcome o;
    std::vector<Row> rows = {Row{}};  // what was there before is dropped
    const RowsResult result = ReadRowsMember(text, "rows", rows);
    o.ok = result.status.ok;
    o.error = result.status.error;
    o.found = result.memberFound;
    if (o.ok) o.rows = Text(rows);
    return o;
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(RowsReader, ReadsEveryTextAsTheTreeDoes) {
    const std::vector<std::string> texts = {
        // rows that read
        R"({"rows":[{"id":1,"name":"a","rate":0.5,"on":true,"nails":[1,2],"weights":[0.1,2],"tags":["x","y"],
            "big":5000000000,"exact":0.1}]})",
        R"({"rows":[{"id":2},{"name":null,"nails":null,"rate":null},null,{}]})",
        R"({"rows":[]})",
        R"({"rows":null})",
        R"({"other":[1,{"a":[{}]}],"rows":[{"id":3,"more":{"deep":[[1],{"x":null}]},"tags":["\u00e9\u4e2d"]}],"z":5})",
        R"({"rows":[{"exact":1e300,"rate":-3,"big":-9223372036854775808,"weights":["NaN","-Infinity",7]}]})",
        R"({"rows":[{"name":"\"quoted\"\n","tags":[null,""]}]})",
        // later duplicates win, keys and members alike
        R"({"rows":[{"id":"bad","id":4,"nails":[1,"x"],"nails":[5]}]})",
        R"({"rows":[{"id":4,"id":"bad"}]})",
        R"({"rows":[{"id":"x"}],"rows":[{"id":9}]})",
        R"({"rows":[{"id":9}],"rows":7})",
        R"({"rows":{"a":1},"rows":null})",
        // where the member is missing or the text is no object
        R"({})", R"({"row":[]})", R"([{"rows":[]}])", R"(5)", R"("rows")", R"(null)",
        // texts that do not parse win over any row error
        R"()", R"(   )", R"({"rows":[{"id":"x"}])", R"({"rows":[{"id":"x"}]} trailing)", R"({"rows":[{"id":1,}]})",
        R"({"rows":[{"id":01}]})", R"({"rows":[{"id":1}]}{)", "{\"rows\":[{\"name\":\"\xff\"}]}",
        "{\"rows\":" + Nested(300) + "}", "{\"rows\":[{\"more\":" + Nested(254) + "}]}",
        "{\"rows\":[{\"more\":" + Nested(255) + "}]}",
        // the member of the wrong kind
        R"({"rows":{"a":1,"b":2,"a":3}})", R"({"rows":"text"})", R"({"rows":12.5})", R"({"rows":true})",
        // rows of the wrong kind
        R"({"rows":[{"id":1},5])", R"({"rows":[[1,2,3]]})", R"({"rows":["row"]})", R"({"rows":[{"id":1},[],{"id":"x"}]})",
        // fields of the wrong kind, and the first in name order wins
        R"({"rows":[{"id":"x"}]})", R"({"rows":[{"id":1.5}]})", R"({"rows":[{"id":3000000000}]})",
        R"({"rows":[{"id":-3000000000}]})", R"({"rows":[{"id":[1,2]}]})", R"({"rows":[{"id":{"a":1,"a":2,"b":3}}]})",
        R"({"rows":[{"id":true}]})", R"({"rows":[{"name":5}]})", R"({"rows":[{"name":["a"]}]})",
        R"({"rows":[{"rate":"NaN"}]})", R"({"rows":[{"rate":"fast"}]})", R"({"rows":[{"rate":1e39}]})",
        R"({"rows":[{"on":1}]})", R"({"rows":[{"big":18446744073709551615}]})", R"({"rows":[{"exact":"1"}]})",
        R"({"rows":[{"nails":[1,"a"]}]})", R"({"rows":[{"nails":[1,[2,3]]}]})", R"({"rows":[{"nails":[null]}]})",
        R"({"rows":[{"nails":5}]})", R"({"rows":[{"nails":{}}]})", R"({"rows":[{"tags":[1]}]})",
        R"({"rows":[{"tags":[{"a":{}}]}]})", R"({"rows":[{"weights":[1e50]}]})", R"({"rows":[{"weights":[true]}]})",
        R"({"rows":[{"rate":"x","id":"y","tags":[2]}]})", R"({"rows":[{"rate":"x","on":1}]})",
        R"({"rows":[{"tags":[2],"big":"x"}]})", R"({"rows":[{"tags":[2],"nails":["q"]}]})",
        R"({"rows":[{"id":1},{"name":2},{"id":"three"}]})",
        R"({"rows":[{"nails":[1,"a",[]],"name":"ok"}]})",
        R"({"rows":[{"name":"this text is long enough that the error text cuts it short somewhere"}, {"id":"this text is long enough that the error text cuts it short"}]})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size() > 200 ? text.substr(0, 200) : text);
        const Outcome tree = ThroughTree(text);
        const Outcome events = FromEvents(text);
        EXPECT_EQ(events.ok, tree.ok);
        EXPECT_EQ(events.error, tree.error);
        EXPECT_EQ(events.found, tree.found);
        EXPECT_EQ(events.rows, tree.rows);
    }
}

TEST(RowsReader, TakesOnlyRowsOfPlainFields) {
    EXPECT_TRUE(RowsReadFromEvents<Row>());
    EXPECT_FALSE(RowsReadFromEvents<rows_reader_test::Dated>());
}

}  // namespace
}  // namespace eng::json
