/*
 * Checks that progress survives from one run to the next, and what happens when the save holds
 * garbage or cannot be written. A run is one Harness: the end of its block closes it, and a second
 * Harness on the same prefs path plays the next start. Values go in and out through the static
 * stores or straight through the prefs, which lets a test plant texts under the stores' keys. The
 * current room is not saved, so a test sets it again after a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoSumaryCtrl.h"
#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace fs = std::filesystem;
using D = PlayerDataMannager;
using P = PlayerGlobalData;
using S = PriteSlotPlayerDataMannager;

namespace {
// A prefs file in a fresh temp folder, removed afterwards.
struct TempPrefs {
    test::TempDir temp;
    // Refers to this object's own temp, declared before it. A copy of the struct would still refer
    // to the folder of the original, so the tests use it in place.
    const fs::path& dir = temp.path;
    test::Harness::Options Options() const {
        test::Harness::Options o;
        o.prefsPath = (dir / "prefs.sqlite").string();
        return o;
    }
};
}  // namespace

TEST(SavedProgress, ValuesWrittenInOneRunAreReadByTheNext) {
    TempPrefs tmp;
    std::multiset<int> firstDraws;
    {
        test::Harness h(tmp.Options());
        P::SetPlayerCoinCount(4321);
        P::SetPlayerDiamonCount(17.25);
        // Comes after the coins are set, since the reward is added to them: 250 experience from a
        // new start gives level 2, 50 left over and 200 coins, so the next run finds 4321 + 200.
        P::AddXp(250);
        P::SetplayerInstallAppTime("637500000000000000");
        P::gameNowrRoomId() = 2;
        D::ChangeToolsCount(ItemType::AddBall_1, 3, true);
        D::SetDaJiangNumber(777);
        D::SetplayerNowGetMapAllCount(5);
        D::SetsystemyCallNumberSpeedLevel(5);
        // Four of the ten draws are taken here and six by the next run. They go into a multiset
        // because the test fixes the contents of the bag, not the order in which they come out.
        for (int i = 0; i < 4; ++i) firstDraws.insert(D::NowPlayerNeedGetBingoCount(2));
        S::SetplayerNowSpinTime(9);
        S::SetplayerGameDiamonCount(4);
    }
    {
        test::Harness h(tmp.Options());
        EXPECT_EQ(P::PlayerCoinCount(), 4321 + 200);
        EXPECT_EQ(P::PlayerDiamonCount(), 17.25);
        EXPECT_EQ(P::PlayerCurrentLevel(), 2);
        EXPECT_EQ(P::PlayerXpNumber(), 50);
        EXPECT_EQ(P::playerInstallAppTime(), "637500000000000000");
        EXPECT_EQ(P::gameNowrRoomId(), 0);  // run-only values start afresh
        // Set as in the first run before the reads below: the room starts at 0, and a value kept
        // per room would otherwise be looked up in the wrong one.
        P::gameNowrRoomId() = 2;
        EXPECT_EQ(D::GetToolsCount(ItemType::AddBall_1), 5);
        EXPECT_EQ(D::GetToolsCount(ItemType::Bingo), 2);
        EXPECT_EQ(D::DaJiangNumber(), 777);
        EXPECT_EQ(D::playerNowGetMapAllCount(), 5);
        EXPECT_EQ(D::systemyCallNumberSpeedLevel(), 5);
        EXPECT_EQ(S::playerNowSpinTime(), 9);
        EXPECT_EQ(S::playerGameDiamonCount(), 4);
        // The bag goes on where the last run left it: ten draws over both runs make one whole bag.
        std::multiset<int> all = firstDraws;
        for (int i = 0; i < 6; ++i) all.insert(D::NowPlayerNeedGetBingoCount(2));
        EXPECT_EQ(all, (std::multiset<int>{1, 1, 1, 1, 1, 1, 2, 2, 3, 4}));
    }
}

TEST(SavedProgress, GarbageInEveryKeyStartsWithDefaults) {
    TempPrefs tmp;
    // Keys that hold a number get a word, and keys that hold JSON get a text that breaks off
    // inside an array, so both the number reading and the parser have to refuse their input.
    const std::vector<std::string> intKeys{"PlayerCoinCount",
                                           "PlayerXpNumber",
                                           "PlayerCurrentLevel",
                                           "playerPalyRaltoTimes",
                                           "PlayerGameRateState",
                                           "playerGameRateLastKey",
                                           "PlayerBuyRemoveAd",
                                           "playerPlayCurrentLevelTimes",
                                           P::PlayerSetSoundEffectKey,
                                           P::PlayerSetBackgroundMusicKey,
                                           "systemyCallNumberSpeedLevel",
                                           "vdioBingoIsAutoSelectNumberKey",
                                           "bingoPlayerLastCardCountKey",
                                           "playerEarnZhuanshiCountForGame",
                                           "playerLostZhuanshiCountForGameKey",
                                           "playerEarnZhuanshiLastSpin",
                                           "playerNowSpinTime",
                                           "playerStartCoinCount",
                                           "playerLastUpLevelSpinTimes"};
    const std::vector<std::string> jsonKeys{"PlayerGameToolsData",
                                            "gameDataBigJiangData",
                                            "xiaoChupalyerCollectFinishSpriteBylevel",
                                            "xiaoChuplayerNowGetMapAllCount",
                                            "VdioBingoNowPlayerNeedGetBingoCount",
                                            "PlayerGameCoinForDiamon",
                                            "PlayerGetFirstGetGameDiamonTime",
                                            "playerGameDiamonCount",
                                            "playerNowGetMapCount",
                                            "slotsPlayerJackPotCount",
                                            "playerLastAskPlayerBuySpinTimeKey"};
    {
        // This run only plants the garbage, past the stores' setters. The reading is left to a
        // second harness, so the damage is met the way a new start meets it, from the file.
        test::Harness h(tmp.Options());
        eng::Prefs& p = h.rt().prefs();
        for (auto& k : intKeys) p.SetString(k, "lots");
        for (auto& k : jsonKeys) p.SetString(k, "{\"1\": [broken");
        p.SetString("PlayerDiamonCountHelder", "12,5 diamonds");
        p.SetString("playerInstallAppTime", "yesterday");
        p.SetString("PlayerLastGetSpecitBounsTime", "soon");
        p.SetInt("playerHeadPicUseIndex", 3);  // a number where a text belongs
    }
    test::Harness h(tmp.Options());
    P::gameNowrRoomId() = 1;
    EXPECT_EQ(P::PlayerCoinCount(), 2000);
    EXPECT_EQ(P::PlayerDiamonCount(), 30.0);
    EXPECT_EQ(P::PlayerCurrentLevel(), 1);
    EXPECT_EQ(P::PlayerXpNumber(), 0);
    EXPECT_EQ(P::playerUseHeadPicIndex(), "0");
    EXPECT_EQ(P::PlayerSetSoundEffect(), 1);
    EXPECT_EQ(P::PlayerSetBackgroundMusic(), 1);
    EXPECT_EQ(P::playerInstallAppTime(), "");
    EXPECT_EQ(P::playerInstallTimeForNow(), 0);
    // A start time that is no number is replaced by the present one at the read. The two texts
    // match because the wall clock does not move between the calls.
    EXPECT_EQ(P::PlayerLastGetSpecitBounsTime(), P::NowTicksText());  // the wait restarts
    EXPECT_EQ(D::GetToolsCount(ItemType::Bingo), 2);
    EXPECT_EQ(D::DaJiangNumber(), 10000);
    EXPECT_EQ(D::playerNowGetMapAllCount(), 0);
    EXPECT_FALSE(D::playerCollectFinishSpriteByRoomID());
    EXPECT_EQ(D::systemyCallNumberSpeedLevel(), 2);
    EXPECT_EQ(D::playerLastCardCount(), 2);
    EXPECT_EQ(D::playerEarnZhuanshiLastSpin(), 0);
    int draw = D::NowPlayerNeedGetBingoCount(1);
    EXPECT_TRUE(draw == 1 || draw == 2);
    EXPECT_EQ(S::playerNowSpinTime(), 0);
    EXPECT_EQ(S::playerGameDiamonCount(), 0);
    EXPECT_EQ(S::PlayerGetFirstGetGameDiamonTime(), "");
    EXPECT_EQ(S::playerJackPotCoinCount(), 0);

    // One line per damaged key, however often it is read.
    for (int i = 0; i < 5; ++i) P::PlayerCoinCount();
    int coinLines = 0;
    for (auto& l : h.rt().logLines) coinLines += l.find("PlayerCoinCount") != std::string::npos;
    EXPECT_EQ(coinLines, 1);
    EXPECT_TRUE(h.Logged("PlayerDiamonCountHelder"));
    EXPECT_TRUE(h.Logged("PlayerGameToolsData"));

    // The next save replaces the garbage.
    P::SetPlayerCoinCount(2100);
    P::SetPlayerDiamonCount(31);
    D::SaveToolsData();
    EXPECT_EQ(h.rt().prefs().GetInt("PlayerCoinCount"), 2100);
    EXPECT_EQ(h.rt().prefs().GetString("PlayerDiamonCountHelder"), "31");
    EXPECT_TRUE(eng::ParseJson(h.rt().prefs().GetString("PlayerGameToolsData")).has_value());
    // SetDaJiangNumber is not called in this test: the earlier reads and SaveToolsData are enough
    // to get rid of the broken text.
    EXPECT_TRUE(eng::ParseJson(h.rt().prefs().GetString("gameDataBigJiangData")).has_value());
}

// Every value is read from and written to the key the saves already on players' devices hold: a key
// spelt differently would start each of them afresh. Each row stores a value no default has under the
// key, reads it back through the store, then writes another through the store and finds it under the key.
TEST(SavedProgress, EveryValueIsReadAndWrittenUnderItsOwnKey) {
    struct IntValue {
        const char* key;
        // Plain function pointers suffice because the accessors are static; another int value is
        // covered by adding one row with its key.
        int (*get)();
        void (*set)(int);
    };
    const IntValue ints[] = {
        {"PlayerCoinCount", P::PlayerCoinCount, P::SetPlayerCoinCount},
        {"PlayerXpNumber", P::PlayerXpNumber, P::SetPlayerXpNumber},
        {"PlayerCurrentLevel", P::PlayerCurrentLevel, P::SetPlayerCurrentLevel},
        {"playerPalyRaltoTimes", P::playTimes, P::SetplayTimes},
        {"PlayerGameRateState", P::gameRateState, P::SetgameRateState},
        {"playerGameRateLastKey", P::gameRateLastLevel, P::SetgameRateLastLevel},
        {"PlayerBuyRemoveAd", P::playerBuyRemoveAd, P::SetplayerBuyRemoveAd},
        {"playerPlayCurrentLevelTimes", P::playerPlayerCurrentlevelTimes, P::SetplayerPlayerCurrentlevelTimes},
        {"PlayerSetSoundEffect", P::PlayerSetSoundEffect, P::SetPlayerSetSoundEffect},
        {"PlayerSetBackgroundMusic", P::PlayerSetBackgroundMusic, P::SetPlayerSetBackgroundMusic},
        {"systemyCallNumberSpeedLevel", D::systemyCallNumberSpeedLevel, D::SetsystemyCallNumberSpeedLevel},
        {"vdioBingoIsAutoSelectNumberKey", D::vdioBingoIsAutoSelectNumber, D::SetvdioBingoIsAutoSelectNumber},
        {"bingoPlayerLastCardCountKey", D::playerLastCardCount, D::SetplayerLastCardCount},
        {"playerEarnZhuanshiCountForGame", D::playerEarnZhuanshiCountForGame, D::SetplayerEarnZhuanshiCountForGame},
        {"playerLostZhuanshiCountForGameKey", D::playerLostZhuanshiCountForGame,
         D::SetplayerLostZhuanshiCountForGame},
        {"playerEarnZhuanshiLastSpin", D::playerEarnZhuanshiLastSpin, D::SetplayerEarnZhuanshiLastSpin},
        {"playerNowSpinTime", S::playerNowSpinTime, S::SetplayerNowSpinTime},
        {"playerStartCoinCount", S::playerStartCoinCount, S::SetplayerStartCoinCount},
        {"playerLastUpLevelSpinTimes", S::playerLastUpLevelSpinTimes, S::SetplayerLastUpLevelSpinTimes},
        {"GetContiuneBtnTimes", RaltoSumaryCtrl::ContiuneBtnTimes, RaltoSumaryCtrl::SetContiuneBtnTimes},
    };
    struct TextValue {
        const char* key;
        std::string (*get)();
        void (*set)(const std::string&);
        // These texts are not free to choose: a getter answers with its default for a text it
        // cannot use, as the garbage test shows, so the rows hold proper numbers, tick counts and
        // picture indexes.
        const char* stored;
        const char* written;
    };
    const TextValue texts[] = {
        {"PlayerDiamonCountHelder", P::PlayerDiamonCountHelder, P::SetPlayerDiamonCountHelder, "12.5", "40"},
        {"playerInstallAppTime", P::playerInstallAppTime, P::SetplayerInstallAppTime, "637500000000000000",
         "637500000000000001"},
        {"playerHeadPicUseIndex", P::playerUseHeadPicIndex, P::SetplayerUseHeadPicIndex, "3", "-1"},
        {"PlayerLastGetSpecitBounsTime", P::PlayerLastGetSpecitBounsTime, P::SetPlayerLastGetSpecitBounsTime,
         "637500000000000002", "637500000000000003"},
    };
    test::Harness h;
    eng::Prefs& p = h.rt().prefs();
    // Counts up before each use, so the rows store 8, 9, 10 and so on and write back 108, 109,
    // 110: a getter or setter tied to another row's key would meet a number that is not its own.
    int value = 7;
    for (const IntValue& row : ints) {
        SCOPED_TRACE(row.key);
        // Planted past the setter, so the getter has to look in the prefs and cannot answer with a
        // value it remembers.
        p.SetInt(row.key, ++value);
        EXPECT_EQ(row.get(), value);
        row.set(value + 100);
        EXPECT_EQ(p.GetInt(row.key), value + 100);
    }
    for (const TextValue& row : texts) {
        SCOPED_TRACE(row.key);
        p.SetString(row.key, row.stored);
        EXPECT_EQ(row.get(), row.stored);
        row.set(row.written);
        EXPECT_EQ(p.GetString(row.key), row.written);
    }
}

namespace {
bool AnyTextShows(const eng::Node& n, const std::string& text) {
    // An inactive node hides its whole subtree, so the search stops here and a matching text below
    // it does not count as shown.
    if (!n.activeInHierarchy()) return false;
    if (auto* t = n.GetComponent<eng::Text>(); t && t->text == text) return true;
    for (auto& c : n.children())
        if (AnyTextShows(*c, text)) return true;
    return false;
}
std::size_t LinesWith(const std::vector<std::string>& lines, const std::string& fragment) {
    std::size_t n = 0;
    for (auto& l : lines) n += l.find(fragment) != std::string::npos;
    return n;
}
}  // namespace

// A save the player may read but not write (a read-only file, folder or both) is played from its values,
// never from the defaults, and the log says once why progress will not be kept. The folder's case used to
// show the 2,000 starting coins; the file's case acknowledged every write and lost it.
TEST(SavedProgress, ReadOnlySaveIsPlayedFromItsValuesAndSaysOnceWhyNothingIsKept) {
    struct Case {
        const char* name;
        fs::perms folder, file;
    };
    using fs::perms;
    const perms rx = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                     perms::others_exec;
    // Owner and others get the same read and write bits in each case, so it means the same whether
    // the run's user owns the save or is a stranger to it. The folder keeps its execute bits,
    // without which nothing inside could be opened.
    const perms readOnlyFolder = rx & ~perms::owner_write, readOnlyFile = perms::owner_read | perms::others_read;
    const perms writableFile = readOnlyFile | perms::owner_write | perms::others_write;
    for (const Case& c : {Case{"read-only folder", readOnlyFolder, writableFile},
                          Case{"read-only file", rx | perms::others_write, readOnlyFile},
                          Case{"both", readOnlyFolder, readOnlyFile}}) {
        SCOPED_TRACE(c.name);
        TempPrefs tmp;
        // Other users must be able to pass through the temp folder to reach the save. The save
        // sits in a folder of its own, so a case can change that one's permissions and leave this
        // one's alone.
        fs::permissions(tmp.dir, rx);
        const fs::path save = tmp.dir / "save" / "prefs.sqlite";
        test::Harness::Options o;
        o.prefsPath = save.string();
        o.assetsRoot = test::ReadableAssetsIn(tmp.dir);
        {
            // An ordinary run creates the folder and the save, and is closed before the
            // permissions are taken away. Its 12345 coins differ from the default 2000, which
            // tells a value that was read from one that was made up.
            test::Harness h(o);
            P::SetPlayerCoinCount(12345);
        }
        fs::permissions(save.parent_path(), c.folder);
        fs::permissions(save, c.file);
        // Makes no gtest check inside: what the run saw comes back as one text, which the test
        // compares whole, and a failed run comes back without one.
        auto report = test::RunUnprivileged([&] {
            test::Harness::Options play = o;
            play.startGame = true;
            test::Harness h(play);
            h.Step(1);
            std::string r = "coins " + std::to_string(P::PlayerCoinCount());
            r += AnyTextShows(*h.Find("Canvas"), "12,345") ? ", shown" : ", not shown";
            P::SetPlayerCoinCount(500);  // the round goes on in memory
            // A reason logged at each write would now show up as more than one line.
            P::SetPlayerCoinCount(600);
            r += ", then " + std::to_string(P::PlayerCoinCount());
            auto& log = h.rt().logLines;
            r += ", " + std::to_string(LinesWith(log, "progress will not be kept")) + " reason line";
            r += LinesWith(log, "permission denied") ? " (permission denied)" : " (no reason)";
            // Neither message may appear: a save that is only write-protected is not to be moved
            // aside, and the failure is not to be reported again for each write.
            r += ", " + std::to_string(LinesWith(log, "moved aside") + LinesWith(log, "could not write")) +
                 " other lines";
            return r;
        });
        ASSERT_TRUE(report) << "the unprivileged run failed";
        EXPECT_EQ(*report, "coins 12345, shown, then 600, 1 reason line (permission denied), 0 other lines");
        // Write permission is given back so that the last harness can open the save as usual and
        // the temp folder can be removed.
        fs::permissions(save.parent_path(), perms::owner_all);
        fs::permissions(save, perms::owner_read | perms::owner_write);
        // An ordinary run reads the file once more: the 500 and 600 lived only in the memory of
        // the read-only run.
        test::Harness again(o);
        EXPECT_EQ(P::PlayerCoinCount(), 12345) << "the save was changed";
    }
}
