/*
 * Plays large numbers of bingo rounds without drawing them and reports how often they win and what
 * they pay back. The command line is turned into options, the options are checked against the
 * level table, and the run is then split among independent players, whom worker threads take up
 * one by one. In plan mode a player has its own runtime and plays its rounds in order on it, so
 * purse, pool and day carry over; natural mode only draws random balls. Each player fills its own
 * result slot, and the slots are added up once the threads are joined. For a single card, the
 * sampled chances can be set beside an exact calculation from the line patterns.
 */
#include "app/Simulator.h"
#include "app/ScreenRoundSimulator.h"
#include "app/SimulationShares.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <limits>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "bingo/BingoPatterns.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/NaturalBingo.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"
#include "videobingo/VdioBingoNumberPlanner.h"

namespace {
using Clock = std::chrono::steady_clock;

using namespace simulation;
// The 29 balls at 4 s make 116 s, the grace clock brings that to 161 s, and the remaining 19 s
// stand for the screens. At this length 480 rounds fill one day of the player's clock.
constexpr double kRoundSeconds = 180;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Runs work(player) for every player on `jobs` threads, while the calling thread prints a progress line on
// stderr once the run has taken more than a second.
void ForEachPlayer(int players, int jobs, long long total, std::atomic<long long>& done, bool progress,
                   const char* unit, const std::function<void(int)>& work) {
    // Threads draw player numbers from this counter, so each player is worked once and a slow
    // player holds up only its own thread. Which thread gets which player is not fixed, so work
    // must depend on the player number alone.
    std::atomic<int> next{0};
    // A plain int is enough because, once the threads run, it is read and changed only with m
    // held.
    int running = jobs;
    std::mutex m;
    std::condition_variable finished;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(jobs));
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back([&] {
            // work must not let an exception out: one that leaves a thread's function ends the
            // whole program.
            for (int p; (p = next.fetch_add(1)) < players;) work(p);
            // Counting down under the mutex means the waiting thread cannot test running, miss
            // this notification and then go to sleep on a stale value.
            std::lock_guard<std::mutex> lock(m);
            if (--running == 0) finished.notify_all();
        });
    const auto start = Clock::now();
    bool printed = false;
    {
        std::unique_lock<std::mutex> lock(m);
        // wait_for gives false only when 250 ms pass with threads still running, so the body runs
        // about four times a second, and the loop ends as soon as the last thread counts itself
        // out.
        while (!finished.wait_for(lock, std::chrono::milliseconds(250), [&] { return running == 0; })) {
            double s = Seconds(start);
            if (!progress || s < 1.0) continue;
            // The workers add to done in batches, so the figure trails the real count a little.
            long long d = done.load();
            // The carriage return rewrites the same terminal line, and the trailing spaces cover
            // what a longer earlier line left behind.
            std::fprintf(stderr, "\rsimulate: %5.1f%% (%lld/%lld %s, %.0f %s/s)   ",
                         total > 0 ? 100.0 * static_cast<double>(d) / static_cast<double>(total) : 100.0, d, total, unit,
                         static_cast<double>(d) / s, unit);
            std::fflush(stderr);
            printed = true;
        }
    }
    // A thread may still be on its way out after running reaches 0, and destroying a joinable
    // std::thread ends the program. The join also makes all that the workers wrote visible to the
    // caller, which then reads the per-player slots without a lock.
    for (auto& t : threads) t.join();
    if (printed) std::fprintf(stderr, "\n");
}

// ---------------------------------------------------------------- plan rounds with the game's code

// The cards of one simulated round: headless grids dealt, stocked and daubed by the game's own rules, and
// the planner the video round uses.
struct SimulatedRound {
    VdioBingoNumberPlanner planner;
    std::vector<std::shared_ptr<RaltoGird>> cards;
    std::vector<RaltoGird*> table;  // the same cards, as the rules take them
    // number -> the cards that have it (bit c = card c), and its cell on each of them: a ball is daubed
    // without a search. A cell is only read for the cards named in cardsWith.
    std::array<std::uint8_t, 76> cardsWith{};
    // Entries of earlier rounds are left in place, since cardsWith is cleared for every round and
    // decides which of them may be read.
    std::array<std::array<std::int8_t, 4>, 76> cellOf{};
    std::array<std::uint8_t, 25> deal{};
    std::vector<int> balls;
    // Not owned: it points to the clock of the player's runtime and must not outlive it. When
    // null, no time passes between rounds.
    eng::ManualWallClock* wall = nullptr;  // the player's day, moved on round by round
};


// Adds one to slot at, growing the histogram as needed; anything below 0 is counted in slot 0.
// With two slots and at = 4 the vector grows to five, and slots 2 and 3 start at 0.
void Bump(std::vector<long long>& hist, int at) {
    if (at < 0) at = 0;
    if (static_cast<std::size_t>(at) >= hist.size()) hist.resize(static_cast<std::size_t>(at) + 1, 0);
    ++hist[static_cast<std::size_t>(at)];
}

