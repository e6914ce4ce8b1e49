#include "tools/levelgen/report.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <zlib.h>

namespace levelgen {

std::string ReportText(const std::vector<Source>& levels) {
    std::string t = "# Level report\n\nWritten by `levelgen report` from the level sources; do not edit by hand.\n\n";
    int normal = 0;
    double rateSum = 0;
    int full = 0;
    for (const auto& s : levels)
        if (s.kind == "normal") ++normal, rateSum += s.certificate.rate, full += s.certificate.rate >= 1.0;
    char line[512];
    std::snprintf(line, sizeof line,
                  "%d normal levels, mean no-prop win rate %.3f, %d won on every one of the %d seeds.\n\n"
                  "![difficulty curve](levels_curve.png)\n\n",
                  normal, normal ? rateSum / normal : 0.0, full, levels.empty() ? 0 : levels.front().certificate.seeds);
    t += line;
    t += "| kind | id | model | nails | colours | boxes | layers | depth | win rate | greedy | spare peak | forced spare | difficulty | grade |\n";
    t += "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& s : levels) {
        std::set<int> colours(s.row.match_colors.begin(), s.row.match_colors.end());
        int layers = 0;
        for (const auto& item : s.items) layers = std::max(layers, item.layer + 1);
        const auto& c = s.certificate;
        std::snprintf(line, sizeof line, "| %s | %d | %d | %d | %zu | %zu | %d | %d | %.3f | %.3f | %d | %d | %.3f | %d |\n",
                      s.kind.c_str(), s.id, s.model, s.NailCount(), colours.size(), s.row.match_indexs.size(), layers,
                      c.depth, c.rate, c.greedy_rate, c.spare_peak, c.forced_spare, c.difficulty, s.row.difficult);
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

std::string CurvePng(const std::vector<Source>& levels, int width, int height) {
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
    for (const auto& s : levels)
        if (s.kind == "normal") normal.push_back(&s);
    std::sort(normal.begin(), normal.end(), [](const Source* a, const Source* b) { return a->id < b->id; });
    const int count = static_cast<int>(normal.size());
    int lastX = -1, lastY = -1;
    for (int i = 0; i < count; ++i) {
        const double d = std::clamp(normal[static_cast<std::size_t>(i)]->certificate.difficulty, 0.0, 1.0);
        const int x = left + (right - left) * i / std::max(1, count - 1);
        const int y = bottom - static_cast<int>((bottom - top) * d);
        if (lastX >= 0) {
            const int steps = std::max(std::abs(x - lastX), std::abs(y - lastY));
            for (int k = 0; k <= steps; ++k)
                put(lastX + (x - lastX) * k / std::max(1, steps), lastY + (y - lastY) * k / std::max(1, steps), 70, 110, 200);
        }
        const int grade = normal[static_cast<std::size_t>(i)]->row.difficult;
        const unsigned char r = grade == 3 ? 220 : grade == 2 ? 240 : 40, g = grade == 3 ? 30 : grade == 2 ? 150 : 60,
                            b = grade >= 2 ? 30 : 160;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) put(x + dx, y + dy, r, g, b);
        // the win rate, in green, on the same scale
        const int yr = bottom - static_cast<int>((bottom - top) * std::clamp(normal[static_cast<std::size_t>(i)]->certificate.rate, 0.0, 1.0));
        put(x, yr, 30, 160, 60);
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
