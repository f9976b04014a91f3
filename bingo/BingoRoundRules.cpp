/*
 * Takes a bingo round from bet to payout, with the round's values living in the player stores, so
 * what one step writes there is the next step's input. SetRoundBet stores the cards and bet that
 * PayStake charges, MapPiecesPerRound looks up and BingoPay multiplies. GameStartItems then lays
 * the items by random draws whose order is fixed in LayStartItems. CountRoundBingos stores the
 * bingo total and may raise the jackpot flag, and PayRoundSummary turns both, with the round's
 * winnings, into profile balances. That summary therefore has to come after the count, and once
 * per round.
 */
#include "bingo/BingoRoundRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "bingo/BingoPatterns.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"

using D = PlayerDataMannager;
using G = PlayerGlobalData;

// ---------------------------------------------------------------- bet screen

void BingoRoundRules::ResetRoundData() {
    D::ResetOnGameStart();
    G::ResetOnGameStart();
}

// The lower bound is written back to the store, while the upper bound of 4 applies to the returned
// value alone: a stored 6 stays 6 and is offered as 4.
int BingoRoundRules::LastCardCount() {
    int last = D::playerLastCardCount();
    if (last <= 1) {
        last = 2;
        D::SetplayerLastCardCount(last);
    }
    return std::min(last, 4);
}

int BingoRoundRules::GetPerCardBit(const std::vector<int>& levels, double diamonds, int rememberedIndex) {
    if (levels.size() < 2) return 0;
    // Indices 0 and 1 count as nothing remembered, and an index past the end of this room's levels
    // falls through to the search as well.
    if (rememberedIndex >= 2 && rememberedIndex < static_cast<int>(levels.size()))
        return levels[static_cast<std::size_t>(rememberedIndex)];
    // A tenth of the whole diamonds; a huge or broken balance must not overflow the walk.
    const double whole = std::isfinite(diamonds) ? std::clamp(std::trunc(diamonds), -1e15, 1e15) : 0.0;
    const long long c = static_cast<long long>(whole) / 10;
    // Only a level closer than 10000 to c can replace the initial bet of 0; if none is, the max at
    // the end yields the second level. With levels 10, 50, 100, 200 and 1234 diamonds, c is 123,
    // the distances are 113, 73, 23 and 77, and the bet is 100.
    long long best = 10000;
    int bet = 0;
    for (int level : levels) {
        const long long d = std::llabs(static_cast<long long>(level) - c);
        // Strictly less, so the earlier of two equally near levels is kept.
        if (d < best) {
            best = d;
            bet = level;
        }
    }
    return std::max(bet, levels[1]);
}

int BingoRoundRules::StepBetLevel(const std::vector<int>& levels, int perBit, bool up, int* indexOut) {
    const auto it = std::find(levels.begin(), levels.end(), perBit);
    // A bet that is not among the levels gives index -1: no step is taken, perBit comes back
    // unchanged and indexOut receives -1.
    int index = it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
    if (index >= 0) {
        if (up && index + 1 < static_cast<int>(levels.size())) ++index;
        if (!up && index > 0) --index;
    }
    if (indexOut) *indexOut = index;
    return index >= 0 ? levels[static_cast<std::size_t>(index)] : perBit;
}

void BingoRoundRules::SetRoundBet(int cardCount, int perCard) {
    D::CardCount() = cardCount;
    D::PerBitCardCount() = perCard;
    D::TatalBetNumber() = cardCount * perCard;
}

bool BingoRoundRules::CanPayStake() {
    // The stake is multiplied again as a double, so a large card count times bet cannot overflow
    // int here.
    return G::PlayerDiamonCount() >= static_cast<double>(D::CardCount()) * D::PerBitCardCount();
}

bool BingoRoundRules::PayStake() {
    if (!CanPayStake()) return false;
    G::SetPlayerDiamonCount(G::PlayerDiamonCount() - static_cast<double>(D::CardCount()) * D::PerBitCardCount());
    // The raised round number is what InitGameData later stores as the last winning round, so the
    // stake must be paid before the summary runs.
    PriteSlotPlayerDataMannager::SetplayerNowSpinTime(PriteSlotPlayerDataMannager::playerNowSpinTime() + 1);
    return true;
}

