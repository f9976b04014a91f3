#include "app/ScreenRoundSimulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "app/GameApp.h"
#include "app/SimulationShares.h"
#include "app/VideoRoundPlay.h"
#include "bingo/BingoPatterns.h"
#include "bingo/BingoRoundLinks.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"
#include "videobingo/VdioBingoGameUICtrl.h"
#include "videobingo/VdioBingoToolsUICtrl.h"

namespace {
using D = PlayerDataMannager;
using R = BingoRoundRules;
using Clock = std::chrono::steady_clock;

using namespace simulation;
constexpr double kRoundSeconds = 180;  // of the player's day, as plan mode counts a round
// After the last ball shows: its announcement (1 s) and its auto-daub (0.5 s later), with a frame to spare.
constexpr double kLastDaubAfter = VdioBingoGameUICtrl::kAnnounceDelay + VdioBingoGameUICtrl::kAutoDaubDelay + 0.1;

void Bump(std::vector<long long>& hist, int at) {
    at = std::max(at, 0);
    if (static_cast<std::size_t>(at) >= hist.size()) hist.resize(static_cast<std::size_t>(at) + 1, 0);
    ++hist[static_cast<std::size_t>(at)];
}


// One round through the screen; false when it did not end within the limit.
bool PlayOneScreenRound(eng::Runtime& rt, int cards, int bet, const ScreenRoundOptions& so, PlanResult& r) {
    // The bet screen. A simulated player never runs short: a purse below the stake is topped up to it.
    R::ResetRoundData();
    R::SetRoundBet(cards, bet);
    if (!R::CanPayStake()) PlayerGlobalData::SetPlayerDiamonCount(static_cast<double>(cards) * bet);
    R::PayStake();
    r.staked += static_cast<long long>(cards) * bet;
    // The HUD closes a bonus-pool window that has run out as the screen opens; closing it here first is the
    // same (the HUD then finds it closed) and lets the report count it, as plan mode does.
    if (R::CloseBonusPoolWindowIfOver(rt.NowTicks())) ++r.poolWindowsClosed;
    const int diamondsBefore = D::playerGameDiamonCount();

    UIManager::instance()->OpenUI(&UIType::VdioBingoMainGame);
    eng::Ref<VdioBingoGameUICtrl> round(VdioBingoGameUICtrl::instance());
    if (!round) {
        eng::Log("simulate: the video round screen did not open");
        return false;
    }
    const double start = rt.clock.time;
    double ballsOutAt = -1;
    bool ended = false;
    while (rt.clock.time - start < so.roundLimitSeconds) {
        rt.Tick(so.frame);
        VideoRoundPlay::DismissPopups(rt);
        VdioBingoGameUICtrl* g = round.Get();
        if (!g) break;
        if (g->roundEnded()) {
            ended = true;
            break;
        }
        if (!g->_isStartCalcTime) {
            ballsOutAt = -1;
            continue;
        }
        if (ballsOutAt < 0) ballsOutAt = rt.clock.time;
        // Every ball daubed: the player ends the round.
        if (rt.clock.time - ballsOutAt >= kLastDaubAfter)
            if (auto* tools = dynamic_cast<VdioBingoToolsUICtrl*>(BingoToolUiCtrl::instance())) tools->OnClickEndGame();
    }
    VdioBingoGameUICtrl* g = round.Get();
    if (!ended || !g) {
        eng::Log("simulate: a video round did not end within " + std::to_string(so.roundLimitSeconds) + " s");
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        rt.Tick(so.frame);
        return false;
    }

    const auto& plan = g->lastPlan();
    const int target = plan.target;
    const int total = D::getAllBingoCount();
    for (RaltoGamePanelCtrl* p : g->m_Panels)
        if (RaltoGird* grid = p ? p->gird() : nullptr)
            if (BingoPatterns::CountLines(BingoPatterns::DaubMask(grid->allNewGirdNodes())) >= BingoPatterns::kLineCount)
                ++r.fullCards;
    if (g->startDiamondRolled()) ++r.poolDiamondsPlaced;
    // A fifth diamond's set is emptied by the HUD a few seconds after it lands, or when the screen goes:
    // the round's own record says whether it was collected and what the pool paid.
    const std::optional<int> poolPaid = D::bonusPoolPaidForNowBureau();
    if (poolPaid) {
        ++r.poolCashOuts;
        r.poolCoins += *poolPaid;
    }
    const int diamondsAfter = poolPaid ? 5 : D::playerGameDiamonCount();
    r.poolDiamondsCollected += std::max(0, diamondsAfter - diamondsBefore);
    r.xp += PlayerGlobalData::getXpForNowBureau();
    r.paid += static_cast<long long>(total) * bet;
    if (total > 0) ++r.winningRounds;
    // The summary would come next; its pay and bookkeeping are the shared rules', without the screens.
    UIManager::instance()->Close(&UIType::VdioBingoMainGame);
    rt.Tick(so.frame);
    R::PayRoundSummary(rt.random);
    if (auto* wall = rt.manualWallClock()) wall->AdvanceSeconds(kRoundSeconds);

    ++r.rounds;
    Bump(r.targets, target);
    Bump(r.counted, total);
    r.attempts[static_cast<std::size_t>(std::clamp(plan.attempts, 0, 10))]++;
    if (plan.met) ++r.met;
    if (total == target) ++r.exact;
    r.targetSum += target;
    r.countedSum += total;
    return true;
}

PlanResult PlayScreenPlayer(const SimulateOptions& o, const std::shared_ptr<const eng::Json>& table, int player,
                            long long rounds, int cards, const ScreenRoundOptions& so) {
    eng::Runtime::Options ro;
    ro.seed = PlayerSeed(o.seed, kSaltScreen, player);
    ro.prefsPath = "";  // a plain table: a simulated player's store needs no database
    ro.manualWallClock = true;
    ro.headless = true;
    ro.assetsRoot = o.assetsRoot;
    eng::Runtime rt(ro);
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    GameApp::RegisterGameComponents(rt);
    // Nobody listens.
    BingoRoundLinks::playSound() = nullptr;
    PlayerGlobalData::UseGameLevelData(table);
    PlayerGlobalData::gameNowrRoomId() = o.room;
    D::SetsystemyCallNumberSpeedLevel(5);
    D::SetvdioBingoIsAutoSelectNumber(1);
    if (so.noPowerUps) D::SetPlayerGameToolsData("{}");
    int bet = o.bet;
    if (bet <= 0) bet = D::yaZhuLevel().empty() ? 1 : D::yaZhuLevel().front();

    PlanResult r;
    r.bet = bet;
    for (long long i = 0; i < rounds; ++i) {
        PlayOneScreenRound(rt, cards, bet, so, r);
        if (rt.logLines.size() > 1000) rt.logLines.clear();
    }
    return r;
}

std::shared_ptr<const eng::Json> LoadTable(const std::string& assetsRoot) {
    eng::Resources res(assetsRoot, true);
    auto text = res.LoadText(PlayerGlobalData::levelCongfigPath);
    if (!text) return nullptr;
    auto j = eng::ParseJson(*text);
    if (!j || !j->is_object()) return nullptr;
    return std::make_shared<const eng::Json>(std::move(*j));
}
}  // namespace

