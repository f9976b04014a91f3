// The data-store calls a round makes, at the rate the simulator makes them: dealing card columns,
// drawing the target count, reading counters and changing the power-up inventory.
#include <benchmark/benchmark.h>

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
}  // namespace

BENCHMARK_MAIN();
