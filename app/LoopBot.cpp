/*
 * Plays complete loops from lobby to bet screen, round, summary and back, tapping real buttons,
 * and audits the money and experience on the way. The amounts the screens show are compared with
 * the balances actually held, at the stake, after the round and after the payout, and once more
 * over the whole run. Findings and totals gather in one BotReport, which the loop methods share
 * and the formatter prints. The first problem ends the run, so later loops do not build on a state
 * already known to be off.
 */
#include "app/LoopBot.h"


#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "app/RoundPlayer.h"
#include "bingo/RaltoSumaryCtrl.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/AudioBackend.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "monetization/AdsSuperManager.h"
#include "profile/PlayerGlobalData.h"

using G = PlayerGlobalData;

namespace {
const std::string kLobby = "DaTing";
const std::string kBet = "BingoYaZhuUI";
const std::string kSummary = "RaltoSummary";
const std::string kPlay = kBet + "/Content/BuyButton/PlayBinoNow";
const std::string kEarn = kLobby + "/Content/BottomBar/EarnChipsPopup/EarnButton";
const std::string kAdRoot = "[HouseAds]";

std::string Card(int room) {
    // Cards sit eight to a page, but their numbers run on across pages: room 8 is
    // Page1/Level/Card8 and room 9 is Page2/Level/Card9. Rooms count from 1.
    int page = (room - 1) / 8 + 1;
    return kLobby + "/Content/Center/GameSelect/Connect/Page" + std::to_string(page) + "/Level/Card" +
           std::to_string(room) + "/Play";
}

// Experience over all levels: what every level-up consumed plus what the current level holds.
long long TotalXp() {
    long long total = G::PlayerXpNumber();
    // At level 3 with 5 points held, this adds the needs of levels 1 and 2 to the 5. Without them
    // a level-up would look like a loss, and the before and after comparisons would fail.
    for (int l = 1; l < G::PlayerCurrentLevel(); ++l) total += G::LevelUpNeedSpinTimesFor(l);
    return total;
}

// Reads a whole amount as the screen prints it, skipping commas: "1,250" gives 1250. Any other
// character, or a text with no digit, gives -1, so an unreadable label cannot pass for a stake.
long long ParseAmount(const std::string& text) {
    long long v = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            any = true;
        } else if (c != ',') {
            return -1;
        }
    }
    return any ? v : -1;
}

// Plays loops on one runtime and writes what it sees into the report it was given. Its methods
// advance game time, so a balance read before a call may be out of date after it.
class Bot {
public:
    Bot(eng::Runtime& rt, const BotOptions& o, BotReport& r) : d_(rt, o.frameSeconds), o_(o), r_(r) {}

    // Returns false so that a caller can record and give up in one statement; a caller that
    // ignores the result records the problem and carries on. The number is that of the loop in
    // progress, one more than the loops finished.
    bool Problem(const std::string& what) {
        r_.problems.push_back("loop " + std::to_string(r_.rounds + 1) + ": " + what);
        return false;
    }

    // An interstitial over the game: wait for its close button and press it.
    void CloseAdIfShown() {
        eng::Node* root = d_.rt().FindRoot(kAdRoot);
        if (!root || root->childCount() == 0) return;
        std::string view = root->GetChild(0)->name;
        // A rewarded video hangs under the same root but closes itself and must run to its end to
        // pay, so only the interstitial is pressed away.
        if (view != "HouseInterstitial") return;
        // The close button may appear late, so it gets up to 10 s of game time. The ad is counted
        // only when the tap lands; otherwise the caller's next pass tries again.
        if (d_.WaitFor(kAdRoot + "/" + view + "/Card/Close", 10) && d_.Tap(kAdRoot + "/" + view + "/Card/Close")) {
            ++r_.ads;
            d_.Step(0.3);
        }
    }

