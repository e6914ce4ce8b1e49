// levelgen: generate, compile, validate, solve and report the game's levels (docs/levels.md).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/casual.h"
#include "tools/levelgen/compile.h"
#include "tools/levelgen/curve.h"
#include "tools/levelgen/fit.h"
#include "tools/levelgen/generate.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/report.h"
#include "tools/levelgen/solve.h"
#include "tools/levelgen/validate.h"
#include "tools/levelplay/driver_play.h"

using namespace levelgen;

namespace {

struct Options {
    std::string command;
    std::string root = ".";
    std::string kind;  // empty: every kind
    int from = 0, to = 1 << 30;
    int part = 0, parts = 1;
    int tries = 6;  // seeds of a recipe tried before the best one is kept
    int driverSeeds = kCertifySeeds;  // certified seeds replayed through the driver
    bool log = false;  // the driver's log of each play, on standard error
};

bool Selected(const Options& o, const LevelKey& key, int index) {
    return (o.kind.empty() || o.kind == key.kind) && key.id >= o.from && key.id <= o.to && index % o.parts == o.part;
}

int Generate(const Options& o) {
    int failures = 0, index = 0;
    for (const auto& key : AllLevels(o.root)) {
        if (!Selected(o, key, index++)) continue;
        Recipe recipe = RecipeFor(key.kind, key.id);
        struct Attempt {
            Source source;
            CasualRates casual;
            double shortfall = 0;
            bool played = false;  // through the driver
        };
        // A certificate counts only once the game's own driver wins its seeds by its taps: the
        // seeds it does not win are struck from what the certificate claims, and the rate the
        // curve is judged by is the one both agree on.
        int plays = 0;
        auto play = [&](Attempt& a) {
            ++plays;
            Certificate& c = a.source.certificate;
            c.driver_lost = SeedsTheDriverLoses(o.root, a.source, o.driverSeeds);
            a.played = true;
            if (c.driver_lost.empty()) return;
            std::fprintf(stderr, "%s %d recipe seed %d: the driver does not win %zu of %d certified seeds (first %d)\n",
                         key.kind.c_str(), key.id, a.source.recipe.value("seed", 0), c.driver_lost.size(), c.wins,
                         c.driver_lost.front());
            a.shortfall = Shortfall(TargetFor(a.source), static_cast<double>(c.ProvedWins()) / c.seeds, a.casual);
        };
        // the first attempt that fits its curve and holds in the driver whole; else the nearest.
        // Each play costs a second a seed, so a level plays a few attempts at most.
        constexpr int kMaxPlays = 3;
        std::vector<Attempt> near;
        std::optional<Attempt> best;
        for (int tries = 0; tries < o.tries && !best && plays < kMaxPlays; ++tries, ++recipe.seed) {
            Attempt a;
            std::string error;
            if (!Generate(recipe, a.source, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                continue;
            }
            Built b;
            Build(a.source, b, &error);
            a.source.certificate = Certify(b.level);
            a.casual = CasualWinRates(b.level, a.source.certificate.seeds);
            a.shortfall = Shortfall(TargetFor(a.source), a.source.certificate.rate, a.casual);
            if (a.shortfall == 0) play(a);
            if (a.shortfall == 0 && a.source.certificate.driver_lost.empty())
                best = std::move(a);
            else
                near.push_back(std::move(a));
        }
        auto nearer = [](const Attempt& x, const Attempt& y) {
            return x.shortfall != y.shortfall ? x.shortfall < y.shortfall : x.source.certificate.rate > y.source.certificate.rate;
        };
        // the nearest attempt, played, and judged again among the rest by its proved rate
        while (!best && !near.empty() && plays < kMaxPlays) {
            std::stable_sort(near.begin(), near.end(), nearer);
            if (near.front().played) break;
            play(near.front());
        }
        std::stable_sort(near.begin(), near.end(), nearer);
        for (std::size_t i = 0; !best && i < near.size(); ++i)
            if (near[i].played && near[i].source.certificate.ProvedWins() > 0) best = std::move(near[i]);
        if (!best) {
            std::fprintf(stderr, "%s %d: no attempt is won in the driver; the level is left as it was\n", key.kind.c_str(), key.id);
            ++failures;
            continue;
        }
        const Source& kept = best->source;
        WriteText(SourcePath(o.root, key), WriteSource(kept));
        std::printf("%s %d: nails %d rate %.3f greedy %.3f difficulty %.3f casual %.3f %.3f %.3f%s\n", key.kind.c_str(), key.id,
                    kept.NailCount(), kept.certificate.rate, kept.certificate.greedy_rate, kept.certificate.difficulty,
                    best->casual.noProps, best->casual.oneProp, best->casual.twoProps,
                    best->shortfall > 0 ? " (short of its curve)" : "");
        if (!kept.certificate.driver_lost.empty())
            std::printf("%s %d: %zu certified seeds struck, lost in the driver\n", key.kind.c_str(), key.id,
                        kept.certificate.driver_lost.size());
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}

// Runs `check` over the selected stored levels (true: it holds); 1 when any does not.
int ForSelected(const Options& o, const std::function<bool(const Source&)>& check) {
    std::vector<Source> levels;
    std::string error;
    if (!LoadAll(o.root, levels, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    int bad = 0, index = 0;
    for (const auto& s : levels) {
        if (Selected(o, {s.kind, s.id}, index++) && !check(s)) ++bad;
        std::fflush(stdout);
    }
    return bad ? 1 : 0;
}

int Solve(const Options& o) {
    return ForSelected(o, [](const Source& s) {
        Built b;
        Build(s, b, nullptr);
        const Certificate c = Certify(b.level, s.certificate.seeds);
        const bool same = c.taps == s.certificate.taps && c.wins == s.certificate.wins;
        std::printf("%s %d: %s (won %d of %d seeds, stored %d)\n", s.kind.c_str(), s.id, same ? "same" : "differs", c.wins, c.seeds,
                    s.certificate.wins);
        return same;
    });
}

// After a change of the rules: the selected levels certified again as they stand (their plates,
// ids and recipes kept), the won seeds played through the driver and the ones it loses struck.
int CertifyAgain(const Options& o) {
    return ForSelected(o, [&o](const Source& stored) {
        Source s = stored;
        Built b;
        std::string error;
        if (!Build(s, b, &error)) {
            std::fprintf(stderr, "%s %d: %s\n", s.kind.c_str(), s.id, error.c_str());
            return false;
        }
        s.certificate = Certify(b.level, stored.certificate.seeds);
        s.certificate.driver_lost = SeedsTheDriverLoses(o.root, s, o.driverSeeds);
        const Certificate& c = s.certificate;
        const double shortfall =
            Shortfall(TargetFor(s), static_cast<double>(c.ProvedWins()) / c.seeds, CasualWinRates(b.level, c.seeds));
        WriteText(SourcePath(o.root, {s.kind, s.id}), WriteSource(s));
        std::printf("%s %d: won %d of %d seeds (stored %d), %zu lost in the driver%s\n", s.kind.c_str(), s.id, c.wins, c.seeds,
                    stored.certificate.wins, c.driver_lost.size(), shortfall > 0 ? " (short of its curve)" : "");
        return c.ProvedWins() > 0;
    });
}

// Every certified seed (or the first --driver-seeds) of the selected levels through the driver.
int Replay(const Options& o) {
    return ForSelected(o, [&o](const Source& s) {
        const std::vector<int> lost = SeedsTheDriverLoses(o.root, s, o.driverSeeds);
        const int played = std::min(o.driverSeeds, s.certificate.ProvedWins());
        std::printf("%s %d: %d of %d certified seeds won in the driver", s.kind.c_str(), s.id,
                    played - static_cast<int>(lost.size()), played);
        for (const int k : lost) std::printf(" %s%d", k == lost.front() ? "lost: " : "", k);
        std::printf("\n");
        // a lost seed being looked into: the autoplayer's nail and box changes, frame by frame
        for (const int k : o.log ? lost : std::vector<int>{}) {
            const auto& taps = s.certificate.taps[static_cast<std::size_t>(k)];
            const DriverOutcome out = PlayInDriver(o.root, s, k, DecodeTaps(taps, s.NailCount()));
            std::fprintf(stderr, "%s %d seed %d, taps %s:\n%s", s.kind.c_str(), s.id, k, taps.c_str(), out.eventLog.c_str());
        }
        return lost.empty();
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--root") o.root = next();
        else if (a == "--kind") o.kind = next();
        else if (a == "--from") o.from = std::atoi(next().c_str());
        else if (a == "--to") o.to = std::atoi(next().c_str());
        else if (a == "--tries") o.tries = std::max(1, std::atoi(next().c_str()));
        else if (a == "--driver-seeds") o.driverSeeds = std::max(0, std::atoi(next().c_str()));
        else if (a == "--log") o.log = true;
        else if (a == "--part") {
            const std::string p = next();
            o.part = std::atoi(p.c_str());
            o.parts = std::max(1, std::atoi(p.substr(p.find('/') + 1).c_str()));
        } else if (o.command.empty()) o.command = a;
    }
    // the driver's plays log as the game does: thousands of lines a level, so only when asked
    eng::log::SetEnabled(o.log);
    if (o.command == "generate") return Generate(o);
    if (o.command == "solve") return Solve(o);
    if (o.command == "replay") return Replay(o);
    if (o.command == "certify") return CertifyAgain(o);
    std::vector<Source> levels;
    std::string error;
    if (!LoadAll(o.root, levels, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (o.command == "compile") {
        if (!CompileAll(o.root, levels, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (o.command == "rewrite") {  // after a change of the text form
        int index = 0;
        for (const auto& s : levels)
            if (Selected(o, {s.kind, s.id}, index++)) WriteText(SourcePath(o.root, {s.kind, s.id}), WriteSource(s));
        return 0;
    }
    if (o.command == "fit") {  // sources made before the play band was measured: their scale shrinks to it
        int index = 0;
        for (const auto& s : levels) {
            if (!Selected(o, {s.kind, s.id}, index++)) continue;
            Source fitted = s;
            fitted.row = FittedRow(s);
            if (fitted.row.scale != s.row.scale) WriteText(SourcePath(o.root, {s.kind, s.id}), WriteSource(fitted));
        }
        return 0;
    }
    if (o.command == "validate") {
        const auto problems = ValidateSet(levels);
        for (const auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("%zu levels, %zu problems\n", levels.size(), problems.size());
        return problems.empty() ? 0 : 1;
    }
    if (o.command == "report") {
        const std::vector<CasualRates> casual = CasualOf(levels);
        return WriteText(o.root + "/docs/levels_report.md", ReportText(levels, casual)) &&
                       WriteText(o.root + "/docs/levels_curve.png", CurvePng(levels, casual))
                   ? 0
                   : 1;
    }
    std::fprintf(stderr, "usage: levelgen generate|certify|compile|fit|validate|solve|replay|report [--root DIR] [--kind K] [--from N] [--to N] [--part K/N] [--tries N] [--driver-seeds N] [--log]\n");
    return 2;
}
