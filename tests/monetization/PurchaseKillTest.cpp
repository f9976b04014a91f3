/*
 * Kills a real game process at random moments while it buys coins, then checks that no paid order
 * is lost or granted twice. Every run shares one save directory, so each start first has to settle
 * what the previous kill left. A "check" run gives the figures before and after, and between kills
 * the test opens the ledger itself to count runs that died with an order paid but not granted.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "engine/Prefs.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {
// Runs the purchase child; with killAfterReady set, kills it that long after it says it is buying.
struct Child {
    // Returns what the child printed, or an empty string when the pipe or the spawn fails. A
    // negative delay lets the child run to its own end.
    static std::string Run(const std::string& dir, const char* mode, int killAfterMicros = -1) {
        int out[2];
        if (::pipe(out) != 0) return {};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The child's standard output becomes the pipe's write end, and its copy of the read end
        // is closed.
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::string exe = DABBLY_PURCHASE_CHILD;
        std::vector<char*> argv{exe.data(), const_cast<char*>(dir.c_str()), const_cast<char*>(mode), nullptr};
        pid_t pid = 0;
        int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
        // The parent next closes its own write end; while that stayed open, read would not report
        // the end of output after the child exits.
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            return {};
        }
        std::string text;
        char buf[256];
        // Read until "ready" (or the end), bounded in time.
        for (int i = 0; i < 1000; ++i) {
            if (killAfterMicros >= 0 && text.find("ready\n") != std::string::npos) break;
            pollfd p{out[0], POLLIN, 0};
            // A quiet child costs 10 ms a round, so 1000 rounds give up after about 10 s.
            if (::poll(&p, 1, 10) <= 0) continue;
            ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        if (killAfterMicros >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros));
            ::kill(pid, SIGKILL);
        }
        // Waiting for the child means it is gone before the caller opens the same save.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out[0]);
        return text;
    }
};

struct Figures {
    // Fields that sscanf does not reach stay -1, so empty output fails the caller's first check
    // instead of passing as zero coins.
    int coins = -1, orders = -1, paid = -1, granted = -1, acknowledged = -1;
    static Figures Parse(const std::string& line) {
        Figures f;
        std::sscanf(line.c_str(), "coins %d orders %d paid %d granted %d acknowledged %d", &f.coins, &f.orders,
                    &f.paid, &f.granted, &f.acknowledged);
        return f;
    }
};

TEST(PurchaseKill, GameKilledBetweenPayAndGrantGrantsEveryPaidPurchaseExactlyOnce) {
    test::TempDir dir;
    const std::string data = dir.path.string();
    Figures start = Figures::Parse(Child::Run(data, "check"));
    ASSERT_GE(start.coins, 0);
    ASSERT_EQ(start.orders, 0);

    // The fixed seed repeats the same delays in each run of the test, though where a kill lands
    // still depends on the machine's timing.
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delay(0, 15000);
    constexpr int kKills = 200;
    int killsWithPaidOrderLeft = 0;
    for (int i = 0; i < kKills; ++i) {
        std::string said = Child::Run(data, "buy", delay(rng));
        ASSERT_NE(said.find("ready"), std::string::npos) << "run " << i;
        // What the killed game left behind (each next start reports it again first).
        eng::Prefs ledger(data + "/prefs.sqlite");
        // Counts a run once, however many paid orders it left, so the figure is a number of kills.
        for (auto& o : ledger.Orders())
            if (o.state == "paid") {
                ++killsWithPaidOrderLeft;
                break;
            }
    }
    // This last run also restores what the final kill left, before it prints.
    Figures end = Figures::Parse(Child::Run(data, "check"));
    std::printf("[ figures ] kills %d, orders %d, kills that left an order paid and not granted %d\n", kKills,
                end.orders, killsWithPaidOrderLeft);
    ASSERT_GT(end.orders, kKills) << "the game bought while it ran";
    EXPECT_EQ(end.paid, 0) << "paid purchases never granted";
    // A kill can also fall between the grant and the acknowledgement, so both states count as
    // granted. With 250 orders, for example, the coins must have risen by exactly 750,000, whether
    // the callback or the restore path paid them.
    EXPECT_EQ(end.granted + end.acknowledged, end.orders);
    // Every order granted exactly once: no more and no fewer coins than the orders paid for.
    EXPECT_EQ(end.coins, start.coins + 3000 * end.orders);
    EXPECT_GT(killsWithPaidOrderLeft, 0) << "some kills landed between the payment and the grant";
}
}  // namespace
