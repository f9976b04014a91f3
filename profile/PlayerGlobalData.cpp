/*
 * Keeps the player's profile in two stores: balances, levels, times and settings in prefs, one key
 * each, and the round totals, level table and current head picture in memory for the run. Text
 * entries that should hold a number or a time are parsed when read, and a bad one is reported and
 * answered with a fallback. The Add methods and AddXp clamp their sums, while the plain setters
 * store what they are given. The diamond balance is special: its number stays in memory behind the
 * prefs text. The format helpers at the end only build strings.
 */
#include "profile/PlayerGlobalData.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/CurrentRoom.h"
#include "core/PrefsReader.h"
#include "core/WWWResouceMannager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/platform/BuildSettings.h"
#include "engine/ui/Image.h"

namespace {
// These strings are the names of saved entries, spelling included. Changing one makes the stored
// value unreachable, and the player falls back to the default.
const std::string kCoinKey = "PlayerCoinCount";
const std::string kDiamondKey = "PlayerDiamonCountHelder";
const std::string kXpKey = "PlayerXpNumber";
const std::string kLevelKey = "PlayerCurrentLevel";
const std::string kPlayTimesKey = "playerPalyRaltoTimes";
const std::string kInstallKey = "playerInstallAppTime";
const std::string kRateStateKey = "PlayerGameRateState";
const std::string kRateLastLevelKey = "playerGameRateLastKey";
const std::string kRemoveAdKey = "PlayerBuyRemoveAd";
const std::string kRoundsOpenedKey = "playerPlayCurrentLevelTimes";
const std::string kHeadPicKey = "playerHeadPicUseIndex";
const std::string kBonusTimeKey = "PlayerLastGetSpecitBounsTime";

constexpr int kDefaultCoins = 2000;
// Far beyond any balance a player can reach, and still exact in a double.
constexpr double kMaxDiamonds = 1e15;
// Text because the diamond entry is text. PlayerDiamonCount returns 30 for a damaged entry, and
// the two have to stay equal.
constexpr const char* kDefaultDiamonds = "30";
constexpr std::int64_t kTicksPerMinute = 60 * PlayerGlobalData::kTicksPerSecond;

PlayerGlobalData::Statics& S() { return PlayerGlobalData::runOnly(); }
eng::Prefs& P() { return eng::Runtime::Current().prefs(); }

// The diamond balance as a number, behind the text of its entry: every round pays a stake and a win, and
// a number read back from its own text is the number itself. The entry's text is the balance's shortest
// round-trip form, as DoubleToText writes it.
struct DiamondBalance final : eng::Prefs::TextSource {
    // Counts only while the prefs entry names this object as its source; PlayerDiamonCount checks
    // that before using it.
    double value = 0;
    void WriteText(std::string& out) const override {
        // The shortest form of a double takes at most 24 characters, so the buffer cannot run out
        // and the error code is not checked.
        char buf[64];
        out.assign(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    }
};
struct DiamondStore {
    std::shared_ptr<DiamondBalance> balance = std::make_shared<DiamondBalance>();
};
// Has to yield the same object throughout a run, because PlayerDiamonCount recognises its entry by
// this address.
DiamondBalance& Diamonds() { return *eng::Runtime::Current().Statics<DiamondStore>().balance; }

// The display text of a number: up to 15 significant digits, the way money always showed, so that a
// sum like 0.1 + 0.2 reads "0.3".
std::string PlainText(double v) {
    if (v == 0) return "0";  // also folds -0
    char buf[64];
    // Below 1e15 whole numbers show all their digits; from there on the general format switches to
    // an exponent, as in "1e+15".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

// Fixed-point text with `decimals` digits, halves rounded away from zero on the exact binary value.
std::string FixedText(double v, int decimals) {
    if (!std::isfinite(v)) return PlainText(v);
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    // Extra digits, then our own rounding: the library rounds exact halves to even (1.125 -> "1.12").
    char buf[400];
    // The sign is left off until the end, so the widest text is 309 integer digits, a point and 60
    // + 30 decimals, exactly the 400 characters of the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals + 30);
    if (r.ec != std::errc()) return PlainText(v);
    std::string s(buf, r.ptr);
    std::size_t dot = s.find('.');
    // Looks at the first digit to be dropped. For 1.125 with 2 decimals that is the 5, so the text
    // is cut to "1.12" and then raised to "1.13".
    bool up = dot != std::string::npos && dot + decimals + 1 < s.size() && s[dot + decimals + 1] >= '5';
    s.resize(decimals == 0 ? dot : dot + decimals + 1);
    if (up) {
        // Carries from right to left, stepping over the point: 9.996 is cut to "9.99", turns into
        // "0.00" and gets a leading 1, giving "10.00".
        int i = static_cast<int>(s.size()) - 1;
        for (; i >= 0; --i) {
            if (s[i] == '.') continue;
            if (s[i] == '9') {
                s[i] = '0';
                continue;
            }
            ++s[i];
            break;
        }
        if (i < 0) s.insert(s.begin(), '1');
    }
    // Keeps a small negative that rounds to nothing from reading "-0.00".
    bool nonZero = s.find_first_not_of("0.") != std::string::npos;
    if (v < 0 && nonZero) s.insert(s.begin(), '-');
    return s;
}

// "f2", "F", "f0", ...: fixed-point with that many decimals (2 when none are given).
int FixedDecimals(const std::string& format) {
    if (format.empty() || (format[0] != 'f' && format[0] != 'F')) return 2;
    if (format.size() == 1) return 2;
    int n = 2;
    auto r = std::from_chars(format.data() + 1, format.data() + format.size(), n);
    // The rest of the format must be one number from 0 to 60: "F3" gives 3, while "f2x", "f-1" and
    // "f61" give 2.
    return r.ec == std::errc() && r.ptr == format.data() + format.size() && n >= 0 && n <= 60 ? n : 2;
}

std::string TwoDigits(std::int64_t v) {
    std::string text = std::to_string(v);
    // 7 becomes "07"; numbers of two or more digits stay as they are.
    if (v >= 0 && v <= 9) text.insert(text.begin(), '0');
    return text;
}
}  // namespace

// ---------------------------------------------------------------- persisted

int PlayerGlobalData::PlayerCoinCount() { return PrefsReader::Int(kCoinKey, kDefaultCoins); }
void PlayerGlobalData::SetPlayerCoinCount(int v) { P().SetInt(kCoinKey, v); }

std::string PlayerGlobalData::PlayerDiamonCountHelder() {
    return PrefsReader::Text(kDiamondKey, kDefaultDiamonds);
}
void PlayerGlobalData::SetPlayerDiamonCountHelder(const std::string& v) { P().SetString(kDiamondKey, v); }

double PlayerGlobalData::PlayerDiamonCount() {
    const DiamondBalance& balance = Diamonds();
    // With any other source the number in memory says nothing about the entry, so its text is
    // parsed instead.
    if (P().SourceOf(kDiamondKey) == &balance) return balance.value;
    std::string text = PlayerDiamonCountHelder();
    double v = 0;
    if (TryParseDouble(text, v)) return v;
    PrefsReader::Report(kDiamondKey, "holds \"" + text.substr(0, 40) +
                                         "\", not a number of diamonds; using " + kDefaultDiamonds);
    return 30;
}
void PlayerGlobalData::SetPlayerDiamonCount(double v) {
    // A balance that is no number is stored as its text, which reads back as damaged.
    if (!std::isfinite(v)) return SetPlayerDiamonCountHelder(DoubleToText(v));
    DiamondBalance& balance = Diamonds();
    // The number goes in first, so text drawn from the source shows the new balance.
    balance.value = v;
    P().SetStringFrom(kDiamondKey, balance);
}

int PlayerGlobalData::PlayerXpNumber() { return PrefsReader::Int(kXpKey, 0); }
void PlayerGlobalData::SetPlayerXpNumber(int v) { P().SetInt(kXpKey, v); }
// Callers add in 64 bits, so the sum itself cannot overflow before it is clamped: 2147483600 + 100
// becomes 2147483647, and 50 - 80 becomes 0.
int PlayerGlobalData::SaturatedCount(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
}
void PlayerGlobalData::AddPlayerCoinCount(std::int64_t delta) {
    SetPlayerCoinCount(SaturatedCount(static_cast<std::int64_t>(PlayerCoinCount()) + delta));
}
void PlayerGlobalData::AddPlayerDiamonCount(double delta) {
    // A NaN would pass straight through the clamp below and be stored as a damaged balance; an
    // infinity would push the balance to one of its limits.
    if (!std::isfinite(delta)) return;
    SetPlayerDiamonCount(std::clamp(PlayerDiamonCount() + delta, 0.0, kMaxDiamonds));
}
// Adds XP without raising the level, even past the level's need; AddXp is the one that levels up.
void PlayerGlobalData::AddPlayerXpNumber(std::int64_t delta) {
    SetPlayerXpNumber(SaturatedCount(static_cast<std::int64_t>(PlayerXpNumber()) + delta));
}
int PlayerGlobalData::PlayerCurrentLevel() { return PrefsReader::Int(kLevelKey, 1); }
void PlayerGlobalData::SetPlayerCurrentLevel(int v) { P().SetInt(kLevelKey, v); }
int PlayerGlobalData::playTimes() { return PrefsReader::Int(kPlayTimesKey, 0); }
void PlayerGlobalData::SetplayTimes(int v) { P().SetInt(kPlayTimesKey, v); }

std::string PlayerGlobalData::playerInstallAppTime() {
    std::string text = PrefsReader::Text(kInstallKey, "");
    std::int64_t ticks = 0;
    // An empty text just means no time was stored yet, so it is returned without a report.
    if (text.empty() || TryParseTicks(text, ticks)) return text;
    // Reported as absent, so the lobby stores a fresh install time over it.
    PrefsReader::Report(kInstallKey,
                        "holds \"" + text.substr(0, 40) + "\", not a time; treating it as unset");
    return "";
}
void PlayerGlobalData::SetplayerInstallAppTime(const std::string& v) { P().SetString(kInstallKey, v); }

int PlayerGlobalData::gameRateState() { return PrefsReader::Int(kRateStateKey, 0); }
void PlayerGlobalData::SetgameRateState(int v) { P().SetInt(kRateStateKey, v); }
int PlayerGlobalData::gameRateLastLevel() { return PrefsReader::Int(kRateLastLevelKey, 0); }
void PlayerGlobalData::SetgameRateLastLevel(int v) { P().SetInt(kRateLastLevelKey, v); }
int PlayerGlobalData::playerBuyRemoveAd() { return PrefsReader::Int(kRemoveAdKey, 0); }
void PlayerGlobalData::SetplayerBuyRemoveAd(int v) { P().SetInt(kRemoveAdKey, v); }
int PlayerGlobalData::playerPlayerCurrentlevelTimes() { return PrefsReader::Int(kRoundsOpenedKey, 0); }
void PlayerGlobalData::SetplayerPlayerCurrentlevelTimes(int v) { P().SetInt(kRoundsOpenedKey, v); }

std::string PlayerGlobalData::playerUseHeadPicIndex() {
    std::string text = PrefsReader::Text(kHeadPicKey, "0");
    int index = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), index);
    // -1 is accepted because SetHeadPicSprite takes it as the player's own photo; other values are
    // appended to the resource path as text.
    if (r.ec == std::errc() && r.ptr == text.data() + text.size() && index >= -1) return text;
    PrefsReader::Report(kHeadPicKey, "holds \"" + text.substr(0, 40) + "\", not a head picture; using \"0\"");
    return "0";
}
void PlayerGlobalData::SetplayerUseHeadPicIndex(const std::string& v) { P().SetString(kHeadPicKey, v); }

