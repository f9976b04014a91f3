// The data-store calls a round makes, at the rate the simulator makes them: dealing card columns,
// drawing the target count, reading counters and changing the power-up inventory, and all the store
// calls of one simulated plan round.
#include <benchmark/benchmark.h>

#include "bingo/BingoRoundRules.h"
#include "bingo/PlayerDataMannager.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"

namespace {
struct Fixture {
    eng::Runtime rt;
    eng::Runtime::Scope scope{rt};
    Fixture() : rt(Options()) {
        rt.echoLog = false;
        PlayerGlobalData::gameNowrRoomId() = 1;
    }
    static eng::Runtime::Options Options() {
        eng::Runtime::Options o;
        o.manualWallClock = true;
        return o;
    }
};

void BM_DealCardColumn(benchmark::State& state) {
    Fixture f;
    std::vector<int> out;
    int h = 0;
    for (auto _ : state) {
        PlayerDataMannager::CreateNumbersForRange(15 * h + 1, 15 * h + 16, h == 2 ? 4 : 5, true, out);
        benchmark::DoNotOptimize(out.data());
        h = (h + 1) % 5;
    }
}
BENCHMARK(BM_DealCardColumn);

void BM_TargetBagDraw(benchmark::State& state) {
    Fixture f;
    int cards = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerDataMannager::NowPlayerNeedGetBingoCount(cards));
        cards = cards % 4 + 1;
    }
}
BENCHMARK(BM_TargetBagDraw);

void BM_CounterReads(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerDataMannager::playerEarnZhuanshiLastSpin());
        benchmark::DoNotOptimize(PriteSlotPlayerDataMannager::playerNowSpinTime());
        benchmark::DoNotOptimize(PlayerDataMannager::playerGameDiamonCount());
        benchmark::DoNotOptimize(PlayerDataMannager::GetToolsCount(ItemType::Bingo));
    }
}
BENCHMARK(BM_CounterReads);

void BM_OneCounterWrite(benchmark::State& state) {
    // For scale: one write-through of the preference store.
    Fixture f;
    int n = 0;
    for (auto _ : state) PriteSlotPlayerDataMannager::SetplayerNowSpinTime(++n);
}
BENCHMARK(BM_OneCounterWrite);

void BM_InventorySave(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) PlayerDataMannager::ChangeToolsCount(ItemType::Bingo, 1, true);
}
BENCHMARK(BM_InventorySave);

void BM_RoundBookkeeping(benchmark::State& state) {
    // What one round writes: round counter, statistics, a power-up used, the diamonds paid.
    Fixture f;
    for (auto _ : state) {
        PriteSlotPlayerDataMannager::SetplayerNowSpinTime(PriteSlotPlayerDataMannager::playerNowSpinTime() +
                                                          1);
        PlayerDataMannager::SetplayerLostZhuanshiCountForGame(
            PlayerDataMannager::playerLostZhuanshiCountForGame() + 4);
        PlayerDataMannager::ChangeToolsCount(ItemType::Bingo, 1, true);
        PlayerDataMannager::ChangeToolsCount(ItemType::Bingo, -1, true);
        PlayerGlobalData::SetPlayerDiamonCount(PlayerGlobalData::PlayerDiamonCount() + 0.5);
    }
}
BENCHMARK(BM_RoundBookkeeping);

// What one simulated plan round asks of the stores, in its order: the bet and the stake, the pool's day
// window, the target draw, the pool's booking, the summary's pay and the pool's cash-out. Arg 0 is the
// simulator's plain table (saved texts made only when read), arg 1 a store with a database behind it
// (every change written through), for scale.
void BM_PlanRoundStores(benchmark::State& state) {
    using D = PlayerDataMannager;
    using R = BingoRoundRules;
    eng::Runtime::Options o = Fixture::Options();
    o.prefsPath = state.range(0) == 0 ? "" : ":memory:";
    eng::Runtime rt(o);
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    PlayerGlobalData::gameNowrRoomId() = 1;
    D::SetPlayerGetFirstGetGameDiamonTime(PlayerGlobalData::NowTicksText());  // the pool grows
    for (auto _ : state) {
        R::ResetRoundData();
        R::SetRoundBet(4, 1);
        if (!R::CanPayStake()) PlayerGlobalData::SetPlayerDiamonCount(4);
        R::PayStake();
        benchmark::DoNotOptimize(R::CloseBonusPoolWindowIfOver(rt.NowTicks()));
        benchmark::DoNotOptimize(D::NowPlayerNeedGetBingoCount(4));
        benchmark::DoNotOptimize(D::playerGameDiamonCount());
        R::GrowBonusPool(40 * R::kPoolCoinsPerDaub);
        D::getAllBingoCount() = 2;
        PlayerGlobalData::getXpForNowBureau() = 120;
        PlayerGlobalData::getCoinForNowBureau() = 80;
        benchmark::DoNotOptimize(R::PayRoundSummary(rt.random));
        benchmark::DoNotOptimize(R::BonusPoolCashedOut());
        if (rt.logLines.size() > 1000) rt.logLines.clear();
    }
}
BENCHMARK(BM_PlanRoundStores)->Arg(0)->Arg(1);
}  // namespace

BENCHMARK_MAIN();