// One video-bingo round as the screens play it, without drawing: bet, cards and their start items, the
// planned balls daubed as they come, the count and the summary's pay. kPlain: every store update on its
// own and every daub read back from the cells, as the screens do it (see SimulateOptions::plainRound).
template <bool kPlain>
void PlayOneRound(SimulatedRound& round, int cards, int bet, PlanResult& r) {
    using D = PlayerDataMannager;
    using R = BingoRoundRules;
    // The rules are static calls that keep no state in this function, so the player's runtime must
    // already be current on this thread when a round starts.
    eng::Runtime& rt = eng::Runtime::Current();
    // The bet screen. A simulated player never runs short: a purse below the stake is topped up to it.
    R::ResetRoundData();
    // The bet is set before the purse is tested, because CanPayStake and PayStake take no
    // arguments and work from what was recorded here.
    R::SetRoundBet(cards, bet);
    // The purse is set to the exact stake, not raised by it: 4 cards at 50 leave 200 before the
    // stake is paid. The top-up is not counted as income anywhere in the result.
    if (!R::CanPayStake()) PlayerGlobalData::SetPlayerDiamonCount(static_cast<double>(cards) * bet);
    R::PayStake();
    r.staked += static_cast<long long>(cards) * bet;

    // The round screen: the HUD closes a bonus-pool window that has run out, the cards are dealt (fresh ones
    // on the same grids) and get their free centres and items.
    if (R::CloseBonusPoolWindowIfOver(rt.NowTicks())) ++r.poolWindowsClosed;
    // Within one run the number of cards stays the same, so this happens in the first round only
    // and later rounds reuse the grids.
    if (round.cards.size() != static_cast<std::size_t>(cards)) {
        round.cards.resize(static_cast<std::size_t>(cards));
        round.table.resize(static_cast<std::size_t>(cards));
    }
    // The bits below are only ever added, so without this a number from the last deal would still
    // point to cards that no longer have it.
    round.cardsWith.fill(0);
    for (int c = 0; c < cards; ++c) {
        auto& card = round.cards[static_cast<std::size_t>(c)];
        if (!card) card = std::make_shared<RaltoGird>();
        // The deal must come before the index is built, as round.deal holds the card's numbers
        // only after this call and is overwritten by the next card. The flag is true for the last
        // card alone.
        card->DealAfresh(round.deal, c + 1 == cards);
        round.table[static_cast<std::size_t>(c)] = card.get();
        for (int i = 0; i < 25; ++i) {
            const auto number = static_cast<std::size_t>(round.deal[static_cast<std::size_t>(i)]);
            round.cellOf[number][static_cast<std::size_t>(c)] = static_cast<std::int8_t>(i);
            // A number on cards 0 and 2 ends up as binary 101, that is 5. Four cards need four
            // bits, so a byte is enough.
            round.cardsWith[number] |= static_cast<std::uint8_t>(1u << c);
        }
    }
    // Read after the bonus-pool window check, so that a change made there does not enter this
    // round's difference, and before the start items and daubs that can add to it.
    const int diamondsBefore = D::playerGameDiamonCount();
    const auto items = R::GameStartItems(round.table, true);
    if (items.diamond) ++r.poolDiamondsPlaced;

    // The planned balls, every one daubed on every card that has it, until a card is full.
    // Each card's daubs, kept as they are made: of the start items only the free centre is a daub (the others
    // are placed on undaubed cells). The plain round reads them from the cells instead.
    std::array<std::uint32_t, 4> daubed{};
    // These point straight into each card's cell storage, so nothing may resize or replace a
    // card's cells until the last ball is done.
    std::array<BingoGirdNode*, 4> cells{};
    for (std::size_t c = 0; c < static_cast<std::size_t>(cards); ++c) {
        auto& cardCells = round.table[c]->allNewGirdNodes();
        daubed[c] = kPlain ? BingoPatterns::DaubMask(cardCells) : BingoPatterns::kCentreBit;
        cells[c] = cardCells.data();
    }
    D::gameState() = GameState::PlayIng;
    // The target is drawn first and the balls are then planned towards it on the cards as dealt
    // and stocked, so neither may change between the planning and the daubing.
    const int target = round.planner.GetBingoCount(cards);
    round.planner.GetBingoNumber2(target, round.table, round.balls);
    const auto& plan = round.planner.lastPlan();
    // Every accepted daub grows the pool by the same step. Only a diamond's daub reads the pool, so the
    // steps are added up and booked in one sum before each diamond and after the last ball: the pool comes
    // out the same as with one booking per daub (plainRound), without rewriting the jackpot table each time.
    int poolGrowth = 0;
    // Resetting the sum after booking keeps a step from being booked twice. Three daubs followed
    // by a diamond give one booking of three steps, and two diamonds in a row book only the step
    // between them.
    auto bookPoolGrowth = [&] {
        if (poolGrowth > 0) R::GrowBonusPool(poolGrowth);
        poolGrowth = 0;
    };
    bool over = false;
    for (int ball : round.balls) {
        // Both lookup tables have slots up to 75, so a number outside the range must not reach
        // them.
        if (ball < 1 || ball > 75) continue;
        const auto number = static_cast<std::size_t>(ball);
        // Only the cards that have the ball, in card order.
        for (unsigned with = round.cardsWith[number]; with != 0; with &= with - 1) {
            const auto c = static_cast<std::size_t>(__builtin_ctz(with));
            const int cell = round.cellOf[number][c];
            const std::uint32_t bit = 1u << cell;
            BingoGirdNode& node = cells[c][cell];
            // Daubed already (the free centre).
            if (kPlain ? node.itemState != ItemState::UnSelected : (daubed[c] & bit) != 0) continue;
            const bool diamond = node.itemType == ItemType::Diamond;
            int pool = 0;
            if (diamond) [[unlikely]] {
                bookPoolGrowth();
                // The pool is read before the daub, and the step of this daub is added only
                // afterwards, so the coins recorded for a cash-out leave out the diamond's own
                // step. Reading it later could show the pool as the daub left it.
                pool = D::PlayerGameCoinForDiamon();
            }
            // The called ball's daub: the card's SetGridSelecd(h, v) on the cell in hand.
            if constexpr (kPlain)
                round.table[c]->SetGridSelecd(cell / RaltoGird::kSide, cell % RaltoGird::kSide);
            else
                node.SetNodeSelectd(true, true, true);
            poolGrowth += R::kPoolCoinsPerDaub;
            if (kPlain) bookPoolGrowth();
            // The count is read after the daub, so it includes this diamond: with four held
            // before, this one makes five and the pool counts as cashed.
            if (diamond && D::playerGameDiamonCount() >= 5) {
                ++r.poolCashOuts;
                r.poolCoins += pool;
            }
            daubed[c] |= bit;
            // The first full card ends the round at once, even in the middle of a ball: if cards 1
            // and 3 both have the ball and card 1 fills up, card 3 is left without that daub. The
            // flag is needed because break leaves only the loop over cards.
            if (daubed[c] == BingoPatterns::kFullCard) {
                over = true;
                break;
            }
        }
        if (over) break;
    }
    // Books the daubs made since the last diamond; without it their growth would be lost to the
    // next round's pool.
    bookPoolGrowth();
    D::gameState() = GameState::GameOver;

    // The round's count, then the summary.
    if (kPlain)
        for (std::size_t c = 0; c < static_cast<std::size_t>(cards); ++c)
            daubed[c] = BingoPatterns::DaubMask(round.table[c]->allNewGirdNodes());
    // The view stops at the cards in play. It reads daubed in place, so the plain round's refill
    // of the masks has to come first.
    const std::span<const std::uint32_t> masks(daubed.data(), static_cast<std::size_t>(cards));
    const int total = kPlain ? R::CountRoundBingos(round.table) : R::CountRoundBingosOfMasks(masks);
    for (std::uint32_t mask : masks)
        if (mask == BingoPatterns::kFullCard) ++r.fullCards;
    // Pay is worked out here as one bet per counted bingo, so 3 bingos at 50 per card add 150,
    // whatever the number of cards staked.
    r.paid += static_cast<long long>(total) * bet;
    if (total > 0) ++r.winningRounds;
    const int diamondsAfter = D::playerGameDiamonCount();
    // This has to be read before BonusPoolCashedOut empties the slots further down. A count that
    // fell during the round adds nothing rather than taking away from earlier rounds.
    r.poolDiamondsCollected += std::max(0, diamondsAfter - diamondsBefore);
    r.xp += PlayerGlobalData::getXpForNowBureau();
    R::PayRoundSummary(rt.random);
    // The HUD empties the pool's slots once the fifth diamond has landed.
    R::BonusPoolCashedOut();
    // A round takes about three minutes of the player's day: 29 balls at the default 4 s, the 45 s grace
    // clock and the screens around it.
    if (round.wall) round.wall->AdvanceSeconds(kRoundSeconds);
    ++r.rounds;
    Bump(r.targets, target);
    Bump(r.counted, total);
    // The last slot gathers every plan of 10 or more attempts, so 14 attempts are counted as 10.
    r.attempts[static_cast<std::size_t>(std::clamp(plan.attempts, 0, 10))]++;
    if (plan.met) ++r.met;
    // met is the planner's own verdict on its plan, while exact compares the target with what was
    // counted after play, so the two totals can differ.
    if (total == target) ++r.exact;
    r.targetSum += target;
    r.countedSum += total;
}