std::optional<PlanResult> RunScreenRounds(const SimulateOptions& o, std::shared_ptr<const eng::Json> table,
                                          ScreenRoundOptions screen) {
    if (!table) table = LoadTable(o.assetsRoot);
    if (!table || !table->contains(std::to_string(o.room))) {
        eng::Log("simulate: room " + std::to_string(o.room) + " is not in the level table");
        return std::nullopt;
    }
    const int cards = std::clamp(o.cards, 1, 4);
    const int players = PlayersFor(o.players, o.rounds);
    const int jobs = JobsFor(o.jobs, players);
    std::vector<PlanResult> perPlayer(static_cast<std::size_t>(players));
    std::atomic<int> next{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(jobs));
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back([&] {
            for (int p; (p = next.fetch_add(1)) < players;)
                perPlayer[static_cast<std::size_t>(p)] =
                    PlayScreenPlayer(o, table, p, ShareOf(o.rounds, players, p), cards, screen);
        });
    for (auto& t : threads) t.join();

    PlanResult out;
    out.cards = cards;
    out.room = o.room;
    out.players = players;
    for (const auto& r : perPlayer) {
        AddInto(out, r);
        if (r.bet > 0) out.bet = r.bet;  // the bet the players read from the room
    }
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long long baselineGames = o.baselineGames > 0 ? o.baselineGames : std::max<long long>(o.rounds, 100000);
    out.baseline = RunNaturalBaseline(cards, baselineGames, o.seed, players, jobs);
    return out;
}
