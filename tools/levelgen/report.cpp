#include "tools/levelgen/report.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <zlib.h>

#include "tools/levelgen/build.h"
#include "tools/levelgen/curve.h"

namespace levelgen {

std::vector<CasualRates> CasualOf(const std::vector<Source>& levels) {
    std::vector<CasualRates> out;
    for (const auto& s : levels) {
        Built b;
        Build(s, b, nullptr);
        out.push_back(CasualWinRates(b.level, s.certificate.seeds));
    }
    return out;
}

std::string ReportText(const std::vector<Source>& levels, const std::vector<CasualRates>& casual) {
    std::string t = "# Level report\n\nWritten by `levelgen report` from the level sources; do not edit by hand.\n\n";
    int normal = 0;
    double rateSum = 0;
    int full = 0;
    for (const auto& s : levels)
        if (s.kind == "normal") ++normal, rateSum += s.certificate.rate, full += s.certificate.rate >= 1.0;
    char line[1024];
    std::snprintf(line, sizeof line,
                  "%d normal levels, mean no-prop win rate %.3f, %d won on every one of the %d seeds.\n\n"
                  "![difficulty curve](levels_curve.png)\n\n",
                  normal, normal ? rateSum / normal : 0.0, full, levels.empty() ? 0 : levels.front().certificate.seeds);
    t += line;
    t += "Blue: difficulty (dots coloured by grade: blue light, orange hard, red very hard); green: the solver's win "
         "rate (a perfect player with full look-ahead); orange: the casual player's without props; purple: the "
         "casual player's with two add-slot props. The casual player (`casual.h`) has no look-ahead: a free nail "
         "that goes into a box when it sees one, else one of the colour it sees most of, and one tap in ten made "
         "without looking; four plays per colour seed.\n\n";
    int struck = 0, struckLevels = 0;
    for (const auto& s : levels) struck += static_cast<int>(s.certificate.driver_lost.size()), struckLevels += !s.certificate.driver_lost.empty();
    std::snprintf(line, sizeof line,
                  "Certified seeds the driver does not win by their taps are struck from the certificates: %d seeds of %d "
                  "levels. \"Fit the curve\": levels whose rates meet their grade's targets (`curve.h`: hard levels from %d "
                  "on won by the casual player at most 0.4 of the time without props, very hard ones 0.3, both at least "
                  "0.5 with two props; the solver's rate proved in the driver at least 0.85, 0.6 or 0.4).\n\n",
                  struck, struckLevels, kFeltFromLevel);
    t += line;
    t += "| grade | normal levels | solver | greedy | casual | casual, 1 prop | casual, 2 props | casual under half | casual +2 over half | fit the curve |\n";
    t += "|---|---|---|---|---|---|---|---|---|---|\n";
    for (int grade = 1; grade <= 3; ++grade) {
        int n = 0, underHalf = 0, rescued = 0, fit = 0;
        double solver = 0, greedy = 0, c0 = 0, c1 = 0, c2 = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const auto& s = levels[i];
            if (s.kind != "normal" || s.row.difficult != grade) continue;
            ++n;
            solver += s.certificate.rate, greedy += s.certificate.greedy_rate;
            c0 += casual[i].noProps, c1 += casual[i].oneProp, c2 += casual[i].twoProps;
            underHalf += casual[i].noProps < 0.5;
            rescued += casual[i].twoProps > 0.5;
            const double proved = s.certificate.seeds ? static_cast<double>(s.certificate.ProvedWins()) / s.certificate.seeds : 0.0;
            fit += Shortfall(TargetFor(s), proved, casual[i]) == 0;
        }
        const double d = n ? n : 1;
        std::snprintf(line, sizeof line, "| %d | %d | %.3f | %.3f | %.3f | %.3f | %.3f | %d | %d | %d |\n", grade, n,
                      solver / d, greedy / d, c0 / d, c1 / d, c2 / d, underHalf, rescued, fit);
        t += line;
    }
    t += "\n| kind | id | model | nails | colours | boxes | layers | depth | win rate | greedy | casual | casual +1 | casual +2 | spare peak | forced spare | difficulty | grade | struck |\n";
    t += "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& s = levels[i];
        std::set<int> colours(s.row.match_colors.begin(), s.row.match_colors.end());
        int layers = 0;
        for (const auto& item : s.items) layers = std::max(layers, item.layer + 1);
        const auto& c = s.certificate;
        std::snprintf(line, sizeof line,
                      "| %s | %d | %d | %d | %zu | %zu | %d | %d | %.3f | %.3f | %.3f | %.3f | %.3f | %d | %d | %.3f | %d | %zu |\n",
                      s.kind.c_str(), s.id, s.model, s.NailCount(), colours.size(), s.row.match_indexs.size(), layers,
                      c.depth, c.rate, c.greedy_rate, casual[i].noProps, casual[i].oneProp, casual[i].twoProps,
                      c.spare_peak, c.forced_spare, c.difficulty, s.row.difficult, c.driver_lost.size());
        t += line;
    }
    return t;
}