// Gives null when the file is missing, does not parse or is not a JSON object, so callers have one
// case to handle. The table is const and shared, which lets all players' threads read a single
// copy.
std::shared_ptr<const eng::Json> LoadLevelTable(const std::string& assetsRoot) {
    eng::Resources res(assetsRoot, true);
    auto text = res.LoadText(PlayerGlobalData::levelCongfigPath);
    if (!text) return nullptr;
    auto j = eng::ParseJson(*text);
    if (!j || !j->is_object()) return nullptr;
    return std::make_shared<const eng::Json>(std::move(*j));
}

// ---------------------------------------------------------------- report

std::string Percent(long long part, long long whole) {
    const double p = whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    // A share that exists but would print as 0.0% is shown as below 0.1%, so rare events are not
    // taken for absent ones: 1 in 10000 is 0.01% and takes this path.
    if (part > 0 && p < 0.05) return "<0.1%";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", p);
    return buf;
}
// An empty whole gives 0, which keeps infinities and NaN out of the report.
double Ratio(long long a, long long b) { return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0; }
std::string Histogram(const std::vector<long long>& h, long long total, std::size_t from = 0) {
    std::string out;
    // Empty slots are left out, and slots below from are not shown although they still belong to
    // total. Counts {0, 3, 1} of 4 give "1: 75.0%  2: 25.0%".
    for (std::size_t i = from; i < h.size(); ++i) {
        if (h[i] == 0) continue;
        if (!out.empty()) out += "  ";
        out += std::to_string(i) + ": " + Percent(h[i], total);
    }
    return out.empty() ? "-" : out;
}
// Rounds to a whole number and puts a comma wherever the digits still to come are a multiple of
// three: 1234567 gets one before the 2 and one before the 5. The sign is set aside first so that
// it does not count as a digit.
std::string Thousands(double v) {
    long long n = std::llround(v);
    std::string s = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return n < 0 ? "-" + out : out;
}

