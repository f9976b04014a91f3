/*
 * Checks that templates baked into compact text load as the same data as their JSON sources. The
 * tests write a small assets folder, bake it into a second one and load the same template through
 * two loaders, one pointed at the bakes and one reading just the sources. A bake that is stale or
 * damaged must give way to the source, so the count of baked loads and the log show which path was
 * taken, while comparing the parsed values shows that the result is right either way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/BakedTemplate.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// Laid out as the packaged templates are, with what a compact rewrite could get wrong: fractions, negative
// and large whole numbers, escapes, text beyond ASCII, empty containers.
const char* kScreen = R"({
    "name": "Canvas",
    "children": [
        { "name": "Glow \"soft\"", "rect": { "pos": [ -52.5, 0.1 ], "size": [ 620, 420 ] },
          "image": { "color": "#7fb0ff22", "shape": "ellipse" } },
        { "name": "Prix ★ 10 €", "text": { "value": "line\nbreak\t\\", "size": 1e-3 }, "tags": [ ], "more": { } },
        { "name": "Big", "value": 18446744073709551615, "low": -9223372036854775808, "on": true, "off": null }
    ]
}
)";

void WriteAssets(const test::TempDir& assets) {
    assets.Write("prefabs/Screen.json", kScreen);
    assets.Write("GameData/Levels.json", "[1, 2, 3]");       // data, not a template
    assets.Write("prefabs/Broken.json", "{\"name\": ");      // the game says so when it loads it
}

std::string Read(const std::string& file) {
    // Binary mode hands back the exact bytes, so a rewrite changes nothing but what the caller
    // edits.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

// A baked template is its source written compactly: the same template once parsed, in a quarter of the text.
TEST(BakedTemplate, ParsesToTheSameTemplateAsItsSource) {
    test::TempDir assets, baked;
    WriteAssets(assets);
    std::vector<std::string> reported;
    // The result counts the templates that could not be baked: Broken.json is the one, and it is
    // reported once. The others are baked regardless.
    EXPECT_EQ(eng::BakeTemplates(assets.path.string(), baked.path.string(),
                                 [&](const std::string& r) { reported.push_back(r); }),
              1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("Broken.json"), std::string::npos);
    const std::string bake = eng::BakedTemplateFile(baked.path.string(), "prefabs/screen.json");
    EXPECT_LT(fs::file_size(bake), std::string(kScreen).size());
    // The levels file is valid JSON but lies outside the prefabs folder, so no bake is made of it.
    EXPECT_FALSE(fs::exists(eng::BakedTemplateFile(baked.path.string(), "gamedata/levels.json")));

    test::Harness::Options o;
    o.assetsRoot = assets.path.string();
    test::Harness h(o);
    h.rt().resources().UseBakedTemplates(baked.path.string());
    eng::Resources plain(assets.path.string());
    auto fromSource = plain.LoadTemplate("prefabs/Screen"), fromBake = h.rt().resources().LoadTemplate("prefabs/Screen");
    ASSERT_TRUE(fromSource && fromBake);
    // Parsed values are compared, not text, so spacing is free to differ while a number that lost
    // digits would show.
    EXPECT_EQ(*fromBake, *fromSource);
    EXPECT_EQ(h.rt().resources().bakedTemplateLoads(), 1u);
    // The broken template got no bake, so the loader turns to the source, fails to parse it and
    // logs that.
    EXPECT_EQ(h.rt().resources().LoadTemplate("prefabs/Broken"), nullptr);
    EXPECT_TRUE(h.Logged("resources: template prefabs/Broken is malformed"));
}

// A bake that does not match the template now in the assets, or that does not hold together, is passed over
// and the source read instead; only a damaged one is worth a log line.
TEST(BakedTemplate, AStaleOrDamagedBakeIsPassedOverForTheSource) {
    auto rewrite = [](const std::string& file, const std::function<void(std::string&)>& change) {
        // The whole text is read before the file is opened again, because opening it with trunc
        // empties it. The temporary stream closes at the end of its statement, so a file time set
        // after this call is not overtaken by a late write.
        std::string text = Read(file);
        change(text);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    struct Case {
        const char* name;
        std::function<void(const test::TempDir& assets, const std::string& bake)> spoil;
        const char* logged;  // empty: nothing
    } cases[] = {
        {"template edited since, its time put back",
         [&](const test::TempDir& assets, const std::string&) {
             const auto before = fs::last_write_time(assets.File("prefabs/Screen.json"));
             // "620" becomes "6200", one byte more. With the time put back below, the content and
             // its length are what is left to tell the bake from its source.
             rewrite(assets.File("prefabs/Screen.json"), [](std::string& t) { t.replace(t.find("620"), 3, "6200"); });
             fs::last_write_time(assets.File("prefabs/Screen.json"), before);
         },
         ""},
        {"template touched since",
         [](const test::TempDir& assets, const std::string&) {
             const auto before = fs::last_write_time(assets.File("prefabs/Screen.json"));
             // The text is untouched, so the time alone makes the bake stale.
             fs::last_write_time(assets.File("prefabs/Screen.json"), before + std::chrono::seconds(3));
         },
         ""},
        {"no bake", [](const test::TempDir&, const std::string& bake) { fs::remove(bake); }, ""},
        {"text changed in the bake",
         [&](const test::TempDir&, const std::string& bake) {
             // "621" is as long as "620" and still parses, so neither length nor syntax reveals
             // the damage; it takes the check stored with the bake.
             rewrite(bake, [](std::string& t) { t.replace(t.find("620"), 3, "621"); });
         },
         "refused (damaged (its text does not match its check))"},
        {"another build's layout",
         [&](const test::TempDir&, const std::string& bake) {
             // The first four bytes carry the layout mark, and an unknown mark is reported as
             // another build's bake, not as damage.
             rewrite(bake, [](std::string& t) { t.replace(0, 4, "xxxx"); });
         },
         "refused (made by another build)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir assets, baked;
        WriteAssets(assets);
        eng::BakeTemplates(assets.path.string(), baked.path.string(), [](const std::string&) {});
        // The bake is spoiled before a loader has seen it, so nothing can be answered from an
        // earlier load.
        c.spoil(assets, eng::BakedTemplateFile(baked.path.string(), "prefabs/screen.json"));
        test::Harness::Options o;
        o.assetsRoot = assets.path.string();
        test::Harness h(o);
        h.rt().resources().UseBakedTemplates(baked.path.string());
        eng::Resources plain(assets.path.string());
        auto fromSource = plain.LoadTemplate("prefabs/Screen"), shown = h.rt().resources().LoadTemplate("prefabs/Screen");
        ASSERT_TRUE(fromSource && shown);
        // For the edited template the source now says 6200, so a stale bake with 620 would fail
        // this comparison.
        EXPECT_EQ(*shown, *fromSource);
        // Zero shows that the bake was really passed over, and did not just happen to agree.
        EXPECT_EQ(h.rt().resources().bakedTemplateLoads(), 0u);
        if (*c.logged)
            EXPECT_TRUE(h.Logged(std::string("resources: baked template of prefabs/Screen ") + c.logged));
        else
            EXPECT_FALSE(h.Logged("baked template"));
    }
}