std::string PlayerGlobalData::PlayerLastGetSpecitBounsTime() {
    eng::Prefs& p = P();
    if (p.HasKey(kBonusTimeKey)) {
        std::string text = PrefsReader::Text(kBonusTimeKey, "");
        std::int64_t ticks = 0;
        if (TryParseTicks(text, ticks)) return text;
        PrefsReader::Report(kBonusTimeKey,
                            "holds \"" + text.substr(0, 40) + "\", not a time; restarting the wait");
    }
    // Stored as well as returned, so later reads find the same start. Returning it alone would
    // begin the wait anew on each call.
    std::string now = NowTicksText();
    p.SetString(kBonusTimeKey, now);
    return now;
}
void PlayerGlobalData::SetPlayerLastGetSpecitBounsTime(const std::string& v) {
    P().SetString(kBonusTimeKey, v);
}

int PlayerGlobalData::PlayerSetSoundEffect() { return PrefsReader::Int(PlayerSetSoundEffectKey, 1); }
void PlayerGlobalData::SetPlayerSetSoundEffect(int v) { P().SetInt(PlayerSetSoundEffectKey, v); }
int PlayerGlobalData::PlayerSetBackgroundMusic() { return PrefsReader::Int(PlayerSetBackgroundMusicKey, 1); }
void PlayerGlobalData::SetPlayerSetBackgroundMusic(int v) { P().SetInt(PlayerSetBackgroundMusicKey, v); }