int PrintPlan(const SimulateOptions& o, const PlanResult& r, int jobs) {
    const NaturalBaseline& b = r.baseline;
    const double naturalChance = Ratio(b.withPattern, b.games);
    // A game stakes one bet per card and gets one bet per counted bingo, so the bet cancels out
    // and bingos divided by cards is the natural return: 1.2 bingos on 4 cards is 30%.
    const double naturalBingos = Ratio(b.countedBingos, b.games);
    const double rate = r.seconds > 0 ? static_cast<double>(r.rounds) / r.seconds : 0;
    std::vector<long long> attempts(r.attempts.begin(), r.attempts.end());
    long long attemptSum = 0;
    // Slot number times count: {0, 6, 2} gives 10 attempts over 8 rounds, a mean of 1.25. Since
    // the last slot also holds longer plans, the mean counts those as 10.
    for (std::size_t i = 0; i < attempts.size(); ++i) attemptSum += static_cast<long long>(i) * attempts[i];
    // The JSON branch returns before any text is printed, so standard output holds a single
    // document that another program can parse.
    if (o.json) {
        eng::Json j = {
            {"mode", "plan"},
            {"rounds", r.rounds},
            {"cards", r.cards},
            {"room", r.room},
            {"bet", r.bet},
            {"players", r.players},
            {"seed", o.seed},
            {"jobs", jobs},
            {"targets", r.targets},
            {"meanTarget", Ratio(r.targetSum, r.rounds)},
            {"planner", {{"met", r.met}, {"metRate", Ratio(r.met, r.rounds)}, {"attempts", attempts},
                         {"meanAttempts", Ratio(attemptSum, r.rounds)}}},
            {"countedBingos", r.counted},
            {"meanCountedBingos", Ratio(r.countedSum, r.rounds)},
            {"roundsWithBingo", r.winningRounds},
            {"countedEqualsTarget", r.exact},
            {"diamonds", {{"staked", r.staked}, {"paid", r.paid}, {"returnToPlayer", Ratio(r.paid, r.staked)}}},
            {"fullCards", r.fullCards},
            {"bonusPool", {{"placed", r.poolDiamondsPlaced}, {"collected", r.poolDiamondsCollected},
                           {"windowsClosed", r.poolWindowsClosed}, {"cashOuts", r.poolCashOuts},
                           {"coins", r.poolCoins}}},
            {"meanXp", Ratio(r.xp, r.rounds)},
            {"natural29", {{"games", b.games}, {"withPattern", b.withPattern}, {"chance", naturalChance},
                           {"meanCountedBingos", naturalBingos},
                           {"returnToPlayer", naturalBingos / static_cast<double>(r.cards)}}},
            {"seconds", r.seconds},
            {"roundsPerSecond", rate},
        };
        std::printf("%s\n", j.dump(2).c_str());
        return 0;
    }
    std::printf("dabbly simulate: plan mode, %lld rounds of %d card%s in room %d at %d per card, %d players, seed %llu, "
                "%d job%s\n",
                r.rounds, r.cards, r.cards == 1 ? "" : "s", r.room, r.bet, r.players,
                static_cast<unsigned long long>(o.seed), jobs, jobs == 1 ? "" : "s");
    std::printf("  targets drawn      %s   (mean %.3f)\n", Histogram(r.targets, r.rounds).c_str(),
                Ratio(r.targetSum, r.rounds));
    // The text starts its attempts at slot 1, but a round in slot 0 still counts in the mean and
    // shows in the JSON array.
    std::printf("  planner            met its target in %s of rounds, attempts %s   (mean %.2f)\n",
                Percent(r.met, r.rounds).c_str(), Histogram(attempts, r.rounds, 1).c_str(),
                Ratio(attemptSum, r.rounds));
    std::printf("  counted bingos     %s   (mean %.3f; equal to the target in %s)\n",
                Histogram(r.counted, r.rounds).c_str(), Ratio(r.countedSum, r.rounds), Percent(r.exact, r.rounds).c_str());
    std::printf("  diamonds           staked %s, paid %s: return to player %s\n", Thousands(static_cast<double>(r.staked)).c_str(),
                Thousands(static_cast<double>(r.paid)).c_str(), Percent(r.paid, r.staked).c_str());
    std::printf("  full cards         %lld\n", r.fullCards);
    std::printf("  bonus pool         %lld diamonds placed, %lld collected, %lld day windows closed, %lld pools cashed "
                "(%s coins)\n",
                r.poolDiamondsPlaced, r.poolDiamondsCollected, r.poolWindowsClosed, r.poolCashOuts,
                Thousands(static_cast<double>(r.poolCoins)).c_str());
    std::printf("  beside 29 random balls (%lld games):\n", b.games);
    std::printf("    at least one bingo   planned %s   natural %.1f%%\n", Percent(r.winningRounds, r.rounds).c_str(),
                100.0 * naturalChance);
    std::printf("    counted bingos       planned %.3f   natural %.3f per round\n", Ratio(r.countedSum, r.rounds),
                naturalBingos);
    std::printf("    return to player     planned %s   natural %.1f%%\n", Percent(r.paid, r.staked).c_str(),
                100.0 * naturalBingos / static_cast<double>(r.cards));
    std::printf("  speed              %.2f s: %s rounds/s\n", r.seconds, Thousands(rate).c_str());
    return 0;
}

int PrintNatural(const SimulateOptions& o, const NaturalResult& n, int players, int jobs) {
    // The exact chances describe the patterns of one card only, so they are left out for two or
    // more cards.
    const bool exact = n.cards == 1;
    const double rate = n.seconds > 0 ? static_cast<double>(n.games) / n.seconds : 0;
    if (o.json) {
        eng::Json chance = eng::Json::array(), exactChance = eng::Json::array();
        const auto exactByCalls = ExactNaturalChances();
        // The arrays start with the first call, so element 0 is the chance after 1 call and
        // element 74 the chance after 75.
        for (int k = 1; k <= 75; ++k) {
            chance.push_back(n.ChanceBy(k));
            if (exact) exactChance.push_back(exactByCalls[static_cast<std::size_t>(k)]);
        }
        eng::Json j = {{"mode", "natural"},   {"cards", n.cards},           {"games", n.games},
                       {"players", players},  {"seed", o.seed},             {"jobs", jobs},
                       {"chanceByCalls", chance}, {"meanCallsToFirstPattern", n.MeanCalls()},
                       {"seconds", n.seconds}, {"gamesPerSecond", rate}};
        // These keys exist only for one card, so a reader of the JSON must expect them to be
        // absent.
        if (exact) {
            j["exactChanceByCalls"] = exactChance;
            j["exactMeanCallsToFirstPattern"] = ExactNaturalMeanCalls();
        }
        std::printf("%s\n", j.dump(2).c_str());
        return 0;
    }
    std::printf("dabbly simulate: natural mode, %lld games of %d card%s, %d players, seed %llu, %d job%s\n", n.games,
                n.cards, n.cards == 1 ? "" : "s", players, static_cast<unsigned long long>(o.seed), jobs,
                jobs == 1 ? "" : "s");
    std::printf("  calls  chance of at least one pattern%s\n", exact ? "   exact" : "");
    const auto exactByCalls = ExactNaturalChances();
    for (int k = 1; k <= 75; ++k) {
        if (exact)
            std::printf("  %5d  %8.4f%%                        %8.4f%%\n", k, 100.0 * n.ChanceBy(k),
                        100.0 * exactByCalls[static_cast<std::size_t>(k)]);
        else
            std::printf("  %5d  %8.4f%%\n", k, 100.0 * n.ChanceBy(k));
    }
    if (exact)
        std::printf("  mean calls to the first pattern: %.3f (exact %.3f)\n", n.MeanCalls(), ExactNaturalMeanCalls());
    else
        std::printf("  mean calls to the first pattern: %.3f\n", n.MeanCalls());
    std::printf("  speed: %.2f s: %s games/s\n", n.seconds, Thousands(rate).c_str());
    return 0;
}
}  // namespace

