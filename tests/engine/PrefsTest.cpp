#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/PercentEncode.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {
namespace fs = std::filesystem;

// "k12": built by appending, since GCC 12 warns (wrongly) about a literal added in front of a string.
std::string Tagged(const char* tag, std::int32_t i) {
    std::string s(tag);
    s += std::to_string(i);
    return s;
}

struct PrefsFile : ::testing::Test {
    test::TempDir temp;
    const fs::path& dir = temp.path;
    std::string path = temp.File("prefs.sqlite");
    // A game start over the store file: a fresh runtime with its own preferences.
    std::unique_ptr<eng::Runtime> Start() {
        eng::Runtime::Options o;
        o.prefsPath = path;
        o.loadResources = false;
        auto rt = std::make_unique<eng::Runtime>(o);
        rt->echoLog = false;
        return rt;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(PrefsFile, ValuesSurviveARestartWithTheirKinds) {
    {
        auto rt = Start();
        rt->prefs().SetInt("PlayerCoinCount", 12345);
        rt->prefs().SetInt("installTicks", 638'000'000'000'000'000LL);
        rt->prefs().SetString("PlayerName", "Ann \xe2\x9c\x93");
        rt->prefs().SetString("empty", "");
        rt->prefs().SetInt("gone", 1);
        rt->prefs().DeleteKey("gone");
        rt->prefs().SetString("twice", "old");
        rt->prefs().SetInt("twice", 2);  // a key can change kind
    }
    auto rt = Start();
    auto& p = rt->prefs();
    EXPECT_EQ(p.GetInt("PlayerCoinCount"), 12345);
    EXPECT_EQ(p.GetInt64("installTicks"), 638'000'000'000'000'000LL);
    EXPECT_EQ(p.GetString("PlayerName"), "Ann \xe2\x9c\x93");
    EXPECT_TRUE(p.HasKey("empty"));
    EXPECT_EQ(p.GetString("empty", "def"), "");
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(p.GetInt("twice"), 2);

    // Reading with the other kind gives the caller's default, before and after a restart alike.
    EXPECT_EQ(p.GetString("PlayerCoinCount", "def"), "def");
    EXPECT_EQ(p.GetInt("PlayerName", -7), -7);
    EXPECT_EQ(p.GetInt64("PlayerName", -8), -8);
    EXPECT_EQ(p.GetString("twice", "def"), "def");
    EXPECT_EQ(p.GetInt("missing", 3), 3);

    // A live key changing kind again reads as its new kind only.
    p.SetString("twice", "back");
    EXPECT_EQ(p.GetInt("twice", -9), -9);
    ASSERT_NE(p.FindString("twice"), nullptr);
    EXPECT_EQ(*p.FindString("twice"), "back");
    EXPECT_EQ(p.FindString("PlayerCoinCount"), nullptr);
    EXPECT_EQ(p.FindString("missing"), nullptr);

    p.DeleteAll();
    rt.reset();
    EXPECT_FALSE(Start()->prefs().HasKey("PlayerCoinCount"));
}

// Lookups remember where they found a key by the address of the key text asked with; a text of other
// content at the same address (a reused buffer) and a key removed since must never read a stale entry.
TEST(Prefs, KeysAskedForAgainReadTheirOwnEntries) {
    eng::Prefs p("");
    const std::string constant = "PlayerCoinCount";
    p.SetInt(constant, 7);
    std::string reused;
    for (std::int32_t i = 0; i < 200; ++i) {
        reused = Tagged("k", i);  // one object, another text each time
        p.SetInt(reused, i);
        ASSERT_EQ(p.GetInt(reused, -1), i);
        ASSERT_EQ(p.GetInt(constant, -1), 7);
    }
    for (std::int32_t i = 0; i < 200; ++i) {
        reused = Tagged("k", i);
        ASSERT_EQ(p.GetInt(reused, -1), i);
        ASSERT_EQ(p.GetInt(Tagged("k", 199 - i), -1), 199 - i);  // a temporary, often at one address
    }
    reused = "k5";
    EXPECT_EQ(p.GetInt(reused), 5);
    p.DeleteKey(reused);
    EXPECT_FALSE(p.HasKey(reused));
    EXPECT_EQ(p.GetInt(reused, -1), -1);
    p.SetString(reused, "back");
    EXPECT_EQ(p.GetString(reused), "back");
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey(constant));
    EXPECT_EQ(p.FindString(reused), nullptr);
    p.SetInt(constant, 8);
    EXPECT_EQ(p.GetInt(constant), 8);
}

namespace {
// A value kept as a number by its owner, its entry's text made from it; counts how often it was made.
struct CountedText final : eng::Prefs::TextSource {
    int value = 0;
    mutable int made = 0;
    void WriteText(std::string& out) const override {
        ++made;
        out = Tagged("v", value);
    }
};
}  // namespace

// Without a database nothing outlives the run, so a source's text is made only when someone reads it;
// every read still sees the source as it is, and a plain set or a delete ends the link.
TEST(Prefs, TextFromASourceIsMadeWhenReadWithoutADatabase) {
    eng::Prefs p("");
    auto source = std::make_shared<CountedText>();
    for (int v = 1; v <= 3; ++v) {
        source->value = v;
        p.SetStringFrom("k", *source);
    }
    EXPECT_EQ(source->made, 0);
    EXPECT_TRUE(p.HasKey("k"));
    EXPECT_EQ(p.GetInt("k", -1), -1);  // a text, not a number
    EXPECT_EQ(p.GetString("k"), "v3");
    ASSERT_NE(p.FindString("k"), nullptr);
    EXPECT_EQ(*p.FindString("k"), "v3");
    EXPECT_EQ(source->made, 1);
    EXPECT_EQ(p.SourceOf("k"), source.get());
    source->value = 4;
    p.SetStringFrom("k", *source);
    const std::weak_ptr<CountedText> alive = source;
    source.reset();  // the entry keeps its source
    EXPECT_EQ(p.GetString("k"), "v4");

    p.SetString("k", "plain");
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(p.SourceOf("k"), nullptr);
    EXPECT_EQ(p.GetString("k"), "plain");
    source = std::make_shared<CountedText>();
    p.SetStringFrom("k", *source);
    p.SetInt("k", 5);
    EXPECT_EQ(p.GetInt("k"), 5);
    EXPECT_EQ(p.FindString("k"), nullptr);
    p.SetStringFrom("k", *source);
    p.DeleteKey("k");
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(p.SourceOf("k"), nullptr);
}

// With a database behind the store a source's text is written through at every set, exactly as a plain
// text would be: a run that dies right after the set (no destructors, no checkpoint) has kept it.
TEST_F(PrefsFile, TextFromASourceIsWrittenThroughAtEverySet) {
    {
        eng::Prefs memory(":memory:");
        auto source = std::make_shared<CountedText>();
        source->value = 1;
        memory.SetStringFrom("k", *source);
        EXPECT_EQ(source->made, 1);
        EXPECT_EQ(memory.GetString("k"), "v1");
        EXPECT_EQ(source->made, 1);
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Prefs prefs(path);
        auto source = std::make_shared<CountedText>();
        for (int v = 0; v <= 500; ++v) {
            source->value = v;
            prefs.SetStringFrom("k", *source);
        }
        if (source->made != 501) ::_exit(2);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the text was not made at every set";
    auto rt = Start();
    EXPECT_EQ(rt->prefs().GetString("k"), "v500");
    EXPECT_EQ(rt->prefs().SourceOf("k"), nullptr);  // read back as a plain text
}

// The game can be killed at any moment (the phone reclaims it). A child writes k0, k1, ... and reports
// each write once it returned; killed in mid-burst, every reported write must be in the store.
TEST_F(PrefsFile, KillDuringABurstKeepsEveryCompletedWrite) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            eng::Prefs prefs(path);
            for (std::int32_t i = 0; i < 1'000'000; ++i) {
                std::string key = Tagged("k", i);
                if (i % 2)
                    prefs.SetInt(key, i * 7);
                else
                    prefs.SetString(key, Tagged("v", i));
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Let it get going, then kill it at a different depth each round.
        const std::int32_t killAfter = 200 + round * 700;
        std::int32_t last = -1, got = 0;
        while (last < killAfter && ::read(fds[0], &got, sizeof got) == sizeof got) last = got;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";
        while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;  // reports already in the pipe
        ::close(fds[0]);
        ASSERT_GE(last, killAfter);

        auto rt = Start();
        for (auto& line : rt->logLines) EXPECT_EQ(line.find("moved aside"), std::string::npos) << line;
        auto& p = rt->prefs();
        for (std::int32_t i = 0; i <= last; ++i) {
            std::string key = Tagged("k", i);
            ASSERT_TRUE(p.HasKey(key)) << key << " of " << last;
            if (i % 2)
                ASSERT_EQ(p.GetInt(key), i * 7) << key;
            else
                ASSERT_EQ(p.GetString(key), Tagged("v", i)) << key;
        }
    }
}

TEST_F(PrefsFile, CorruptStoreIsMovedAsideAndTheGameStartsFresh) {
    std::mt19937 gen(5);
    std::string noise(8192, '\0');
    for (auto& c : noise) c = static_cast<char>(gen());
    // Garbage from the first byte, and garbage behind a genuine SQLite header.
    std::string sqliteHeader("SQLite format 3\0", 16);
    for (const std::string& garbage : {noise, sqliteHeader + noise}) {
        SCOPED_TRACE(garbage.substr(0, 6));
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        std::ofstream(path, std::ios::binary) << garbage;
        {
            auto rt = Start();
            bool logged = false;
            for (auto& line : rt->logLines) logged |= line.find("moved aside") != std::string::npos;
            EXPECT_TRUE(logged);
            EXPECT_TRUE(rt->prefs().persistent());
            EXPECT_FALSE(rt->prefs().HasKey("anything"));
            rt->prefs().SetInt("PlayerCoinCount", 500);
        }
        // The garbage is kept byte for byte beside the new store, and the new store works.
        std::vector<fs::path> aside;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("corrupt") != std::string::npos) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Slurp(aside[0]), garbage);
        auto rt = Start();
        EXPECT_EQ(rt->prefs().GetInt("PlayerCoinCount"), 500);
        for (auto& line : rt->logLines) EXPECT_EQ(line.find("moved aside"), std::string::npos) << line;
    }
}

// A save that cannot be used at all leaves the game playing in memory with one line that says why, and
// nothing on disk is touched. "moved aside" is said only when a move happened; it used to be logged for a
// data folder that is a file or a save that could not be read, though nothing had moved.
TEST_F(PrefsFile, UnusableSaveSaysWhyAndMovesNothing) {
    using fs::perms;
    const std::string garbage(4096, '\x5a');
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // makes the situation; the store path to open
        const char* why;
    };
    const Case cases[] = {
        {"data folder is a file",
         [&] { return (temp.Write("folder", "not a folder") / "prefs.sqlite").string(); }, "is not a folder"},
        {"save is a folder",
         [&] {
             fs::create_directories(dir / "prefs.sqlite");
             return path;
         },
         "is a folder"},
        {"save is unreadable",
         [&] {
             fs::permissions(temp.Write("prefs.sqlite", garbage), perms::none);
             return path;
         },
         "cannot be read (permission denied)"},
        {"damaged save in a read-only folder",
         [&] {
             temp.Write("ro/prefs.sqlite", garbage);
             fs::permissions(dir / "ro", perms::owner_read | perms::owner_exec | perms::others_read |
                                             perms::others_exec);
             return (dir / "ro" / "prefs.sqlite").string();
         },
         "could not be moved aside (permission denied)"},
    };
    fs::permissions(dir, perms::owner_all | perms::others_read | perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = c.prepare();
        auto report = test::RunUnprivileged([&] {
            eng::Prefs prefs(store);
            prefs.SetInt("PlayerCoinCount", 7);
            std::string r = prefs.keepsProgress() ? "kept" : "in memory";
            r += ", reads " + std::to_string(prefs.GetInt("PlayerCoinCount"));
            r += prefs.problem().find(c.why) != std::string::npos ? ", says why" : ", says: " + prefs.problem();
            return r;
        });
        ASSERT_TRUE(report);
        EXPECT_EQ(*report, "in memory, reads 7, says why");
        std::size_t files = 0;
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) {
                ++files;
                EXPECT_EQ(it->path().filename().string().find("corrupt"), std::string::npos) << it->path();
            }
        EXPECT_EQ(files, std::string(c.name) == "save is a folder" ? 0u : 1u) << "something was made or moved";
        std::error_code ec;
        fs::permissions(dir / "ro", perms::owner_all, ec);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    }
}