    bool InLobby() {
        // Up to 900 single frames, 30 s at 30 frames a second, with the time spent closing ads on
        // top. Front screen, loading screen and ad mask must all be right in the same frame, or
        // the next tap could land on something that covers the lobby.
        for (int i = 0; i < 30 * 30; ++i) {
            CloseAdIfShown();
            // The ads' screen mask is up from just before an interstitial shows until it has closed.
            if (UIManager::instance()->IsFrontUI(&UIType::Dating2UI) && !d_.Find("LoadingUI") &&
                !AdsSuperManager::instance()->maskShown())
                return true;
            d_.Step(0);
        }
        // Names the active screens under the UI root, so that the problem tells what stood in the
        // way.
        std::string above;
        if (eng::Node* root = UIManager::UIRoot())
            for (auto& c : root->children())
                if (c->activeSelf()) above += " " + c->name;
        return Problem("the lobby never came to the front (shown:" + above + ")");
    }

    // Free videos in the lobby until the diamonds cover `need`.
    bool EarnDiamonds(double need) {
        // A video pays 2 diamonds, so holding 1 and needing 6 takes three videos and ends at 7.
        // The limit of 20 tries keeps videos that pay nothing from looping forever.
        for (int tries = 0; G::PlayerDiamonCount() < need && tries < 20; ++tries) {
            eng::Node* earn = d_.Find(kEarn);
            auto* b = earn ? earn->GetComponent<eng::Button>() : nullptr;
            // The bar looks for a video every 2 s and asks for a new one every 50 s when a load came back empty.
            for (int i = 0; i < 120 * 30 && !(b && b->interactable); ++i) d_.Step(0);
            // A button that is missing and one that never becomes pressable both end here.
            if (!(b && b->interactable)) return Problem("no rewarded video came to earn a stake");
            double before = G::PlayerDiamonCount();
            std::string why;
            if (!d_.Tap(kEarn, &why)) return Problem("earn button: " + why);
            // The video runs its countdown and closes itself; the reward follows a moment later.
            for (int i = 0; i < 40 * 30; ++i) {
                // An empty ad root means the video is over. Running out of frames is not reported
                // at this point; the check of the payment below decides.
                eng::Node* ads = d_.rt().FindRoot(kAdRoot);
                if (!ads || ads->childCount() == 0) break;
                d_.Step(0);
            }
            d_.Step(1.5);
            double got = G::PlayerDiamonCount() - before;
            // Nothing paid is accepted as a video that earned no reward: it uses up a try but is
            // not counted. Any amount other than 0 or 2 is a problem.
            if (got != 0 && got != 2) return Problem("a free video paid " + std::to_string(got) + " diamonds, not 2");
            r_.videoDiamonds += static_cast<long long>(got);
            if (got > 0) ++r_.videos;
        }
        return G::PlayerDiamonCount() >= need || Problem("still short of diamonds after the free videos");
    }