// Adds up counters and histograms only; cards, room, bet, players, seconds and the baseline are
// left for the caller to set. A new counter has to be added here too, or it will stay at its
// starting value in the totals of a run.
void AddInto(PlanResult& into, const PlanResult& from) {
    auto addVec = [](std::vector<long long>& a, const std::vector<long long>& b) {
        // Histograms grow only as far as a player needed, so two players can bring different
        // lengths.
        if (a.size() < b.size()) a.resize(b.size(), 0);
        for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    };
    addVec(into.targets, from.targets);
    addVec(into.counted, from.counted);
    for (std::size_t i = 0; i < into.attempts.size(); ++i) into.attempts[i] += from.attempts[i];
    into.rounds += from.rounds;
    into.met += from.met;
    into.exact += from.exact;
    into.staked += from.staked;
    into.paid += from.paid;
    into.fullCards += from.fullCards;
    into.poolDiamondsPlaced += from.poolDiamondsPlaced;
    into.poolDiamondsCollected += from.poolDiamondsCollected;
    into.poolCashOuts += from.poolCashOuts;
    into.poolWindowsClosed += from.poolWindowsClosed;
    into.poolCoins += from.poolCoins;
    into.xp += from.xp;
    into.targetSum += from.targetSum;
    into.countedSum += from.countedSum;
    into.winningRounds += from.winningRounds;
}

// ---------------------------------------------------------------- natural mode

double NaturalResult::ChanceBy(int n) const {
    if (games <= 0) return 0;
    long long by = 0;
    // Slot k holds the games whose first pattern came at call k, so the chance by call n is a
    // running sum: 2 games at call 4 and 3 at call 5 out of 10 give 0.5 for n = 5. An n below 1
    // gives 0, and one above 75 is cut to the last slot.
    for (int k = 1; k <= std::min(n, 75); ++k) by += firstPatternAt[static_cast<std::size_t>(k)];
    return static_cast<double>(by) / static_cast<double>(games);
}

double NaturalResult::MeanCalls() const {
    if (games <= 0) return 0;
    long long sum = 0;
    // Weights each call number by its games: 2 games at call 4 and 2 at call 6 give a mean of 5.
    for (int k = 1; k <= 75; ++k) sum += static_cast<long long>(k) * firstPatternAt[static_cast<std::size_t>(k)];
    return static_cast<double>(sum) / static_cast<double>(games);
}

// Shares and seeds follow from the player number and not from the thread, so changing jobs changes
// the speed but not the counts. Changing players does change them, as the games are then split
// over other random sequences.
NaturalResult RunNaturalGames(int cards, long long games, std::uint64_t seed, int players, int jobs, bool progress) {
    cards = std::clamp(cards, 1, 4);
    players = PlayersFor(players, games);
    jobs = JobsFor(jobs, players);
    // Each player writes to its own element and the vector is not resized while threads run, so no
    // lock is needed.
    std::vector<std::array<long long, 76>> perPlayer(static_cast<std::size_t>(players));
    std::atomic<long long> done{0};
    const auto start = Clock::now();
    ForEachPlayer(players, jobs, games, done, progress, "games", [&](int p) {
        NaturalBingo table(cards, PlayerSeed(seed, kSaltNatural, p));
        auto& hist = perPlayer[static_cast<std::size_t>(p)];
        hist.fill(0);
        const long long mine = ShareOf(games, players, p);
        for (long long left = mine; left > 0;) {
            // Playing in chunks lets the progress figure move during a long share: 10000 games are
            // played as 4096, 4096 and 1808.
            const long long chunk = std::min<long long>(left, 4096);
            table.PlayFirstPatterns(chunk, hist);
            // Relaxed order is enough for a number that is only displayed; the results themselves
            // are handed over by the joins in ForEachPlayer.
            done.fetch_add(chunk, std::memory_order_relaxed);
            left -= chunk;
        }
    });
    NaturalResult out;
    out.cards = cards;
    out.games = games;
    for (auto& h : perPlayer)
        for (std::size_t k = 0; k < h.size(); ++k) out.firstPatternAt[k] += h[k];
    out.seconds = Seconds(start);
    return out;
}

// Plays full sets of random balls on the same number of cards, for comparison with planned rounds.
// It seeds with its own salt and reports no progress, so done stays at 0 here.
NaturalBaseline RunNaturalBaseline(int cards, long long games, std::uint64_t seed, int players, int jobs) {
    cards = std::clamp(cards, 1, 4);
    players = PlayersFor(players, games);
    jobs = JobsFor(jobs, players);
    std::vector<NaturalBaseline> perPlayer(static_cast<std::size_t>(players));
    std::atomic<long long> done{0};
    ForEachPlayer(players, jobs, games, done, false, "games", [&](int p) {
        NaturalBingo table(cards, PlayerSeed(seed, kSaltBaseline, p));
        NaturalBaseline& b = perPlayer[static_cast<std::size_t>(p)];
        const long long mine = ShareOf(games, players, p);
        for (long long g = 0; g < mine; ++g) {
            table.NewGame();
            int total = 0;
            bool any = false;
            for (int c = 0; c < cards; ++c) {
                // The card is judged once, after as many balls as a planned round has, and not at
                // the moment a line first appears.
                int lines = BingoPatterns::CountLines(table.MaskAfter(c, VdioBingoNumberPlanner::_bingoNnmbersCount));
                any = any || lines > 0;
                // Lines go through the game's own counting rule, as they must for the total to be
                // comparable with the planned rounds' counted bingos.
                total += BingoPatterns::RoundBingoShare(lines, 0);
            }
            ++b.games;
            // A game counts once however many of its cards have a line, while countedBingos adds
            // up the shares of all cards.
            b.withPattern += any ? 1 : 0;
            b.countedBingos += total;
        }
    });
    NaturalBaseline out;
    for (auto& b : perPlayer) {
        out.games += b.games;
        out.withPattern += b.withPattern;
        out.countedBingos += b.countedBingos;
    }
    return out;
}