// ---------------------------------------------------------------- run only

bool PlayerGlobalData::inGuideStates() { return S()._inGuideState; }
void PlayerGlobalData::SetinGuideStates(bool v) { S()._inGuideState = v; }
// Hands out a reference, so assigning to the result changes the current room and with it the entry
// that lastYaZhuLevel reads.
int& PlayerGlobalData::gameNowrRoomId() { return CurrentRoom::Id(); }

int PlayerGlobalData::lastYaZhuLevel() {
    auto& st = S();
    auto it = st.palyerYaZhuData.find(CurrentRoom::Id());
    // -1 means nothing was set for this room during the run; 0 can be a real stored level.
    return it == st.palyerYaZhuData.end() ? -1 : it->second;
}
void PlayerGlobalData::SetlastYaZhuLevel(int v) {
    auto& st = S();
    st.palyerYaZhuData[CurrentRoom::Id()] = v;
}
eng::SpritePtr& PlayerGlobalData::headPicSprite() { return S().headPicSprite; }

std::string PlayerGlobalData::appMarketUrl() { return eng::platform::BuildSetting("app_market_url"); }
std::string PlayerGlobalData::appQuitReconmentAppUrl() {
    return eng::platform::BuildSetting("quit_recommend_app_url");
}

// ---------------------------------------------------------------- experience