    // Plays one loop, starting and ending at the lobby. It returns true only if the report holds
    // no problem at all, so a wrong payout noted midway stops the run even though the loop is
    // finished and counted.
    bool OneLoop() {
        if (!InLobby()) return false;
        std::string why;
        if (!d_.Tap(Card(r_.room), &why)) return Problem("room card: " + why);
        if (!d_.WaitFor(kPlay, 3)) return Problem("the bet screen did not open");
        d_.Step(0.3);
        // The card's number becomes part of a node path, so it is held to the four cards the
        // screen is asked for.
        int cards = std::clamp(o_.cards, 1, 4);
        if (!d_.Tap(kBet + "/Content/YaZhuTip/UseCarList/ItemList/Card" + std::to_string(cards), &why))
            return Problem("card count: " + why);
        // The stake is taken from the label and not worked out from the rules, so that the charge
        // can be checked against what the player was told.
        long long stake = ParseAmount(GameDriver::TextOf(d_.Find(kPlay + "/TotalBet")));
        if (stake <= 0) return Problem("the bet screen shows no stake");
        if (G::PlayerDiamonCount() < stake) {
            // Back to the lobby for free videos, then the same bet screen again.
            if (!d_.Tap(kBet + "/Content/Clsoe_Button", &why)) return Problem("close: " + why);
            d_.Step(0.4);
            if (!InLobby() || !EarnDiamonds(static_cast<double>(stake))) return false;
            // Starts again from the lobby, because the bet screen was closed. EarnDiamonds
            // succeeds only once the balance covers this stake, so the second pass does not come
            // back here for the same stake. No loop has been counted yet.
            return OneLoop();
        }
        // Taken right before the tap, so that nothing but the stake lies between this and the next
        // reading.
        Balances before = Now();
        if (!d_.Tap(kPlay, &why)) return Problem("play: " + why);
        d_.Step(0);
        if (Now().diamonds != before.diamonds - static_cast<double>(stake))
            return Problem("play took " + std::to_string(before.diamonds - Now().diamonds) + " diamonds, the bet screen showed " +
                           std::to_string(stake));
        r_.staked += stake;
        // The expected balance now has the stake taken off, so after the round it can be compared
        // for plain equality. A start of 20 with a stake of 6 must still read 14 at the summary.
        before.diamonds -= static_cast<double>(stake);

        if (!PlayRound(d_, &why, true)) return Problem("round: " + why);
        // Winnings are paid by the summary, not during play, so all three balances must be
        // untouched at this moment. This reading is also the base for checking the payout.
        Balances atSummary = Now();
        if (atSummary.coins != before.coins || atSummary.diamonds != before.diamonds || atSummary.xp != before.xp)
            return Problem("the round itself changed the balances");

        // The summary pays out; its popups hold it (the level-up closes itself, the reward wants a tap).
        RaltoSumaryCtrl* summary = RaltoSumaryCtrl::instance();
        if (!summary) return Problem("no summary after the round");
        // The comma expression fetches the summary afresh in each pass before testing it, so a
        // pointer to a screen that has gone is not used. The wait is at most 3600 frames.
        for (int i = 0; i < 120 * 30 && !(summary = RaltoSumaryCtrl::instance(), summary && summary->shown().finished); ++i) {
            // The tap's result is ignored on purpose: while the popup is still covered or moving
            // the tap may fail, and the next frame tries again.
            if (eng::Node* sure = d_.Find("ShowRewardCoinUI/Content/Sure"); sure && sure->activeInHierarchy())
                d_.Tap("ShowRewardCoinUI/Content/Sure");
            d_.Step(0);
        }
        if (!summary || !summary->shown().finished) return Problem("the summary never finished paying");
        // A copy, so the figures stay as they were shown while further frames run and the screen
        // is left.
        RaltoSumaryCtrl::Shown shown = summary->shown();
        d_.Step(0.1);
        Balances after = Now();
        // The payout arrives in parts that land in the same balance: 120 coins from the round, 30
        // from boxes and 50 for a level-up must raise it by 200. Diamonds likewise add the map
        // reward to the round's own.
        long long coins = static_cast<long long>(shown.coins) + shown.boxCoins + shown.levelUpCoins;
        long long diamonds = static_cast<long long>(shown.diamonds) + shown.mapReward;
        // The three payout checks do not return early, so one loop can report wrong coins,
        // diamonds and experience together.
        if (after.coins - atSummary.coins != coins)
            Problem("coins changed by " + std::to_string(after.coins - atSummary.coins) + ", the summary showed " +
                    std::to_string(coins));
        if (after.diamonds - atSummary.diamonds != static_cast<double>(diamonds))
            Problem("diamonds changed by " + std::to_string(after.diamonds - atSummary.diamonds) +
                    ", the summary showed " + std::to_string(diamonds));
        if (after.xp - atSummary.xp != shown.xp)
            Problem("experience changed by " + std::to_string(after.xp - atSummary.xp) + ", the summary showed " +
                    std::to_string(shown.xp));
        // The totals add up what the summary showed, not how the balances moved. That keeps the
        // final check in RunBot independent of the readings taken here.
        r_.paidCoins += coins;
        r_.paidDiamonds += diamonds;
        r_.paidXp += shown.xp;
        r_.levelUps += shown.levelsGained;

        // A popup of the payout may still be on its way out.
        for (int i = 0; i < 3 * 30 && !UIManager::instance()->IsFrontUI(&UIType::RaltoSumary); ++i) d_.Step(0);
        if (!d_.Tap(kSummary + "/Content/LobbyButton", &why)) return Problem("lobby button: " + why);
        d_.Step(0.2);
        // Counted only after the lobby button was pressed; a loop that gave up earlier does not
        // show in the rounds.
        ++r_.rounds;
        return r_.problems.empty();
    }

private:
    // One reading of what the bot audits. Diamonds are a double like the game's own count, and xp
    // is the total over all levels, so it does not drop at a level-up.
    struct Balances {
        long long coins;
        double diamonds;
        long long xp;
    };
    Balances Now() const { return {G::PlayerCoinCount(), G::PlayerDiamonCount(), TotalXp()}; }
    GameDriver d_;
    // Both are references, so the options and the report must outlive the bot.
    const BotOptions& o_;
    BotReport& r_;
};
}  // namespace