int BingoRoundRules::MapPiecesPerRound() {
    if (D::playerCollectFinishSpriteByRoomID()) return 0;
    const int index = D::GetYaZhulevelIndex(D::PerBitCardCount());
    const auto& counts = D::xiaochuSpriteCountForPerBureau;
    // The index is checked at both ends, so a bet without a matching entry in the table scatters
    // no pieces.
    return index >= 0 && index < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(index)] : 0;
}

// ---------------------------------------------------------------- round start

BingoGirdNode* BingoRoundRules::FreeCentre(RaltoGird& card) { return card.GetNode(kCentreH, kCentreV); }

int BingoRoundRules::SmallToolsCount(eng::Random& random) {
    // The parity of the rounded-up tenth decides: a draw of 0.03 gives a = 1 and two items, a draw
    // of 0.15 gives a = 2 and one item.
    const int a = static_cast<int>(std::ceil(random.Value() * 10.0f));
    return 1 + a % 2;
}

bool BingoRoundRules::RollBox(eng::Random& random) { return random.Value() < 0.5f; }

int BingoRoundRules::PickCard(eng::Random& random, int cardCount) { return random.Range(0, cardCount); }

BingoGirdNode* BingoRoundRules::FreeItemCell(RaltoGird& card, eng::Random& random) {
    const int cell = PickFreeCell(FreeCellMask(card), random);
    return cell < 0 ? nullptr : &card.allNewGirdNodes()[static_cast<std::size_t>(cell)];
}

// A cell is free when its state and its type are both 0; or-ing the two tests them in one
// comparison. Bit i stands for cell i, the numbering that PickFreeCell returns.
std::uint32_t BingoRoundRules::FreeCellMask(RaltoGird& card) {
    const auto& cells = card.allNewGirdNodes();
    const BingoGirdNode* cell = cells.data();
    auto isFree = [cell](std::size_t i) {
        return static_cast<std::uint32_t>(
            (static_cast<unsigned>(cell[i].itemState) | static_cast<unsigned>(cell[i].itemType)) == 0);
    };
    // Without a branch per cell: every start item of every simulated round looks for a cell.
    std::uint32_t mask = 0;
    // A full card takes the loop with a fixed count, which can be unrolled; a card with fewer
    // cells gets the same mask from the general loop and leaves the higher bits 0.
    if (cells.size() >= 25) {
#pragma GCC unroll 25
        for (std::size_t i = 0; i < 25; ++i) mask |= isFree(i) << i;
        return mask;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) mask |= isFree(i) << i;
    return mask;
}

namespace {
// kBitOfRank[b][r]: where the set bit of rank r (0 = the lowest) lies in the byte b.
constexpr auto kBitOfRank = [] {
    // Byte 0x16 has bits 1, 2 and 4 set, so its row starts 1, 2, 4. Ranks beyond the set bits stay
    // 0 and must not be looked up.
    std::array<std::array<std::uint8_t, 8>, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0, r = 0; i < 8; ++i)
            if ((b >> i) & 1) t[static_cast<std::size_t>(b)][static_cast<std::size_t>(r++)] = static_cast<std::uint8_t>(i);
    return t;
}();

// A card's free cells (bit i = cell i) while items land on it, with the running bit counts of the mask's
// bytes kept beside it (byte k: the set bits in bytes 0..k). A pick is the draw's rank among the set bits,
// found from those counts instead of a step per bit; taking a cell only lowers the counts from its byte up.
struct FreeCells {
    // The first three steps count the set bits within each byte, and the multiplication adds up
    // those counts from the lowest byte. Mask 0x00000103 has counts 2, 1, 0, 0 and gives upTo
    // 0x03030302. The largest sum is 32, so no byte carries into the next.
    explicit FreeCells(std::uint32_t cells = 0) : mask(cells) {
        std::uint32_t x = cells - ((cells >> 1) & 0x55555555u);
        x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0fu;
        upTo = x * 0x01010101u;
    }
    // A uniformly drawn free cell, or -1 (and no draw) when none is left.
    int Pick(eng::Random& random) const {
        // The top byte's running count covers the whole mask, so it is the number of free cells.
        const int n = static_cast<int>(upTo >> 24);
        if (n == 0) return -1;
        const auto rank = static_cast<std::uint32_t>(random.Range(0, n));
        // Byte k's top bit: whether its running count is at most the rank, i.e. the bit lies above byte k.
        // Counts only grow from byte to byte, so those bytes come first.
        const std::uint32_t below = ((rank * 0x01010101u) | 0x80808080u) - upTo;
        const int byte = std::countr_zero(~below & 0x80808080u) >> 3;
        // Shifting the counts up one byte turns "up to and including" into "before", with 0 for
        // byte 0. In the example 2 bits come before byte 1, leaving rank 0 within it, which is
        // cell 8.
        const std::uint32_t before = ((upTo << 8) >> (8 * byte)) & 0xffu;
        return 8 * byte + kBitOfRank[(mask >> (8 * byte)) & 0xffu][rank - before];
    }
    // The cell must still be free: the counts are lowered without looking at the mask, and taking
    // a cell twice would put the two out of step. Taking cell 8 from 0x03030302 leaves 0x02020202.
    void Take(int cell) {
        mask &= ~(1u << cell);
        upTo -= 0x01010101u << (8 * (cell >> 3));
    }
    std::uint32_t mask;
    std::uint32_t upTo = 0;
};
}  // namespace

