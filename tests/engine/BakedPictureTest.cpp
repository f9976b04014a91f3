/*
 * Checks that pictures baked ahead of time can stand in for their PNGs without any visible
 * difference. Each test writes two small PNGs to an assets folder, bakes them into a second folder
 * and then works on the result. Two loaders are compared: the harness's resources, pointed at the
 * baked folder, and a plain one that knows just the PNGs. Because a refused bake falls back to the
 * PNG, equal pixels alone prove little, so the tests also read the count of baked loads and the
 * log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/BakedPicture.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftBlend.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// A card with see-through corners and soft edges round an opaque middle, and an opaque gradient: rows of
// every kind (empty, partly opaque, opaque, one colour) and an opaque rectangle to find.
void WritePictures(const test::TempDir& assets) {
    // The odd sizes keep rows from lining up with round widths, and the loaders must agree on them
    // exactly.
    const int w = 37, h = 23;
    std::vector<std::uint32_t> card(w * h), bg(19 * 11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest side. Alpha climbs 0, 60, 120, 180 over distances 0 to 3 and
            // is 255 from 4 on, so the opaque rectangle covers x 4 to 32 and y 4 to 18.
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const std::uint32_t a = y == 0 ? 0 : edge >= 4 ? 255 : edge * 60;
            // Row 12 has one colour throughout, which makes its opaque run uniform. Elsewhere the
            // products stay within a byte (36 * 7 = 252, 22 * 11 = 242), so no channel spills into
            // the next.
            const std::uint32_t rgb = y == 12 ? 0x2080F0u : (x * 7u) << 16 | (y * 11u) << 8 | ((x ^ y) * 5u & 255);
            card[y * w + x] = a << 24 | rgb;
        }
    for (int i = 0; i < 19 * 11; ++i) bg[i] = 0xFF000000u | (i % 19 * 13u) << 16 | (i / 19 * 20u) << 8 | 90;
    fs::create_directories(assets.path / "Sprite");
    // A failed ASSERT here leaves this helper but not the test that called it; the test then fails
    // on what it finds missing.
    ASSERT_TRUE(eng::WritePng(assets.File("Sprite/Card.png"), card.data(), w, h, w * 4, nullptr));
    ASSERT_TRUE(eng::WritePng(assets.File("Sprite/Bg.png"), bg.data(), 19, 11, 19 * 4, nullptr));
}

void ExpectSamePixels(const eng::soft::Pixels& a, const eng::soft::Pixels& b) {
    // The sizes must agree before anything else, since the loop below indexes both pictures by the
    // height and width of one.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.opaque, b.opaque);
    EXPECT_EQ(std::vector<int>({a.opaqueX0, a.opaqueY0, a.opaqueX1, a.opaqueY1}),
              std::vector<int>({b.opaqueX0, b.opaqueY0, b.opaqueX1, b.opaqueY1}));
    for (int y = 0; y < a.height; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        const eng::soft::RowSpan &p = a.rows[y], &q = b.rows[y];
        EXPECT_EQ(std::vector<int>({p.first, p.last, p.opaqueFirst, p.opaqueLast, p.opaqueUniform}),
                  std::vector<int>({q.first, q.last, q.opaqueFirst, q.opaqueLast, q.opaqueUniform}));
        // The colour is compared just for uniform rows, as the flag is what gives that field its
        // meaning.
        if (p.opaqueUniform) {
            EXPECT_EQ(p.opaqueColor, q.opaqueColor);
        }
        EXPECT_EQ(std::vector<std::uint32_t>(a.Row(y), a.Row(y) + a.width),
                  std::vector<std::uint32_t>(b.Row(y), b.Row(y) + b.width));
    }
}

// Asking for the pixels makes the sprite decode if it has not yet. A sprite that does not load
// gives null, which callers assert on before comparing.
std::shared_ptr<const eng::soft::Pixels> Decoded(eng::Resources& r, const char* name) {
    eng::SpritePtr s = r.LoadSprite(name);
    return s ? s->pixels() : nullptr;
}
}  // namespace

// A baked picture is what decoding its PNG gives: the same pixels, row measures and opaque rectangle.
TEST(BakedPicture, DrawsFromTheSamePixelsAsItsPng) {
    test::TempDir assets, baked;
    WritePictures(assets);
    std::vector<std::string> problems;
    EXPECT_EQ(eng::BakePictures(assets.path.string(), baked.path.string(),
                                [&](const std::string& p) { problems.push_back(p); }),
              0);
    EXPECT_TRUE(problems.empty());
    // The bake is looked up by the picture's path in lower case with its extension, although the
    // file was written as Sprite/Card.png.
    EXPECT_TRUE(fs::exists(eng::BakedPictureFile(baked.path.string(), "sprite/card.png")));
    test::Harness::Options o;
    o.assetsRoot = assets.path.string();
    test::Harness h(o);
    // This loader is never told about the baked folder, so its pixels come from the PNG and serve
    // as the reference.
    eng::Resources plain(assets.path.string());
    h.rt().resources().UseBakedPictures(baked.path.string());
    for (const char* name : {"Sprite/Card", "sprite/bg"}) {
        SCOPED_TRACE(name);
        auto fromPng = Decoded(plain, name), fromBake = Decoded(h.rt().resources(), name);
        ASSERT_TRUE(fromPng && fromBake);
        ExpectSamePixels(*fromBake, *fromPng);
    }
    // Without this count the comparison would also pass if both bakes had been refused and the
    // PNGs decoded twice.
    EXPECT_EQ(h.rt().resources().bakedLoads(), 2u);
    EXPECT_FALSE(h.Logged("baked picture"));
}

// A bake that does not match the picture now in the assets, or that does not hold together, is passed
// over and the PNG decoded instead; only a damaged one is worth a log line.
TEST(BakedPicture, AStaleOrDamagedBakeIsPassedOverForThePng) {
    auto patch = [](const std::string& file, std::size_t at, const std::string& bytes) {
        // Opening for both reading and writing keeps the file's content and length, so just the
        // patched bytes differ.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    struct Case {
        const char* name;
        std::function<void(const test::TempDir& assets, const std::string& bakedFile)> spoil;
        const char* logged;  // empty: nothing
    } cases[] = {
        {"picture redrawn since",
         [](const test::TempDir& assets, const std::string&) {
             // The new picture has the card's size, so its dimensions cannot give the change away.
             const std::vector<std::uint32_t> red(37 * 23, 0xFFFF0000u);
             const auto before = fs::last_write_time(assets.File("Sprite/Card.png"));
             ASSERT_TRUE(eng::WritePng(assets.File("Sprite/Card.png"), red.data(), 37, 23, 37 * 4, nullptr));
             // Moving the time on by a second makes it differ even where the file system keeps
             // times too coarsely to tell the two writes apart.
             fs::last_write_time(assets.File("Sprite/Card.png"), before + std::chrono::seconds(1));
         },
         ""},
        {"picture touched since",
         [](const test::TempDir& assets, const std::string&) {
             const auto before = fs::last_write_time(assets.File("Sprite/Card.png"));
             // The time goes backwards here: a bake is stale when the times differ, not just when
             // the picture is newer.
             fs::last_write_time(assets.File("Sprite/Card.png"), before - std::chrono::seconds(5));
         },
         ""},
        {"no bake", [](const test::TempDir&, const std::string& file) { fs::remove(file); }, ""},
        {"cut short", [](const test::TempDir&, const std::string& file) { fs::resize_file(file, fs::file_size(file) - 4); },
         "refused (damaged (length))"},
        {"another build's layout", [&](const test::TempDir&, const std::string& file) { patch(file, 8, "\x7F"); },
         "refused (made by another build)"},
        {"a row reaching one pixel past the picture",
         [&](const test::TempDir&, const std::string& file) {
             // The second stored row's end (after the 88-byte header and one 24-byte row): 38 of 37 pixels.
             patch(file, 88 + 24 + 4, std::string("\x26\x00\x00\x00", 4));
         },
         "refused (damaged (rows))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case, since spoiling changes the picture or the bake on disk.
        test::TempDir assets, baked;
        WritePictures(assets);
        eng::BakePictures(assets.path.string(), baked.path.string(), [](const std::string&) {});
        // The damage is done after baking and before either loader opens the files, as it would be
        // met at a start of the game.
        c.spoil(assets, eng::BakedPictureFile(baked.path.string(), "sprite/card.png"));
        test::Harness::Options o;
        o.assetsRoot = assets.path.string();
        test::Harness h(o);
        h.rt().resources().UseBakedPictures(baked.path.string());
        eng::Resources plain(assets.path.string());
        auto fromPng = Decoded(plain, "Sprite/Card"), shown = Decoded(h.rt().resources(), "Sprite/Card");
        ASSERT_TRUE(fromPng && shown);
        // In the redrawn case the reference is the red picture, so showing the old bake would fail
        // here.
        ExpectSamePixels(*shown, *fromPng);
        EXPECT_EQ(h.rt().resources().bakedLoads(), 0u);
        if (*c.logged)
            EXPECT_TRUE(h.Logged(std::string("resources: baked picture of Sprite/Card ") + c.logged));
        else
            EXPECT_FALSE(h.Logged("baked picture"));
    }
}

// A picture that is gone from the assets takes its bake with it at the next bake.
TEST(BakedPicture, BakingAgainRemovesWhatNoPictureIsBakedInto) {
    test::TempDir assets, baked;
    WritePictures(assets);
    eng::BakePictures(assets.path.string(), baked.path.string(), [](const std::string&) {});
    fs::remove(assets.File("Sprite/Bg.png"));
    // The result is still 0: a picture that has gone is tidied away, not counted as a problem.
    EXPECT_EQ(eng::BakePictures(assets.path.string(), baked.path.string(), [](const std::string&) {}), 0);
    EXPECT_TRUE(fs::exists(eng::BakedPictureFile(baked.path.string(), "sprite/card.png")));
    EXPECT_FALSE(fs::exists(eng::BakedPictureFile(baked.path.string(), "sprite/bg.png")));
}