std::int64_t PlayerGlobalData::playerInstallTimeForNow() {
    std::string text = playerInstallAppTime();
    std::int64_t installed = 0;
    // Without a usable install time the elapsed time counts as 0 ticks.
    if (text.empty() || !TryParseTicks(text, installed)) return 0;
    return eng::Runtime::Current().NowTicks() - installed;
}

// Levels outside the listed ranges need 1500, so the result is above zero for any level. AddXp's
// loop relies on that to end, and GetLevelProgress to divide.
int PlayerGlobalData::LevelUpNeedSpinTimesFor(int level) {
    if (level == 1) return 200;
    if (level == 2) return 500;
    if (level >= 3 && level <= 7) return 1000;
    return 1500;
}
int PlayerGlobalData::levelUpNeedSpinTimes() { return LevelUpNeedSpinTimesFor(PlayerCurrentLevel()); }

float PlayerGlobalData::GetLevelProgress(int times) {
    // A negative count asks for the stored XP. The result is not capped: 250 XP at level 1 gives
    // 1.25.
    if (times < 0) times = PlayerXpNumber();
    return static_cast<float>(times) / static_cast<float>(levelUpNeedSpinTimes());
}

eng::Vec3 PlayerGlobalData::GetLevelUpReward(int level) {
    // The coins travel in y: level 2 pays 200, level 3 pays 250.
    return {0.f, static_cast<float>(50 * level + 100), 0.f};
}

// Spends XP level by level and returns how many levels were gained. At level 1 with 150 stored,
// 600 more makes 750: 200 buys level 2, 500 buys level 3, 50 stay, and the rewards are 200 + 250 =
// 450 coins.
int PlayerGlobalData::AddXp(int xp, bool payRewards) {
    if (xp <= 0) return 0;
    int level = PlayerCurrentLevel();
    std::int64_t have = static_cast<std::int64_t>(PlayerXpNumber()) + xp;
    if (have < 0) have = xp;  // a damaged negative store must not swallow the win
    int gained = 0;
    std::int64_t coins = 0;
    while (have >= LevelUpNeedSpinTimesFor(level)) {
        have -= LevelUpNeedSpinTimesFor(level);
        ++level;
        ++gained;
        // The level has already been raised here, so the reward is that of the level just reached.
        coins += static_cast<std::int64_t>(GetLevelUpReward(level).y);
    }
    SetPlayerCurrentLevel(level);
    SetPlayerXpNumber(SaturatedCount(have));
    // With payRewards off, level and XP are still stored and only the coins are held back.
    if (payRewards && coins > 0) AddPlayerCoinCount(coins);
    return gained;
}

