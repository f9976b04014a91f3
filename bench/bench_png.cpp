/*
 * Times how long a lobby-like screen takes to compress, once through eng::WritePng with its file
 * and once through libdeflate alone in memory. Both benchmarks take their pixels from one shared
 * Screen, built before the timed loops, so their times and "bytes" counters can be compared. The
 * second also lays out its rows and buffers before the loop, leaving just the compression to be
 * timed.
 */
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PngReader.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftBlend.h"

namespace {
// Something like a lobby screen at 1334 x 750: a vertical gradient, flat rounded panels and bars, and
// eight copies of a packaged room picture (the part no simple compressor finds matches in).
struct Screen {
    int w = 1334, h = 750;
    std::vector<std::uint32_t> argb;
    Screen() : argb(static_cast<std::size_t>(w) * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                argb[y * w + x] = 0xFF000000u | (20 + y / 6) << 16 | (40 + y / 5) << 8 | (120 + y / 8);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < w; ++x) argb[y * w + x] = 0xFF13235Fu;
        std::string bytes;
        {
            std::ifstream in(std::string(DABBLY_SOURCE_ASSETS) + "/Sprite/BingoXiaoChu/GameBg/1.png", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::unique_ptr<eng::soft::Pixels> room = eng::DecodeCommonPng(bytes, nullptr);
        // Four copies across and two down: k = 7 starts at left 1000, top 390 and ends at (1259,
        // 589), inside the screen. A null room leaves the gradient as it is.
        for (int k = 0; k < 8 && room; ++k) {
            const int left = 70 + (k % 4) * 310, top = 150 + (k / 4) * 240;
            // % binds before +, so the row is y + (40 * k) % 150. The copies start at different
            // offsets; the furthest reads are row 199 + 130 = 329 and column 259 + 210 = 469,
            // which the picture must contain.
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 260; ++x)
                    argb[(top + y) * w + left + x] = 0xFF000000u | room->Row(y + 40 * k % 150)[x + 30 * k];
        }
    }
};
const Screen& TheScreen() {
    static const Screen s;
    return s;
}
std::string ShotPath() { return (std::filesystem::temp_directory_path() / "dabbly_bench_shot.png").string(); }

// The screenshot writer, file included.
void BM_WriteScreenshot(benchmark::State& state) {
    const Screen& s = TheScreen();
    const std::string path = ShotPath();
    for (auto _ : state) {
        std::string why;
        if (!eng::WritePng(path, s.argb.data(), s.w, s.h, s.w * 4, &why)) state.SkipWithError(why.c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteScreenshot)->Unit(benchmark::kMillisecond);

// For comparison: the same pixels as unfiltered RGB rows through libdeflate's fastest level (no file).
void BM_LibdeflateFastestOnTheSameRows(benchmark::State& state) {
    const Screen& s = TheScreen();
    // Three colour bytes per pixel plus the filter byte that opens a PNG row: 1334 * 3 + 1 = 4003.
    const std::size_t rowBytes = static_cast<std::size_t>(s.w) * 3 + 1;
    std::vector<std::uint8_t> raw(rowBytes * s.h);
    for (int y = 0; y < s.h; ++y) {
        std::uint8_t* o = raw.data() + rowBytes * y;
        *o++ = 0;
        for (int x = 0; x < s.w; ++x, o += 3) {
            const std::uint32_t p = s.argb[y * s.w + x];
            o[0] = p >> 16, o[1] = p >> 8, o[2] = p;
        }
    }
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    // The bound covers the worst case for this input size, so the compressor cannot run out of
    // room and return 0.
    std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(c, raw.size()));
    std::size_t n = 0;
    for (auto _ : state) {
        n = libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size());
        benchmark::DoNotOptimize(n);
    }
    libdeflate_free_compressor(c);
    state.counters["bytes"] = static_cast<double>(n);
}
BENCHMARK(BM_LibdeflateFastestOnTheSameRows)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
