// levelgen: generate, compile, validate, solve and report the game's levels (docs/levels.md).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/build.h"
#include "tools/levelgen/compile.h"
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
};

// The least no-prop win rate a level of each grade must reach before a new seed is tried.
double Floor(const Source& s) {
    if (s.row.difficult == 3) return 0.4;
    if (s.row.difficult == 2) return 0.6;
    return s.kind == "normal" && s.id < 60 ? 1.0 : 0.85;
}

bool Selected(const Options& o, const LevelKey& key, int index) {
    return (o.kind.empty() || o.kind == key.kind) && key.id >= o.from && key.id <= o.to && index % o.parts == o.part;
}

int Generate(const Options& o) {
    int failures = 0, index = 0;
    for (const auto& key : AllLevels(o.root)) {
        if (!Selected(o, key, index++)) continue;
        Recipe recipe = RecipeFor(key.kind, key.id);
        Source best;
        bool have = false;
        for (int tries = 0; tries < o.tries; ++tries, ++recipe.seed) {
            Source s;
            std::string error;
            if (!Generate(recipe, s, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                continue;
            }
            Built b;
            Build(s, b, &error);
            s.certificate = Certify(b.level);
            if (have && s.certificate.rate <= best.certificate.rate) continue;
            // a certificate counts only once the game's own driver wins its seeds by its taps
            const std::vector<int> lost = SeedsTheDriverLoses(o.root, s, o.driverSeeds);
            if (!lost.empty()) {
                std::fprintf(stderr, "%s %d seed %d: refused, the driver does not win %zu certified seeds (first %d)\n",
                             key.kind.c_str(), key.id, recipe.seed, lost.size(), lost.front());
                continue;
            }
            best = s, have = true;
            if (best.certificate.rate >= Floor(best)) break;
        }
        if (!have) {
            std::fprintf(stderr, "%s %d: no attempt holds in the driver; the level is left as it was\n", key.kind.c_str(), key.id);
            ++failures;
            continue;
        }
        WriteText(SourcePath(o.root, key), WriteSource(best));
        std::printf("%s %d: nails %d rate %.3f greedy %.3f difficulty %.3f\n", key.kind.c_str(), key.id, best.NailCount(),
                    best.certificate.rate, best.certificate.greedy_rate, best.certificate.difficulty);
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
        std::printf("%s %d: %s\n", s.kind.c_str(), s.id, same ? "same" : "differs");
        return same;
    });
}

// Every certified seed (or the first --driver-seeds) of the selected levels through the driver.
int Replay(const Options& o) {
    return ForSelected(o, [&o](const Source& s) {
        const std::vector<int> lost = SeedsTheDriverLoses(o.root, s, o.driverSeeds);
        const int played = std::min(o.driverSeeds, s.certificate.wins);
        std::printf("%s %d: %d of %d certified seeds won in the driver", s.kind.c_str(), s.id,
                    played - static_cast<int>(lost.size()), played);
        for (const int k : lost) std::printf(" %s%d", k == lost.front() ? "lost: " : "", k);
        std::printf("\n");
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
        else if (a == "--part") {
            const std::string p = next();
            o.part = std::atoi(p.c_str());
            o.parts = std::max(1, std::atoi(p.substr(p.find('/') + 1).c_str()));
        } else if (o.command.empty()) o.command = a;
    }
    if (o.command == "generate") return Generate(o);
    if (o.command == "solve") return Solve(o);
    if (o.command == "replay") return Replay(o);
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
    std::fprintf(stderr, "usage: levelgen generate|compile|fit|validate|solve|replay|report [--root DIR] [--kind K] [--from N] [--to N] [--part K/N] [--tries N] [--driver-seeds N]\n");
    return 2;
}