std::int64_t PlayerGlobalData::TotalCanGetSpecilBounsTime() {
    auto& st = S();
    // Zero stands for not set yet; the first call fills in two hours, and a value set earlier is
    // kept.
    if (st.s_TotalCanGetSpecilBounsTime == 0) st.s_TotalCanGetSpecilBounsTime = 2 * kTicksPerHour;
    return st.s_TotalCanGetSpecilBounsTime;
}

// Clears only the totals of the round; the stored balances keep what was won.
void PlayerGlobalData::ResetOnGameStart() {
    auto& st = S();
    st.getCoinForNowBureau = 0;
    st.getXpForNowBureau = 0;
    st.getZhuanShiForNowBureau = 0;
}

// ---------------------------------------------------------------- level table

const eng::Json& PlayerGlobalData::gameLevelData() {
    auto& st = S();
    if (!st.levelDataLoaded) {
        // Set before the load, so a missing or broken table is tried and logged once, and an empty
        // object then serves the rest of the run.
        st.levelDataLoaded = true;
        std::optional<std::string> text = eng::Runtime::Current().resources().LoadText(levelCongfigPath);
        std::optional<eng::Json> j = text ? eng::ParseJson(*text) : std::nullopt;
        if (j && j->is_object()) {
            st.s_GameLevelData = std::make_shared<const eng::Json>(std::move(*j));
        } else {
            eng::Log(std::string("level table ") + levelCongfigPath +
                     (text ? " is not a JSON object" : " is missing") + "; no level has data");
            st.s_GameLevelData = std::make_shared<const eng::Json>(eng::Json::object());
        }
    }
    return *st.s_GameLevelData;
}

// Marks the table as loaded, so the resource file will not replace it; null or a non-object counts
// as an empty table. Row pointers and references taken from the previous table must not be used
// after this unless someone else still holds that table.
void PlayerGlobalData::UseGameLevelData(std::shared_ptr<const eng::Json> table) {
    auto& st = S();
    st.levelDataLoaded = true;
    st.s_GameLevelData = table && table->is_object() ? std::move(table)
                                                     : std::make_shared<const eng::Json>(eng::Json::object());
}

// The row lies inside the table and is not a copy, so it lives no longer than the table does. Null
// means no such level, or an entry that is not an object.
const eng::Json* PlayerGlobalData::GetLevelDataBylevel(int Level) {
    const eng::Json& table = gameLevelData();
    auto it = table.find(std::to_string(Level));
    return it != table.end() && it->is_object() ? &*it : nullptr;
}

int PlayerGlobalData::GetUnlockLevel(int level) {
    const eng::Json* row = GetLevelDataBylevel(level);
    // A missing row and a row without the field both give 0.
    return row ? eng::JsonInt(*row, "unlocklevel", 0) : 0;
}

int PlayerGlobalData::GetPayOutTypeByLevel(int level) {
    // -1 stands for the room the player is in.
    const eng::Json* row = GetLevelDataBylevel(level == -1 ? gameNowrRoomId() : level);
    return row ? eng::JsonInt(*row, "paytype", 0) : 0;
}

// ---------------------------------------------------------------- formats

std::string PlayerGlobalData::FormatNumber(double num) { return GetMonoyString(num, ',', 3); }

std::string PlayerGlobalData::GetMonoyString(double count, char splitChar, int splitCharCount) {
    const int n = splitCharCount;
    std::string s = PlainText(count);
    // A group size of zero or less would break the remainder below. The next test is written as a
    // negation so that NaN, like small and negative counts, comes back ungrouped.
    if (n <= 0) return s;
    // The threshold is a single-precision power of ten.
    if (!(count >= static_cast<double>(std::pow(10.0f, static_cast<float>(n))))) return s;
    const std::size_t len = s.size();
    // Size of the short leading group. 1234567 has 7 characters and 7 % 3 = 1, so "1" comes before
    // "234" and "567"; 123456 leaves 0, and no separator is put in front.
    const std::size_t r = len % static_cast<std::size_t>(n);
    std::string out;
    out.reserve(len + len / n + 1);
    out.append(s, 0, r);
    if (r != 0) out.push_back(splitChar);
    for (std::size_t i = 0; r + i < len; ++i) {
        if (i > 0 && i % static_cast<std::size_t>(n) == 0) out.push_back(splitChar);
        out.push_back(s[r + i]);
    }
    return out;
}