// The one line and the progress-not-kept state are the store's, whatever screen reads it later.
TEST_F(PrefsFile, ReadOnlySaveLogsOnceAndKeepsChangesInMemory) {
    {
        eng::Prefs prefs(path);
        prefs.SetInt("PlayerCoinCount", 12345);
    }
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);
    auto report = test::RunUnprivileged([&] {
        auto rt = Start();
        auto& p = rt->prefs();
        std::string r = std::to_string(p.GetInt("PlayerCoinCount"));
        for (int i = 0; i < 50; ++i) p.SetInt("PlayerCoinCount", i);
        p.DeleteKey("PlayerCoinCount");
        p.SetString("name", "kept in memory");
        p.Flush();
        r += ' ' + p.GetString("name") + (p.keepsProgress() ? " kept" : " not kept");
        r += ' ' + std::to_string(rt->logLines.size()) + " line";
        return r;
    });
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, "12345 kept in memory not kept 1 line");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Start()->prefs().GetInt("PlayerCoinCount"), 12345);
}
}  // namespace

// One encoder serves the save's SQLite address (a path keeps its '/') and the feedback mail (the address
// keeps its '@'): a '?', '#' or '%' left plain would cut the address short or change what it names.
TEST(PercentEncode, KeepsUnreservedAndTheAskedCharactersEncodesEveryOtherByte) {
    struct Case {
        std::string text, alsoPlain, encoded;
    } cases[] = {
        {"Az09-._~", "", "Az09-._~"},
        {"/saves/a b?c#d%e&f=g", "/", "/saves/a%20b%3Fc%23d%25e%26f%3Dg"},
        {"/home/Ren\xc3\xa9/x", "/", "/home/Ren%C3%A9/x"},
        {"help@dabbly.example", "@", "help@dabbly.example"},
        {"a@b/c", "", "a%40b%2Fc"},
        {std::string("a\0\x7f\xff", 4), "", "a%00%7F%FF"},
        {"", "/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::PercentEncode(c.text, c.alsoPlain), c.encoded) << c.text;
}
