// Levels played through the whole driver by tap lists: the harness levelgen proves its
// certificates with.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

#include "puzzle/model/settled.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"
#include "tools/levelplay/driver_play.h"

namespace levelgen {
namespace {

// The nails in index order, on the first level where the settled model loses by them.
TEST(DriverPlayTest, ALevelIsWonByItsCertifiedTapsAndLostByTapsTheModelLosesBy) {
    Source s;
    Built b;
    std::string error;
    std::vector<int> inOrder;
    for (int id = 2; id < 60; ++id) {
        ASSERT_TRUE(LoadSource(SourcePath(".", {"normal", id}), s, &error)) << error;
        ASSERT_TRUE(Build(s, b, &error)) << error;
        inOrder.clear();
        for (int n = 0; n < s.NailCount(); ++n) inOrder.push_back(n);
        Orvane::model::Settled game(b.level, Orvane::model::DealColours(b.level, ColourSeed(s.id, 0)));
        for (const int n : inOrder) game.Tap(n);
        if (game.State() == Orvane::model::Outcome::Lost) break;
    }
    ASSERT_FALSE(s.certificate.taps[0].empty());
    eng::log::SetEnabled(false);  // the driver's log of a play runs to thousands of lines
    const DriverOutcome won = PlayInDriver(".", s, 0, DecodeTaps(s.certificate.taps[0], s.NailCount()));
    EXPECT_TRUE(won.won) << "level " << s.id << "\n" << won.eventLog;
    EXPECT_EQ(won.boxesClosed, s.NailCount() / 3);
    const DriverOutcome lost = PlayInDriver(".", s, 0, inOrder);
    EXPECT_FALSE(lost.won) << "level " << s.id;
    EXPECT_TRUE(lost.lost) << "level " << s.id;
}

// The driver logs as the game does, to where the caller's log goes: a play being looked into
// shows its boxes and weights, and a batch of plays with the log off stays quiet.
TEST(DriverPlayTest, TheDriverLogsWhereTheCallersLogGoes) {
    Source s;
    std::string error;
    ASSERT_TRUE(LoadSource(SourcePath(".", {"normal", 1}), s, &error)) << error;
    const std::vector<int> taps = DecodeTaps(s.certificate.taps[0], s.NailCount());
    const std::string boxLine = "生成一个盒子";
    struct Case {
        bool enabled, toStderr;
        bool inSink, inStderr;
    };
    const Case cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false}};
    for (const Case& c : cases) {
        const std::string what = std::string("log ") + (c.enabled ? "on" : "off") + ", stderr " + (c.toStderr ? "on" : "off");
        int lines = 0;
        const int sink = eng::log::AddSink([&](eng::LogLevel, std::string_view text) {
            lines += text.find(boxLine) != std::string_view::npos;
        });
        eng::log::SetEnabled(c.enabled);
        eng::log::SetStderr(c.toStderr);
        ::testing::internal::CaptureStderr();
        const DriverOutcome out = PlayInDriver(".", s, 0, taps);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        eng::log::RemoveSink(sink);
        eng::log::SetStderr(false);
        eng::log::SetEnabled(true);
        EXPECT_TRUE(out.won) << what;
        EXPECT_EQ(lines > 0, c.inSink) << what;
        EXPECT_EQ(printed.find(boxLine) != std::string::npos, c.inStderr) << what;
    }
}

}  // namespace
}  // namespace levelgen