namespace {
// coef[u]: the signed count (inclusion-exclusion) of sets of patterns whose cells, the free centre aside,
// number u.
std::array<long long, 26> PatternSetCoefficients() {
    std::array<long long, 26> coef{};
    const int lines = BingoPatterns::kLineCount;
    // Walks through every non-empty set of lines, so the work doubles with each line added, and
    // the shift needs the number of lines to stay below 32.
    for (unsigned set = 1; set < (1u << lines); ++set) {
        std::uint32_t cells = 0;
        for (int l = 0; l < lines; ++l)
            if (set & (1u << l)) cells |= BingoPatterns::kLineMasks[static_cast<std::size_t>(l)];
        // The centre is free and needs no call, so a line through it depends on four numbers
        // instead of five.
        cells &= ~BingoPatterns::kCentreBit;
        // Odd sets add and even sets subtract, which corrects for games that complete several
        // lines at once. Two lines of five cells that share one cell other than the centre cover
        // nine cells, so that pair puts -1 into coef[9].
        coef[static_cast<std::size_t>(__builtin_popcount(cells))] += (__builtin_popcount(set) & 1) ? 1 : -1;
    }
    return coef;
}

double ChanceFrom(const std::array<long long, 26>& coef, int n) {
    // The ends are answered directly, so they are exactly 0 and 1 rather than a sum with rounding
    // error.
    if (n <= 0) return 0;
    if (n >= 75) return 1;
    // P(u given numbers are all among n of 75 calls) = prod_{i<u} (n - i) / (75 - i).
    double p = 0;
    // A set that needs more numbers than have been called cannot be complete; its product would
    // contain a zero factor, so leaving it out changes nothing.
    for (int u = 0; u <= 25 && u <= n; ++u) {
        if (coef[static_cast<std::size_t>(u)] == 0) continue;
        double q = 1;
        // For 4 numbers after 29 calls this is 29/75 * 28/74 * 27/73 * 26/72, about 0.0195.
        for (int i = 0; i < u; ++i) q *= static_cast<double>(n - i) / static_cast<double>(75 - i);
        p += static_cast<double>(coef[static_cast<std::size_t>(u)]) * q;
    }
    // Terms of both signs are added, so rounding can carry the sum slightly past 0 or 1.
    return std::clamp(p, 0.0, 1.0);
}
}  // namespace

// Rebuilds the coefficients on every call; for a whole row of call numbers ExactNaturalChances
// builds them once.
double ExactNaturalChance(int n) { return ChanceFrom(PatternSetCoefficients(), n); }

std::array<double, 76> ExactNaturalChances() {
    const auto coef = PatternSetCoefficients();
    std::array<double, 76> out{};
    for (int n = 0; n <= 75; ++n) out[static_cast<std::size_t>(n)] = ChanceFrom(coef, n);
    return out;
}

double ExactNaturalMeanCalls() {
    const auto p = ExactNaturalChances();
    double mean = 0;
    // The mean of a count is the sum of the chances that it is still going after n calls. If the
    // pattern always came at call 4, the terms for n = 0 to 3 would be 1 and the rest 0, giving 4.
    // The term for 75 would be 0, so the loop stops before it.
    for (int n = 0; n < 75; ++n) mean += 1.0 - p[static_cast<std::size_t>(n)];
    return mean;
}

// ---------------------------------------------------------------- plan mode

std::optional<PlanResult> RunPlanRounds(const SimulateOptions& o, std::shared_ptr<const eng::Json> table) {
    // A table passed in is used as it is, and the assets folder is read only without one. A
    // missing table or room is logged and gives nullopt before any thread starts.
    if (!table) table = LoadLevelTable(o.assetsRoot);
    if (!table) {
        eng::Log(std::string("simulate: no level table at ") + PlayerGlobalData::levelCongfigPath);
        return std::nullopt;
    }
    auto room = table->find(std::to_string(o.room));
    if (room == table->end() || !room->is_object()) {
        eng::Log("simulate: room " + std::to_string(o.room) + " is not in the level table");
        return std::nullopt;
    }
    // A bet of 0 or less means that none was chosen: the first entry of the room's list is taken,
    // or 1 if the list is missing, empty or does not start with a whole number.
    int bet = o.bet;
    if (bet <= 0) {
        bet = 1;
        if (auto it = room->find("yazhulevel"); it != room->end() && it->is_array() && !it->empty() &&
                                                (*it)[0].is_number_integer())
            bet = (*it)[0].get<int>();
    }
    const int cards = std::clamp(o.cards, 1, 4);
    const int players = PlayersFor(o.players, o.rounds);
    const int jobs = JobsFor(o.jobs, players);
    std::vector<PlanResult> perPlayer(static_cast<std::size_t>(players));
    std::atomic<long long> done{0};
    const auto start = Clock::now();
    ForEachPlayer(players, jobs, o.rounds, done, o.progress, "rounds", [&](int p) {
        // A runtime per player keeps random numbers, store and clock apart, so players can run
        // side by side and a player's history does not depend on the thread that plays it.
        eng::Runtime::Options ro;
        ro.seed = PlayerSeed(o.seed, kSaltPlan, p);
        ro.loadResources = false;
        ro.prefsPath = "";  // a plain table: a simulated player's store needs no database
        ro.manualWallClock = true;
        ro.headless = true;
        eng::Runtime rt(ro);
        // Makes rt the current runtime of this thread for as long as the block lasts. It has to
        // come before the table and room are set and before PlayOneRound, which asks for the
        // current runtime.
        eng::Runtime::Scope scope(rt);
        rt.echoLog = false;
        PlayerGlobalData::UseGameLevelData(table);
        PlayerGlobalData::gameNowrRoomId() = o.room;
        // One set of grids and buffers serves all of this player's rounds. It is declared after
        // the runtime and its scope, so it is destroyed before them.
        SimulatedRound round;
        round.wall = rt.manualWallClock();
        PlanResult& r = perPlayer[static_cast<std::size_t>(p)];
        const long long mine = ShareOf(o.rounds, players, p);
        // These rounds form one history and must run in order, since each starts from the purse,
        // pool and clock that the last one left.
        for (long long i = 0; i < mine; ++i) {
            if (o.plainRound)
                PlayOneRound<true>(round, cards, bet, r);
            else
                PlayOneRound<false>(round, cards, bet, r);
            // Progress is booked once per 64 rounds, so that threads do not contend for the shared
            // counter on every round. A share of 150 books 64 twice here and the remaining 22
            // after the loop.
            if ((i & 63) == 63) done.fetch_add(64, std::memory_order_relaxed);
            // Keep what the runtime logs from piling up over a long history.
            if (rt.logLines.size() > 1000) rt.logLines.clear();
        }
        done.fetch_add(mine & 63, std::memory_order_relaxed);
        // Lets go of the grids while the player's runtime is still alive and current.
        round.cards.clear();
    });
    PlanResult out;
    out.cards = cards;
    out.room = o.room;
    out.bet = bet;
    out.players = players;
    for (const auto& r : perPlayer) AddInto(out, r);
    // The time is taken before the baseline is played, so the reported speed covers the planned
    // rounds only.
    out.seconds = Seconds(start);
    // Beside it: the same cards with 29 random balls.
    const long long baselineGames = o.baselineGames > 0 ? o.baselineGames : std::max<long long>(o.rounds, 100000);
    out.baseline = RunNaturalBaseline(cards, baselineGames, o.seed, players, jobs);
    return out;
}

