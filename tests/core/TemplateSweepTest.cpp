/*
 * Builds the .json templates under prefabs one by one and checks that none names an unknown
 * component and that each child path a component requires leads to a node below it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "tests/support/Harness.h"

namespace fs = std::filesystem;

// Every template in assets/ builds, and every controller in it finds the children it looks up.
TEST(TemplateSweep, EveryControllerFindsItsChildren) {
    test::Harness h;
    auto& res = h.rt().resources();
    int checked = 0;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(res.root()) / "prefabs")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // A file prefabs/common/x.json becomes prefabs/common/x, the form LoadTemplate is given.
        auto rel = fs::relative(entry.path(), res.root()).replace_extension("").generic_string();
        auto tmpl = res.LoadTemplate(rel);
        ASSERT_TRUE(tmpl) << rel << ": malformed template";
        // Lines left by an earlier template would be blamed on this one.
        h.rt().logLines.clear();
        eng::Node* top = eng::Instantiate(*tmpl, nullptr);
        ASSERT_NE(top, nullptr) << rel;
        for (auto& line : h.rt().logLines)
            EXPECT_EQ(line.find("unknown component"), std::string::npos) << rel << ": " << line;
        std::vector<eng::Component*> comps;
        top->GetComponentsInChildren(comps, true);
        for (auto* c : comps)
            for (auto& path : c->RequiredChildPaths())
                EXPECT_NE(c->node()->Find(path), nullptr) << rel << ": " << c->node()->name << " needs " << path;
        eng::Destroy(top);
        h.Frames(1);
        ++checked;
    }
    // A folder without templates would otherwise pass with nothing checked.
    EXPECT_GT(checked, 0);
}
