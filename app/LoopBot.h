#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// The bot plays whole loops through the real screens by tapping them, the way a player with a mouse
// would: lobby, bet screen, round, summary, back to the lobby. It keeps a ledger of every change of coins,
// diamonds and experience against what the screens showed (the stake on the bet screen, the payouts on
// the summary and its popups, the free-video reward), and reports each change it cannot account for.
struct BotOptions {
    int rounds = 10;
    std::uint64_t seed = 1;
    int cards = 2;
    bool json = false;
    std::string dataDir;  // empty: a fresh game in memory
};

struct BotReport {
    int rounds = 0;
    int room = 1;
    long long startCoins = 0, coins = 0;
    double startDiamonds = 0, diamonds = 0;
    long long startXp = 0, xp = 0;  // experience over all levels
    int startLevel = 1, level = 1;
    long long staked = 0;            // diamonds, as the bet screens showed
    long long paidCoins = 0;         // as the summaries (and their popups) showed
    long long paidDiamonds = 0;
    long long paidXp = 0;
    long long videoDiamonds = 0;     // free rewarded videos watched to earn a stake
    int videos = 0;
    int levelUps = 0;
    int ads = 0;                     // interstitials closed on the way
    double seconds = 0;              // wall time
    double gameSeconds = 0;
    std::vector<std::string> problems;  // each unexplained change or stuck screen; empty when all is well
    bool ok() const { return problems.empty(); }
};

BotReport RunBot(const BotOptions& options);
// The report as text or JSON.
std::string FormatBotReport(const BotReport& r, bool json);

void AddBotCommand(CLI::App& app);
std::optional<BotOptions> BotOptionsFrom(const CLI::App& app);
// Runs and prints; 0 when every loop was played and accounted for.
int RunBotCommand(const BotOptions& options);