// ---------------------------------------------------------------- the command

namespace {
// Whole numbers as typed: digits only (a sign only where negatives make sense), nothing after them, and
// within [low, high]. Anything else is refused with the range, never read as a default or wrapped.
template <class T>
bool ReadWhole(const std::string& text, T low, T high, T& out) {
    T v{};
    const char* end = text.data() + text.size();
    // from_chars skips no leading spaces and takes no plus sign, and it takes a minus only for
    // signed types, so "-1" is refused for the seed instead of wrapping to a huge number.
    if (text.empty() || text[0] == '+') return false;
    auto r = std::from_chars(text.data(), end, v);
    // A number too large for T comes back as an error code, and text after the digits leaves ptr
    // short of the end: "4x" reads 4 and is still refused. out is written only on success, so a
    // default held there survives a mistake.
    if (r.ec != std::errc() || r.ptr != end || v < low || v > high) return false;
    out = v;
    return true;
}

template <class T>
std::string RangeError(const char* option, T low, T high, const std::string& got) {
    return std::string("simulate: ") + option + " must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + " (got '" + got + "')";
}

// These limits are used both for typed values and in CheckSimulateOptions, so the two checks
// cannot drift apart.
constexpr long long kMaxRounds = 1'000'000'000'000LL;
constexpr int kMaxPlayers = 100'000;
constexpr int kMaxJobs = 1024;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string ListOf(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The last value is joined with "or", so 10, 20 and 50 read "10, 20 or 50".
        if (i > 0) out += i + 1 == values.size() ? " or " : ", ";
        out += std::to_string(values[i]);
    }
    return out;
}

// The rooms of the level table, in order.
std::vector<int> RoomsOf(const eng::Json& table) {
    std::vector<int> rooms;
    for (auto it = table.begin(); it != table.end(); ++it) {
        int room = 0;
        // Keys that are not positive whole numbers, and entries that are not objects, are not
        // rooms. Reading the keys as numbers also lets the sort put 9 before 10, which the order
        // of their text would not.
        if (it->is_object() && ReadWhole(it.key(), 1, std::numeric_limits<int>::max(), room)) rooms.push_back(room);
    }
    std::sort(rooms.begin(), rooms.end());
    return rooms;
}

// Keeps the order of the table and drops entries that are not whole numbers. An empty result means
// the room has no usable bets, and CheckSimulateOptions reports that.
std::vector<int> BetsOf(const eng::Json& room) {
    std::vector<int> bets;
    if (auto it = room.find("yazhulevel"); it != room.end() && it->is_array())
        for (const auto& b : *it)
            if (b.is_number_integer()) bets.push_back(b.get<int>());
    return bets;
}
}  // namespace

void AddSimulateCommand(CLI::App& app) {
    auto* sub = app.add_subcommand("simulate", "play rounds with the real rules, no drawing, and report the economy");
    // The values are checked by the command itself, so that every mistake gets one line saying what is allowed.
    auto option = [&](const char* name, const char* value, const char* help) {
        // With an empty callback and a size of 1, the parser takes one value and keeps its text
        // without converting it; SimulateOptionsFrom reads that text later.
        sub->add_option(name, CLI::callback_t{}, help)->type_size(1)->type_name(value);
    };
    option("--mode", "MODE", "plan (the planner picks the balls) or natural (random balls); default plan");
    option("--rounds", "N", "rounds to play (plan) or games (natural), 1 or more; default 10000");
    option("--cards", "N", "cards per round, 1 to 4; default 4");
    option("--room", "N", "room of the level table; default 1");
    option("--players", "N", "independent players sharing the rounds; default min(rounds, 64)");
    option("--jobs", "N", "worker threads; default one per core");
    option("--seed", "N", "seed of the run, 0 to 18446744073709551615; default 1");
    option("--bet", "N", "bet per card, one of the room's bets; default the room's lowest");
    option("--assets", "DIR", "assets folder of the level table (default: the game's own)");
    sub->add_flag("--json")->description("print the report as JSON");
    sub->add_flag("--screen")->description("plan mode played through the real video round screen (slower)");
    sub->add_flag("--no-progress")->description("no progress line on stderr");
}