int BingoRoundRules::PickFreeCell(std::uint32_t freeCells, eng::Random& random) { return FreeCells(freeCells).Pick(random); }

int BingoRoundRules::BonusPoolDiamondChance(int held) {
    static constexpr int kChance[5] = {100, 30, 10, 2, 2};
    return held >= 0 && held < 5 ? kChance[held] : 0;
}

bool BingoRoundRules::RollBonusPoolDiamond(eng::Random& random) {
    const int chance = BonusPoolDiamondChance(D::playerGameDiamonCount());
    // The draw comes first in the condition, so one random number is used even when the chance is
    // 0 and the sequence does not depend on the diamonds held. The separate test for a chance
    // above 0 keeps a draw of exactly 0 from winning then.
    return static_cast<float>(chance) >= random.Value() * 100.0f && chance > 0;
}

namespace {
// The start items in the round's order, laid through centre(card) and place(card, type): the one place
// that order is written, whichever way the cells are set.
template <class Centre, class Place>
BingoRoundRules::StartItems LayStartItems(int count, bool diamondAllowed, eng::Random& random, Centre&& centre,
                                          Place&& place) {
    using R = BingoRoundRules;
    R::StartItems out;
    // Every count, card and cell is drawn from the same random source, so moving a step changes
    // all later results for a given seed. On each card the coins are placed before the number of
    // XP items is drawn.
    for (int c = 0; c < count; ++c) {
        centre(c);
        const int coins = R::SmallToolsCount(random);
        for (int i = 0; i < coins; ++i) place(c, ItemType::Coin);
        const int xp = R::SmallToolsCount(random);
        for (int i = 0; i < xp; ++i) place(c, ItemType::Xp);
    }
    if (R::RollBox(random)) {
        out.box = true;
        place(R::PickCard(random, count), ItemType::Box);
    }
    out.mapPieces = R::MapPiecesPerRound();
    for (int i = 0; i < out.mapPieces; ++i) place(R::PickCard(random, count), ItemType::MapSprite);
    // When diamondAllowed is false the roll is skipped altogether and uses no random number.
    if (diamondAllowed && R::RollBonusPoolDiamond(random)) {
        out.diamond = true;
        place(R::PickCard(random, count), ItemType::Diamond);
    }
    return out;
}
}  // namespace

BingoRoundRules::StartItems BingoRoundRules::GameStartItems(std::span<RaltoGird* const> cards, bool diamondAllowed,
                                                            const StartItemHooks& hooks) {
    eng::Random& random = eng::Runtime::Current().random;
    const int count = static_cast<int>(cards.size());
    // Without cards there is nothing for PickCard to choose from, so no draw is made at all.
    if (count == 0) return {};
    auto card = [&](int c) { return cards[static_cast<std::size_t>(c)]; };
    auto daubCentre = [&](int c) {
        if (RaltoGird* g = card(c))
            if (BingoGirdNode* centre = FreeCentre(*g)) centre->SetNodeSelectd(true, true, true);
    };
    constexpr int kMostCards = 4;
    // A hook may change cells in its own way, so on this path every default placement reads the
    // card's free cells afresh. More than four cards also come here, because the kept masks below
    // have room for four.
    if (hooks.centre || hooks.place || count > kMostCards) {
        auto centre = [&](int c) { hooks.centre ? hooks.centre(c) : daubCentre(c); };
        auto place = [&](int c, ItemType type) {
            if (hooks.place) return hooks.place(c, type);
            if (RaltoGird* g = card(c))
                if (BingoGirdNode* cell = FreeItemCell(*g, random)) cell->SetNodeItemType(type, false);
        };
        return LayStartItems(count, diamondAllowed, random, centre, place);
    }
    // Without hooks every cell is set here, so each card's free cells are read once (after its centre, and
    // nothing but this card's items changes them after) and kept as items land: the same choices as one
    // FreeItemCell per item makes.
    FreeCells freeCells[kMostCards];
    auto centre = [&](int c) {
        daubCentre(c);
        // A null card keeps its empty mask, so Pick gives -1 for it and place returns before using
        // the card pointer.
        if (RaltoGird* g = card(c)) freeCells[c] = FreeCells(FreeCellMask(*g));
    };
    auto place = [&](int c, ItemType type) {
        const int at = freeCells[c].Pick(random);
        if (at < 0) return;
        BingoGirdNode& cell = card(c)->allNewGirdNodes()[static_cast<std::size_t>(at)];
        cell.SetNodeItemType(type, false);
        // A cell that did not take the item stays available to the next one, so the mask follows
        // what the cell really holds.
        if (cell.itemType != ItemType::None) freeCells[c].Take(at);
    };
    return LayStartItems(count, diamondAllowed, random, centre, place);
}

