/*
 * Opens, reopens and closes screens through UIManager and checks the node tree, the callbacks and
 * the log. A GameAsset names a screen by bundle and path; the manager keeps one copy for it under
 * UIRoot(), where a higher sibling index is nearer the front. The fixture writes small templates
 * to its own folder, starts a harness on it and registers ProbeCtrl before a screen is opened.
 * Tests hold a Ref where they must see a node destroyed, since it then reads as empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/UIManager.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using eng::Node;

namespace {
// Records the order of its lifecycle against the opener's callback.
struct ProbeCtrl : eng::Component {
    std::vector<std::string>* log = nullptr;
    std::string param;
    std::string seenInStart;
    void Awake() override {
        if (log) log->push_back("awake");
    }
    void Start() override {
        // Copies what param holds at this moment, so a value set too late would not show up here.
        seenInStart = param;
        if (log) log->push_back("start");
    }
};

struct UIManagerTest : ::testing::Test {
    test::TempDir temp;
    const fs::path& dir = temp.path;
    std::unique_ptr<test::Harness> h;
    UIManager* ui = nullptr;

    void Write(const std::string& rel, const std::string& text) { temp.Write(rel, text); }
    void SetUp() override {
        Write("manifest.json", "{}");
        Write("prefabs/common/dating.json", R"({"name":"Lobby","components":[{"type":"ProbeCtrl"}]})");
        Write("prefabs/a.json", R"({"name":"A","components":[{"type":"ProbeCtrl"}],"children":[{"name":"Content"}]})");
        Write("prefabs/b.json", R"({"name":"B"})");
        Write("prefabs/broken.json", R"({"name": "B", )");
        test::Harness::Options o;
        o.assetsRoot = dir.string();
        h = std::make_unique<test::Harness>(o);
        h->rt().Statics<eng::ComponentRegistry>().Register<ProbeCtrl>("ProbeCtrl");
        ui = UIManager::instance();
    }
    // The harness goes before the folder its runtime loads from.
    void TearDown() override { h.reset(); }
    // A null screen gives -1, below any real sibling index, so it cannot pass as the one in front.
    int IndexOf(Node* n) { return n ? n->GetSiblingIndex() : -1; }
};

const GameAsset kA("Common", "Prefabs/A");
const GameAsset kB("Common", "Prefabs/B");
const GameAsset kOtherBundleA("Brevo", "Prefabs/A");
const GameAsset kLobby("Common", "Prefabs/Common/DaTing");
const GameAsset kMissing("Common", "Prefabs/Nothing");
const GameAsset kBroken("Common", "Prefabs/Broken");
}  // namespace

TEST_F(UIManagerTest, CallbackComesAfterCreationAndBeforeStart) {
    std::vector<std::string> order;
    h->rt().Statics<eng::ComponentRegistry>().RegisterFactory("ProbeCtrl", [&](Node& n, const eng::Json&) {
        auto* p = n.AddComponent<ProbeCtrl>();
        // Set after AddComponent, yet "awake" is expected in the list, so Awake has to run later
        // than this line.
        p->log = &order;
        return p;
    });
    ui->OpenUI(&kA, eng::Action<Node*>([&](Node* n) {
                   order.push_back("callback");
                   n->GetComponent<ProbeCtrl>()->param = "level 3";
               }));
    // The callback has already run inside OpenUI, after Awake; this frame gives Start its turn.
    h->Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"awake", "callback", "start"}));
    EXPECT_EQ(ui->GetUI(&kA)->GetComponent<ProbeCtrl>()->seenInStart, "level 3");
    EXPECT_EQ(ui->GetUI(&kA)->parent(), UIManager::UIRoot());
}

TEST_F(UIManagerTest, ReopeningBringsToFrontWithoutSecondCopy) {
    std::vector<Node*> got;
    eng::Action<Node*> cb([&](Node* n) { got.push_back(n); });
    ui->OpenUI(&kA, cb);
    ui->OpenUI(&kB, cb);
    EXPECT_GT(IndexOf(ui->GetUI(&kB)), IndexOf(ui->GetUI(&kA)));
    ui->OpenUI(&kA, cb);
    EXPECT_GT(IndexOf(ui->GetUI(&kA)), IndexOf(ui->GetUI(&kB)));
    ASSERT_EQ(got.size(), 3u);
    // The callback runs on each open, and the third call gets the node made by the first.
    EXPECT_EQ(got[0], got[2]);
    EXPECT_EQ(UIManager::UIRoot()->childCount(), 2u);
}

TEST_F(UIManagerTest, SamePathDifferentBundleIsAnotherScreen) {
    ui->OpenUI(&kA);
    ui->OpenUI(&kOtherBundleA);
    EXPECT_NE(ui->GetUI(&kA), ui->GetUI(&kOtherBundleA));
    EXPECT_EQ(ui->OpenCount(), 2u);
}

TEST_F(UIManagerTest, AnimatedCloseWaitsTwoTenthsEvenWithoutAnimator) {
    ui->OpenUI(&kA);
    eng::Ref<Node> copy(ui->GetUI(&kA));
    ui->CloseUIAnim(&kA);
    // The wait is 0.2 s: at 0.15 the copy still stands, at 0.25 it is gone.
    h->Step(0.15);
    EXPECT_TRUE(copy);
    h->Step(0.1);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(ui->IsOpen(&kA));
}

TEST_F(UIManagerTest, ReopenDuringAnimatedCloseStillEndsDestroyed) {
    ui->OpenUI(&kA);
    ui->OpenUI(&kB);
    ui->CloseUIAnim(&kA);
    h->Step(0.1);
    int calls = 0;
    // The close begun at 0 is due at 0.2. Reopening at 0.1 runs the callback and brings the screen
    // to the front but does not call the close off, so by 0.3 it is gone.
    ui->OpenUI(&kA, eng::Action<Node*>([&](Node*) { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_GT(IndexOf(ui->GetUI(&kA)), IndexOf(ui->GetUI(&kB)));
    h->Step(0.2);
    EXPECT_FALSE(ui->IsOpen(&kA));
}

TEST_F(UIManagerTest, ReopeningAScreenOnItsWayOutGivesAFreshOne) {
    ui->OpenUI(&kA);
    ui->OpenUI(&kB);
    eng::Ref<Node> leaving(ui->GetUI(&kA));
    // Unlike an animated close under way, this mark makes the next OpenUI destroy the old copy and
    // build another, with no frame in between.
    ui->MarkLeaving(leaving.Get());
    std::vector<Node*> got;
    ui->OpenUI(&kA, eng::Action<Node*>([&](Node* n) { got.push_back(n); }));
    EXPECT_FALSE(leaving);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.front(), ui->GetUI(&kA));
    EXPECT_GT(IndexOf(ui->GetUI(&kA)), IndexOf(ui->GetUI(&kB)));
    // The fresh one is an ordinary screen: opened again, it is the same one.
    ui->OpenUI(&kA, eng::Action<Node*>([&](Node* n) { got.push_back(n); }));
    EXPECT_EQ(got.back(), got.front());
    EXPECT_EQ(ui->OpenCount(), 2u);
}

TEST_F(UIManagerTest, ImmediateCloseAndClosingWhatIsNotOpen) {
    ui->OpenUI(&kA);
    eng::Ref<Node> copy(ui->GetUI(&kA));
    ui->Close(&kA);
    EXPECT_FALSE(copy);
    ui->Close(&kA);  // nothing to close
    ui->CloseUIAnim(&kB);
    h->Step(0.3);
    EXPECT_EQ(ui->OpenCount(), 0u);
}

TEST_F(UIManagerTest, CopyDestroyedElsewhereIsRebuilt) {
    ui->OpenUI(&kA);
    Node* first = ui->GetUI(&kA);
    // Destroyed without telling the manager, so OpenUI has to notice that its copy is dead, build
    // a new one and still count one screen.
    eng::Destroy(first);
    h->Frames(1);
    ui->OpenUI(&kA);
    ASSERT_NE(ui->GetUI(&kA), nullptr);
    EXPECT_EQ(ui->OpenCount(), 1u);
}

// Nothing is shown for a missing or malformed template, and the log says so (a missing one once, however
// often it is asked for: it used to be silent).
TEST_F(UIManagerTest, MissingOrMalformedTemplateShowsNothingAndIsLogged) {
    int calls = 0;
    eng::Action<Node*> cb([&](Node*) { ++calls; });
    ui->OpenUI(&kMissing, cb);
    ui->OpenUI(&kMissing, cb);
    ui->OpenUI(&kBroken, cb);
    ui->OpenUI(nullptr, cb);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ui->OpenCount(), 0u);
    EXPECT_TRUE(h->Logged("malformed"));
    int missing = 0;
    // Adds 1 for each matching line. The log gives the path in lower case, though kMissing spells
    // it Prefabs/Nothing.
    for (auto& line : h->rt().logLines) missing += line.find("no template prefabs/nothing") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

TEST_F(UIManagerTest, LobbyTemplateIsHeldAfterFirstLoad) {
    ui->OpenUI(&kLobby);
    ui->Close(&kLobby);
    ui->OpenUI(&kA);
    ui->Close(&kA);
    // Both templates have been loaded once by now, so the count rises below only for one that was
    // not kept: the lobby adds 0, A adds 1.
    std::size_t loads = h->rt().resources().templateLoads();
    ui->OpenUI(&kLobby);
    EXPECT_EQ(h->rt().resources().templateLoads(), loads);
    ui->OpenUI(&kA);
    EXPECT_EQ(h->rt().resources().templateLoads(), loads + 1);
}

TEST_F(UIManagerTest, CloseAllForgetsEveryScreen) {
    ui->OpenUI(&kA);
    ui->OpenUI(&kB);
    ui->CloseAll();
    h->Frames(1);
    // The manager's records and the nodes under the root are checked separately, as both must be
    // gone.
    EXPECT_EQ(ui->OpenCount(), 0u);
    EXPECT_EQ(UIManager::UIRoot()->childCount(), 0u);
}