std::string PlayerGlobalData::GetMoneyFloatUnit(double data, int count) {
    // The integer part goes through single precision, and so does the 0.1 of the threshold: a value
    // that single precision rounds up to the next integer shows no fraction at all.
    const double i = static_cast<double>(std::floor(static_cast<float>(data)));
    // Returns only the fraction, point included: 12.5 with count 2 passes the 0.01 threshold,
    // becomes "12.50" and yields its last 3 characters, ".50". 12.001 stays below the threshold
    // and yields nothing.
    if (data - i < std::pow(static_cast<double>(0.1f), count)) return "";
    std::string s = FixedText(data, count);
    const std::size_t keep = static_cast<std::size_t>(count) + 1;
    return s.size() <= keep ? s : s.substr(s.size() - keep);
}

std::string PlayerGlobalData::GetBigNumberString(double number, const std::string& format) {
    // Up to and including 1000 the number is shown whole and the format is ignored. Above that,
    // 1500 with "f1" gives "1.5k" and 2500000 with "f2" gives "2.50M", while exactly 1000000 still
    // reads in thousands.
    if (number <= 1000) return PlainText(number);
    const int decimals = FixedDecimals(format);
    const float f = static_cast<float>(number);
    std::string k = FixedText(f / 1000.0f, decimals) + "k";
    if (number < 1000001) return k;
    return FixedText(f / 1000000.0f, decimals) + "M";
}

std::string PlayerGlobalData::GetShengYuTime(std::int64_t total, std::int64_t start) {
    // Time left is the total less what has passed since start: two hours, of which 45 minutes and
    // 30 seconds are gone, show as "01:14:30".
    std::int64_t remaining = total - (eng::Runtime::Current().NowTicks() - start);
    // Past the end there is nothing left to count down (a negative clock would print "0-1:0-5:...").
    if (remaining < 0) remaining = 0;
    std::int64_t hours = remaining / kTicksPerHour % 24;
    std::int64_t minutes = remaining / kTicksPerMinute % 60;
    std::int64_t seconds = remaining / kTicksPerSecond % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string PlayerGlobalData::NowTicksText() { return std::to_string(eng::Runtime::Current().NowTicks()); }

// The whole text has to be the number: spaces, a plus sign or trailing characters make it fail,
// and out is then left untouched.
bool PlayerGlobalData::TryParseTicks(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    std::int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

// Writes the shortest text that TryParseDouble reads back as the same double, whatever the locale.
std::string PlayerGlobalData::DoubleToText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool PlayerGlobalData::TryParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "inf" and "nan", so the finite test is what keeps them out of a
    // balance.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// ---------------------------------------------------------------- head picture

std::string PlayerGlobalData::privateDataFolder() {
    eng::Prefs& prefs = P();
    // Without a prefs file there is no folder to share, so the current directory is used; a bare
    // file name below ends the same way.
    if (!prefs.persistent()) return ".";
    std::string dir = std::filesystem::path(prefs.path()).parent_path().string();
    return dir.empty() ? "." : dir;
}

void PlayerGlobalData::SetHeadPicSprite(eng::Image* headIcon) {
    if (!headIcon) return;
    auto& st = S();
    // The run's picture wins over the stored index, so one already picked or loaded is reused
    // without loading again.
    if (st.headPicSprite) {
        headIcon->sprite = st.headPicSprite;
        return;
    }
    std::string index = playerUseHeadPicIndex();
    if (index == "-1") {
        std::string url = "file://" + privateDataFolder() + "/" + headPicTempImageName;
        // The photo arrives later; the image may be gone by then.
        eng::Ref<eng::Image> target(headIcon);
        WWWResouceMannager::instance()->LoadSprite(url, [target](eng::SpritePtr picture) {
            // A failed load changes nothing: the image keeps its sprite, and the next call tries
            // the photo again.
            if (!picture) return;
            // Kept even when the image is gone, so the next image to ask gets the photo at once.
            S().headPicSprite = picture;
            if (eng::Image* image = target.Get()) image->sprite = picture;
        });
        return;
    }
    eng::SpritePtr picture = eng::Runtime::Current().resources().LoadSprite(playerHeadPicPath + index);
    st.headPicSprite = picture;
    headIcon->sprite = picture;
}