// ---------------------------------------------------------------- HUD

std::optional<std::int64_t> BingoRoundRules::BonusPoolTimeLeft(std::int64_t nowTicks) {
    const auto first = D::PlayerFirstGetGameDiamonTicks();
    if (!first) return std::nullopt;
    // May go negative: 25 hours after the first diamond the result is minus one hour in ticks.
    return kBonusPoolWindowTicks - (nowTicks - *first);
}

bool BingoRoundRules::CloseBonusPoolWindowIfOver(std::int64_t nowTicks) {
    const auto left = BonusPoolTimeLeft(nowTicks);
    if (!left || *left > 0) return false;
    // Read before the reset, which sets the count to 0. A later call in the same expired window
    // then returns false until a diamond is held again.
    const bool held = D::playerGameDiamonCount() > 0;
    ResetBunsDiamonData();
    return held;
}

void BingoRoundRules::GrowBonusPool(int count) {
    // The check is for stored text alone; the age of the window plays no part, so the pool also
    // grows after the time has run out.
    if (count <= 0 || D::PlayerGetFirstGetGameDiamonTime().empty()) return;
    D::SetPlayerGameCoinForDiamon(
        PlayerGlobalData::SaturatedCount(static_cast<std::int64_t>(D::PlayerGameCoinForDiamon()) + count));
}

void BingoRoundRules::ResetBunsDiamonData() {
    if (D::playerGameDiamonCount() != 0) D::SetplayerGameDiamonCount(0);
}

bool BingoRoundRules::BonusPoolCashedOut() {
    if (D::playerGameDiamonCount() < 5) return false;
    ResetBunsDiamonData();
    return true;
}

// ---------------------------------------------------------------- round end

int BingoRoundRules::CountRoundBingos(std::span<RaltoGird* const> cards, std::span<const int> freeBingos) {
    static thread_local std::vector<std::uint32_t> masks;
    masks.clear();
    // A null card still adds a mask of 0, so that each card keeps its position and freeBingos[i]
    // goes on matching card i.
    for (RaltoGird* card : cards) masks.push_back(card ? BingoPatterns::DaubMask(card->allNewGirdNodes()) : 0u);
    return CountRoundBingosOfMasks(masks, freeBingos);
}

int BingoRoundRules::CountRoundBingosOfMasks(std::span<const std::uint32_t> daubMasks, std::span<const int> freeBingos) {
    // Scratch kept between rounds: the simulator counts hundreds of thousands of rounds a second.
    static thread_local std::vector<BingoPatterns::CardCount> counts;
    counts.clear();
    for (std::size_t i = 0; i < daubMasks.size(); ++i) {
        const int lines = BingoPatterns::CountLines(daubMasks[i]);
        // The list may be shorter than the cards, or empty; a card without an entry has no free
        // bingos.
        const int free = i < freeBingos.size() ? freeBingos[i] : 0;
        counts.push_back({lines + free, free});
        // Tested on the real lines without the free bingos, so those cannot win the jackpot. The
        // flag is raised here and not lowered.
        if (lines >= BingoPatterns::kLineCount) D::UserIsGetBigJiangDiao() = true;
    }
    const int total = BingoPatterns::UpDateAllBingoCount(counts);
    D::getAllBingoCount() = total;
    return total;
}

// ---------------------------------------------------------------- summary