// Gives nullopt when the command was not used. A bad value still gives options, with the message
// in error, so the caller must look at that field before using the rest.
std::optional<SimulateOptions> SimulateOptionsFrom(const CLI::App& app) {
    const CLI::App* sub = nullptr;
    // CLI11 throws when the app has no such subcommand, and that is treated as the command not
    // being used.
    try {
        sub = app.get_subcommand("simulate");
    } catch (const CLI::Error&) {
        return std::nullopt;
    }
    if (!sub || sub->count() == 0) return std::nullopt;
    SimulateOptions o;
    auto given = [&](const char* name) -> const std::string* {
        const CLI::Option* opt = sub->get_option_no_throw(name);
        // The pointer leads into the parser's own results, so it is good only while app lives.
        // Null means the option was not given and the default stays.
        return opt && opt->count() > 0 && !opt->results().empty() ? &opt->results().back() : nullptr;
    };
    auto fail = [&](std::string why) {
        // Only the first mistake is kept, so the user gets one line even if several values are
        // wrong.
        if (o.error.empty()) o.error = std::move(why);
    };
    if (auto* v = given("--mode")) {
        o.mode = *v;
        if (o.mode != "plan" && o.mode != "natural") fail("simulate: --mode must be plan or natural (got " + Quoted(*v) + ")");
    }
    if (auto* v = given("--rounds"); v && !ReadWhole(*v, 1LL, kMaxRounds, o.rounds))
        fail(RangeError("--rounds", 1LL, kMaxRounds, *v));
    if (auto* v = given("--cards"); v && !ReadWhole(*v, 1, 4, o.cards)) fail(RangeError("--cards", 1, 4, *v));
    // Only the form of the number can be checked here. Whether the room exists, and whether the
    // bet is one of its bets, needs the level table and is left to CheckSimulateOptions.
    if (auto* v = given("--room"); v && !ReadWhole(*v, 1, std::numeric_limits<int>::max(), o.room))
        fail("simulate: --room must be a room of the level table (got " + Quoted(*v) + ")");
    if (auto* v = given("--players"); v && !ReadWhole(*v, 1, kMaxPlayers, o.players))
        fail(RangeError("--players", 1, kMaxPlayers, *v));
    if (auto* v = given("--jobs"); v && !ReadWhole(*v, 1, kMaxJobs, o.jobs)) fail(RangeError("--jobs", 1, kMaxJobs, *v));
    if (auto* v = given("--seed");
        v && !ReadWhole(*v, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), o.seed))
        fail(RangeError("--seed", std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), *v));
    if (auto* v = given("--bet"); v && !ReadWhole(*v, 1, std::numeric_limits<int>::max(), o.bet))
        fail("simulate: --bet must be one of the room's bets (got " + Quoted(*v) + ")");
    if (auto* v = given("--assets")) o.assetsRoot = *v;
    o.json = sub->get_option_no_throw("--json") && sub->get_option_no_throw("--json")->count() > 0;
    o.screen = sub->get_option_no_throw("--screen") && sub->get_option_no_throw("--screen")->count() > 0;
    o.progress = !(sub->get_option_no_throw("--no-progress") && sub->get_option_no_throw("--no-progress")->count() > 0);
    return o;
}

// Gives an empty string when the run may start, otherwise the one line to print. Ranges are
// checked again because options can also be filled in by code that never went through the command
// line.
std::string CheckSimulateOptions(const SimulateOptions& o, const eng::Json* levelTable) {
    if (!o.error.empty()) return o.error;
    if (o.mode != "plan" && o.mode != "natural") return "simulate: --mode must be plan or natural (got " + Quoted(o.mode) + ")";
    if (o.rounds < 1 || o.rounds > kMaxRounds) return RangeError("--rounds", 1LL, kMaxRounds, std::to_string(o.rounds));
    if (o.cards < 1 || o.cards > 4) return RangeError("--cards", 1, 4, std::to_string(o.cards));
    // 0 passes here although ReadWhole refuses a typed 0, so the field can say that no number was
    // chosen; the same holds for jobs below.
    if (o.players < 0 || o.players > kMaxPlayers) return RangeError("--players", 1, kMaxPlayers, std::to_string(o.players));
    if (o.jobs < 0 || o.jobs > kMaxJobs) return RangeError("--jobs", 1, kMaxJobs, std::to_string(o.jobs));
    // Natural mode deals without the level table, so it ends here and may be given a null table.
    if (o.mode != "plan") return {};
    if (!levelTable) return std::string("simulate: no level table at ") + PlayerGlobalData::levelCongfigPath;
    const std::vector<int> rooms = RoomsOf(*levelTable);
    auto room = levelTable->find(std::to_string(o.room));
    if (room == levelTable->end() || !room->is_object()) {
        // Tested first, because front and back of an empty list may not be read.
        if (rooms.empty()) return "simulate: the level table has no rooms";
        return "simulate: --room must be a room of the level table, " + std::to_string(rooms.front()) + " to " +
               std::to_string(rooms.back()) + " (got '" + std::to_string(o.room) + "')";
    }
    const std::vector<int> bets = BetsOf(*room);
    if (bets.empty()) return "simulate: room " + std::to_string(o.room) + " has no bets in the level table";
    // A bet of 0 is let through, as RunPlanRounds then picks the room's first bet.
    if (o.bet != 0 && std::find(bets.begin(), bets.end(), o.bet) == bets.end())
        return "simulate: --bet must be one of room " + std::to_string(o.room) + "'s bets " + ListOf(bets) +
               " (got '" + std::to_string(o.bet) + "')";
    return {};
}

// Returns the exit code: 2 for options that cannot be used, 1 when the run gives no result, 0
// after a report.
int RunSimulateCommand(const SimulateOptions& options) {
    SimulateOptions o = options;
    std::shared_ptr<const eng::Json> table;
    // The table is read only when a plan run can still follow, so a mistyped option is reported
    // without touching the assets.
    if (o.error.empty() && o.mode == "plan") table = LoadLevelTable(o.assetsRoot);
    if (std::string error = CheckSimulateOptions(o, table.get()); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (o.mode == "natural") {
        // Players and jobs are settled here and not only inside the run, so that the report names
        // the numbers really used.
        const int players = PlayersFor(o.players, o.rounds);
        const int jobs = JobsFor(o.jobs, players);
        NaturalResult n = RunNaturalGames(o.cards, o.rounds, o.seed, players, jobs, o.progress);
        return PrintNatural(o, n, players, jobs);
    }
    // Both ways of playing get the table that was just checked and give the same kind of result,
    // so one report serves both.
    auto r = o.screen ? RunScreenRounds(o, table) : RunPlanRounds(o, table);
    if (!r) {
        std::fprintf(stderr, "simulate: room %d has no data in the level table\n", o.room);
        return 1;
    }
    // The thread count is worked out again from the players the run really used, since the options
    // may have left it open.
    return PrintPlan(o, *r, JobsFor(o.jobs, r->players));
}