namespace {

void Chunk(std::string& out, const char* type, const std::string& data) {
    const auto n = static_cast<std::uint32_t>(data.size());
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((n >> s) & 0xff);
    std::string body = std::string(type, 4) + data;
    out += body;
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((crc >> s) & 0xff);
}

std::string Be32(std::uint32_t v) {
    std::string s;
    for (int k = 24; k >= 0; k -= 8) s += static_cast<char>((v >> k) & 0xff);
    return s;
}

}  // namespace

std::string CurvePng(const std::vector<Source>& levels, const std::vector<CasualRates>& casual, int width, int height) {
    std::vector<unsigned char> px(static_cast<std::size_t>(width * height * 3), 255);
    auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        auto* p = &px[static_cast<std::size_t>((y * width + x) * 3)];
        p[0] = r, p[1] = g, p[2] = b;
    };
    const int left = 40, right = width - 10, top = 10, bottom = height - 30;
    for (int x = left; x <= right; ++x) put(x, bottom, 0, 0, 0);
    for (int y = top; y <= bottom; ++y) put(left, y, 0, 0, 0);
    for (int g = 1; g <= 4; ++g)
        for (int x = left; x <= right; x += 3) put(x, bottom - (bottom - top) * g / 4, 190, 190, 190);
    std::vector<const Source*> normal;
    std::vector<CasualRates> normalCasual;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].kind != "normal") continue;
        normal.push_back(&levels[i]);
        normalCasual.push_back(i < casual.size() ? casual[i] : CasualRates{});
    }
    std::vector<std::size_t> order(normal.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return normal[a]->id < normal[b]->id; });
    {
        std::vector<const Source*> n;
        std::vector<CasualRates> c;
        for (const std::size_t i : order) n.push_back(normal[i]), c.push_back(normalCasual[i]);
        normal = std::move(n);
        normalCasual = std::move(c);
    }
    auto line = [&](int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int k = 0; k <= steps; ++k)
            put(x0 + (x1 - x0) * k / std::max(1, steps), y0 + (y1 - y0) * k / std::max(1, steps), r, g, b);
    };
    int lastCasualY = -1;
    const int count = static_cast<int>(normal.size());
    int lastX = -1, lastY = -1;
    for (int i = 0; i < count; ++i) {
        const double d = std::clamp(normal[static_cast<std::size_t>(i)]->certificate.difficulty, 0.0, 1.0);
        const int x = left + (right - left) * i / std::max(1, count - 1);
        const int y = bottom - static_cast<int>((bottom - top) * d);
        if (lastX >= 0) line(lastX, lastY, x, y, 70, 110, 200);
        const int grade = normal[static_cast<std::size_t>(i)]->row.difficult;
        const unsigned char r = grade == 3 ? 220 : grade == 2 ? 240 : 40, g = grade == 3 ? 30 : grade == 2 ? 150 : 60,
                            b = grade >= 2 ? 30 : 160;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) put(x + dx, y + dy, r, g, b);
        // the win rate, in green, on the same scale
        const int yr = bottom - static_cast<int>((bottom - top) * std::clamp(normal[static_cast<std::size_t>(i)]->certificate.rate, 0.0, 1.0));
        put(x, yr, 30, 160, 60);
        const auto& cr = normalCasual[static_cast<std::size_t>(i)];
        const int yc = bottom - static_cast<int>((bottom - top) * std::clamp(cr.noProps, 0.0, 1.0));
        if (lastX >= 0) line(lastX, lastCasualY, x, yc, 240, 140, 20);
        const int yp = bottom - static_cast<int>((bottom - top) * std::clamp(cr.twoProps, 0.0, 1.0));
        put(x, yp, 140, 50, 170);
        put(x, yp - 1, 140, 50, 170);
        lastCasualY = yc;
        lastX = x, lastY = y;
    }
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&px[static_cast<std::size_t>(y * width * 3)]), static_cast<std::size_t>(width * 3));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    z.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", Be32(static_cast<std::uint32_t>(width)) + Be32(static_cast<std::uint32_t>(height)) + std::string("\x08\x02\x00\x00\x00", 5));
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace levelgen