int BingoRoundRules::CheckGetDajiang() {
    if (!D::UserIsGetBigJiangDiao()) return 0;
    // The flag stays set after the payout; what stops a second call from paying again is the
    // room's jackpot being set to 0 below.
    const int jackpot = std::max(0, D::DaJiangNumber());
    G::getCoinForNowBureau() = static_cast<int>(
        std::min<long long>(static_cast<long long>(G::getCoinForNowBureau()) + jackpot, std::numeric_limits<int>::max()));
    D::SetDaJiangNumber(0);
    return jackpot;
}

void BingoRoundRules::InitGameData() {
    // Relies on the total CountRoundBingos has stored. Bingos go to the earned statistic and cards
    // played to the lost one, so a round with 4 cards and 3 bingos adds 3 and 4.
    const int bingos = D::getAllBingoCount();
    D::SetplayerEarnZhuanshiCountForGame(D::playerEarnZhuanshiCountForGame() + bingos);
    D::SetplayerLostZhuanshiCountForGame(D::playerLostZhuanshiCountForGame() + D::CardCount());
    if (bingos > 0) D::SetplayerEarnZhuanshiLastSpin(PriteSlotPlayerDataMannager::playerNowSpinTime());
}

int BingoRoundRules::BingoPay() {
    // A bet of 50 with 3 counted bingos pays 150. Each call adds its pay to the round's diamonds
    // again, so it belongs once in a summary.
    const long long pay = static_cast<long long>(D::PerBitCardCount()) * D::getAllBingoCount();
    const int paid = static_cast<int>(std::clamp<long long>(pay, 0, std::numeric_limits<int>::max()));
    G::getZhuanShiForNowBureau() = static_cast<int>(std::min<long long>(
        static_cast<long long>(G::getZhuanShiForNowBureau()) + paid, std::numeric_limits<int>::max()));
    return paid;
}

int BingoRoundRules::MapSize() {
    const int type = D::xiaochuBingoMapNowLevel();
    const auto& sizes = D::xiaochuBingoMapCountList;
    // A level outside the table is moved to the nearest end, so the index is valid for any stored
    // value.
    return sizes[static_cast<std::size_t>(std::clamp(type, 0, static_cast<int>(sizes.size()) - 1))];
}

BingoRoundRules::MapResult BingoRoundRules::PlaceMapPieces(int pieces) {
    MapResult out;
    if (pieces <= 0 || D::playerCollectFinishSpriteByRoomID()) return out;
    const int size = MapSize();
    const int have = std::clamp(D::playerNowGetMapAllCount(), 0, size);
    // With size 12, 10 pieces in place and 4 won, 2 are placed and the map completes; the other 2
    // are dropped. A full map not yet marked done places 0 and still completes here.
    out.placed = std::min(pieces, size - have);
    if (out.placed > 0) D::SetplayerNowGetMapAllCount(have + out.placed);
    if (have + out.placed >= size) {
        D::SetplayerCollectFinishSpriteByRoomID(true);
        out.completed = true;
        out.rewardDiamonds = D::xiaochuComplishSpriteReward();
    }
    return out;
}

int BingoRoundRules::BoxCoins(eng::Random& random) { return random.Range(300, 800); }

BingoRoundRules::Paid BingoRoundRules::PayRoundSummary(eng::Random& random) {
    Paid p;
    // Has to run before the round's coins are read below, since it adds the jackpot to them;
    // BingoPay likewise has to precede the reading of the diamonds.
    p.jackpotCoins = CheckGetDajiang();
    InitGameData();
    p.bingoDiamonds = BingoPay();
    p.boxes = std::max(0, D::getBoxForNowBureau());
    long long boxCoins = 0;
    for (int i = 0; i < p.boxes; ++i) boxCoins += BoxCoins(random);
    p.map = PlaceMapPieces(D::palyerNowBureauGetXiaochuMapCount());
    // The box coins join the payout here and are not added to the stored round coins. The round
    // values are left as they are, so a second call would credit them again; ResetRoundData clears
    // them for the next round.
    p.coins = static_cast<long long>(G::getCoinForNowBureau()) + boxCoins;
    p.diamonds = G::getZhuanShiForNowBureau() + p.map.rewardDiamonds;
    p.xp = std::max(0, G::getXpForNowBureau());
    G::AddPlayerDiamonCount(p.diamonds);
    G::AddPlayerCoinCount(p.coins);
    p.levelsGained = G::AddXp(p.xp, true);
    return p;
}