// Runs the bot on a fresh headless runtime and returns the filled report. Without a data folder
// the game lives in memory; with one, that save is played on and changed. A seed of 0 becomes 1,
// so runs from the same start can be repeated.
BotReport RunBot(const BotOptions& o) {
    BotReport r;
    eng::Runtime::Options ro;
    ro.prefsPath = o.dataDir.empty() ? ":memory:" : GameApp::PrefsPathFor(o.dataDir);
    ro.seed = o.seed != 0 ? o.seed : 1;
    ro.headless = true;
    auto start = std::chrono::steady_clock::now();
    {
        eng::Runtime rt(ro);
        rt.echoLog = false;
        eng::Runtime::Scope scope(rt);
        GameApp::RegisterGameComponents(rt);
        eng::InstallAudio(rt, false, true);
        GameApp::BuildStartScene(rt);
        // The first lobby puts its loading screen up in its start step.
        GameDriver(rt).Step(0.5);
        // Read after the first half second, so anything the start itself gives the player belongs
        // to the starting balance and not to the loops.
        r.startCoins = G::PlayerCoinCount();
        r.startDiamonds = G::PlayerDiamonCount();
        r.startXp = TotalXp();
        r.startLevel = G::PlayerCurrentLevel();
        Bot bot(rt, o, r);
        // The body is empty because OneLoop both plays and counts. It stops at the wanted number
        // or at the first loop that returns false.
        while (r.rounds < o.rounds && bot.OneLoop()) {
        }
        r.coins = G::PlayerCoinCount();
        r.diamonds = G::PlayerDiamonCount();
        r.xp = TotalXp();
        r.level = G::PlayerCurrentLevel();
        r.gameSeconds = rt.clock.time;
        // The whole run, not just each loop: the end balance is the start plus every change seen.
        if (r.coins != r.startCoins + r.paidCoins)
            r.problems.push_back("end coins " + std::to_string(r.coins) + " are not start + paid " +
                                 std::to_string(r.startCoins + r.paidCoins));
        // For example, starting at 20, staking 6, being paid 4 and earning 2 from videos must end
        // at 20. A change made between loops, which no single loop compares, shows up here.
        if (r.diamonds != r.startDiamonds - static_cast<double>(r.staked) + static_cast<double>(r.paidDiamonds + r.videoDiamonds))
            r.problems.push_back("end diamonds are not start - staked + paid + videos");
        if (r.xp != r.startXp + r.paidXp) r.problems.push_back("end experience is not start + paid");
        // Written while the runtime still exists, so the progress reaches the save when a data
        // folder was given.
        rt.prefs().Flush();
    }
    // Wall-clock time, taken after the block has closed, so it includes starting the game and
    // tearing it down.
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

std::string FormatBotReport(const BotReport& r, bool json) {
    std::ostringstream out;
    // A run too short to measure reports a speed of 0 instead of dividing by zero.
    double rps = r.seconds > 0 ? r.rounds / r.seconds : 0;
    if (json) {
        out << "{\"rounds\": " << r.rounds << ", \"coins\": " << r.coins << ", \"diamonds\": " << r.diamonds
            << ", \"experience\": " << r.xp << ", \"level\": " << r.level << ", \"rounds_per_second\": " << rps
            << ", \"staked\": " << r.staked << ", \"paid_coins\": " << r.paidCoins
            << ", \"paid_diamonds\": " << r.paidDiamonds << ", \"paid_experience\": " << r.paidXp
            << ", \"video_diamonds\": " << r.videoDiamonds << ", \"level_ups\": " << r.levelUps
            << ", \"interstitials\": " << r.ads << ", \"game_seconds\": " << r.gameSeconds
            << ", \"problems\": [";
        // Problem texts can hold quotes or other special characters, so they go through the JSON
        // library, which quotes and escapes them. The other values are numbers and are written
        // directly.
        for (std::size_t i = 0; i < r.problems.size(); ++i) out << (i ? ", " : "") << nlohmann::json(r.problems[i]).dump();
        out << "]}\n";
        return out.str();
    }
    out << "rounds      " << r.rounds << "\n"
        << "coins       " << r.startCoins << " -> " << r.coins << " (paid " << r.paidCoins << ")\n"
        << "diamonds    " << r.startDiamonds << " -> " << r.diamonds << " (staked " << r.staked << ", paid "
        << r.paidDiamonds << ", free videos " << r.videoDiamonds << ")\n"
        << "experience  " << r.startXp << " -> " << r.xp << " (level " << r.startLevel << " -> " << r.level << ")\n"
        << "speed       " << rps << " rounds/s (" << r.gameSeconds << " s of game time in " << r.seconds << " s)\n";
    for (auto& p : r.problems) out << "problem: " << p << "\n";
    return out.str();
}

void AddBotCommand(CLI::App& app) {
    // The options are bound to no variable; BotOptionsFrom fetches them by name afterwards, so a
    // renamed option must be changed there as well. type_size(1) makes each take one value.
    auto* sub = app.add_subcommand("bot", "play whole loops through the real screens and report");
    sub->add_option("--rounds", "loops to play, 1 or more (default 10)")->type_size(1);
    sub->add_option("--seed", "seed of the game (default 1)")->type_size(1);
    sub->add_option("--cards", "cards per round, 1 to 4 (default 2)")->type_size(1);
    sub->add_option("--data-dir", "saved game to play (default: a fresh game in memory)")->type_size(1);
    sub->add_flag("--json")->description("print the report as JSON");
}

// Gives nothing when the subcommand is unknown or was not chosen, which lets the caller go on to
// other commands. Options that were chosen but are invalid still give a value, with rounds at -1.
std::optional<BotOptions> BotOptionsFrom(const CLI::App& app) {
    const CLI::App* sub = nullptr;
    try {
        sub = app.get_subcommand("bot");
    } catch (const CLI::Error&) {
        return std::nullopt;
    }
    if (!sub || sub->count() == 0) return std::nullopt;
    BotOptions o;
    // Returns the last value when an option was repeated, or null when it was not given. The
    // pointer refers to the parser's own results and is valid while the app keeps them.
    auto given = [&](const char* name) -> const std::string* {
        const CLI::Option* opt = sub->get_option_no_throw(name);
        return opt && opt->count() > 0 && !opt->results().empty() ? &opt->results().back() : nullptr;
    };
    // An option left out succeeds and keeps its default. The entire text must be a number within
    // the range, so "12x" and an empty value are refused, and a refusal leaves out unchanged.
    auto number = [&](const char* name, long long lo, long long hi, long long& out) {
        const std::string* v = given(name);
        if (!v) return true;
        char* end = nullptr;
        long long n = std::strtoll(v->c_str(), &end, 10);
        if (v->empty() || *end != '\0' || n < lo || n > hi) {
            std::fprintf(stderr, "bot: %s takes a whole number from %lld to %lld\n", name, lo, hi);
            return false;
        }
        out = n;
        return true;
    };
    long long rounds = o.rounds, seed = 1, cards = o.cards;
    // The checks stop at the first bad option, so one message is printed even if several are
    // wrong.
    if (!number("--rounds", 1, 1000000, rounds) || !number("--seed", 1, 9223372036854775807LL, seed) ||
        !number("--cards", 1, 4, cards)) {
        o.rounds = -1;  // bad options: the command reports and runs nothing
        return o;
    }
    o.rounds = static_cast<int>(rounds);
    o.seed = static_cast<std::uint64_t>(seed);
    o.cards = static_cast<int>(cards);
    if (const std::string* dir = given("--data-dir")) o.dataDir = *dir;
    o.json = sub->get_option_no_throw("--json") && sub->get_option_no_throw("--json")->count() > 0;
    return o;
}

// The exit code is 2 for bad options, 0 when all the loops asked for were played without a
// problem, and 1 otherwise. The report is printed in the last two cases, so a failed run still
// explains itself.
int RunBotCommand(const BotOptions& o) {
    if (o.rounds < 1) return 2;
    BotReport r = RunBot(o);
    std::cout << FormatBotReport(r, o.json);
    return r.ok() && r.rounds == o.rounds ? 0 : 1;
}
