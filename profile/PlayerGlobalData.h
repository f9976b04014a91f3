#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/JsonFwd.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"

namespace eng {
class Image;
}

// The player's profile: money, experience and level, settings, install time, rating and remove-ads state,
// the head picture, and what only lives for this run (the round's winnings, the level being played).
// A static store: every persisted property reads and writes the preference store on each access, so no
// screen ever holds a stale copy and there is nothing to save.
// Times are tick counts (100 ns since 1 January of year 1, local clock); durations are ticks too.
class PlayerGlobalData {
public:
    // ---- persisted ----
    static int PlayerCoinCount();
    static void SetPlayerCoinCount(int v);
    // Diamonds are a double kept as text ("." decimal mark, shortest round-trip form).
    static std::string PlayerDiamonCountHelder();
    static void SetPlayerDiamonCountHelder(const std::string& v);
    static double PlayerDiamonCount();
    static void SetPlayerDiamonCount(double v);
    static int PlayerXpNumber();
    static void SetPlayerXpNumber(int v);
    // Gains and spends of coins, diamonds and experience saturate at the store's range (0 up to the
    // largest int; diamonds up to 1e15) instead of wrapping around.
    static void AddPlayerCoinCount(std::int64_t delta);
    static void AddPlayerDiamonCount(double delta);
    static void AddPlayerXpNumber(std::int64_t delta);
    static int SaturatedCount(std::int64_t v);
    static int PlayerCurrentLevel();
    static void SetPlayerCurrentLevel(int v);
    static int playTimes();
    static void SetplayTimes(int v);
    // Empty until the lobby stores the install time.
    static std::string playerInstallAppTime();
    static void SetplayerInstallAppTime(const std::string& v);
    static int gameRateState();
    static void SetgameRateState(int v);
    static int gameRateLastLevel();
    static void SetgameRateLastLevel(int v);
    static int playerBuyRemoveAd();
    static void SetplayerBuyRemoveAd(int v);
    static int playerPlayerCurrentlevelTimes();
    static void SetplayerPlayerCurrentlevelTimes(int v);
    // "0", "1", ... built-in pictures; "-1" the player's own photo.
    static std::string playerUseHeadPicIndex();
    static void SetplayerUseHeadPicIndex(const std::string& v);
    // Reading it with nothing stored stores now, so a fresh install starts a full wait.
    static std::string PlayerLastGetSpecitBounsTime();
    static void SetPlayerLastGetSpecitBounsTime(const std::string& v);

    // Setting keys (integers, 1 = on, default 1). Other code uses these constants, never the literals.
    static constexpr const char* PlayerSetSoundEffectKey = "PlayerSetSoundEffect";
    static constexpr const char* PlayerSetBackgroundMusicKey = "PlayerSetBackgroundMusic";
    static int PlayerSetSoundEffect();
    static void SetPlayerSetSoundEffect(int v);
    static int PlayerSetBackgroundMusic();
    static void SetPlayerSetBackgroundMusic(int v);

    // ---- run only ----
    struct Statics {
        int getCoinForNowBureau = 0;
        int getXpForNowBureau = 0;
        int getZhuanShiForNowBureau = 0;
        bool _inGuideState = false;
        std::unordered_map<int, int> palyerYaZhuData;
        bool levelDataLoaded = false;
        std::shared_ptr<const eng::Json> s_GameLevelData;
        std::int64_t s_TotalCanGetSpecilBounsTime = 0;
        eng::SpritePtr headPicSprite;
    };
    // The round's counters, inline: every daub books into them.
    static Statics& runOnly() { return eng::Runtime::Current().Statics<Statics>(); }
    static int& getCoinForNowBureau() { return runOnly().getCoinForNowBureau; }
    static int& getXpForNowBureau() { return runOnly().getXpForNowBureau; }
    static int& getZhuanShiForNowBureau() { return runOnly().getZhuanShiForNowBureau; }
    static bool inGuideStates();
    static void SetinGuideStates(bool v);
    static int& gameNowrRoomId();
    // Last bet step chosen in the level being played; -1 when none yet.
    static int lastYaZhuLevel();
    static void SetlastYaZhuLevel(int v);
    static eng::SpritePtr& headPicSprite();

    // ---- constants ----
    static constexpr int lockPassLevel[16] = {0,  3,  6,  10, 15,  20,  25,  35,
                                              48, 58, 78, 98, 108, 128, 148, 158};
    static constexpr int allPassLength = 16;
    static constexpr int bigLevelHaveSmallLevelCount = 10;
    static constexpr float openUIUseTime = 1.0f;
    static constexpr float openSecodeUiUseTime = 0.3f;
    static constexpr const char* levelCongfigPath = "GameData/GameLevelData";
    static constexpr const char* playerHeadPicPath = "Sprite/BingoXiaoChu/HeadPic/";
    static constexpr const char* headPicTempImageName = "headPic.png";
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;
    // Store pages opened by the rate and quit prompts.
    static std::string appMarketUrl();
    static std::string appQuitReconmentAppUrl();

    // ---- derived values ----
    // Duration since install; zero while no install time is stored.
    static std::int64_t playerInstallTimeForNow();
    // Experience needed to finish the current level.
    static int levelUpNeedSpinTimes();
    static int LevelUpNeedSpinTimesFor(int level);
    // times (or the stored experience when negative) over the level's threshold.
    static float GetLevelProgress(int times = -1);
    // (kind, amount, second amount); kind 0 is coins only.
    static eng::Vec3 GetLevelUpReward(int level);
    // Adds experience with the carry-over rule (each level its own threshold, reaching it exactly levels
    // up) and returns the levels gained. With payRewards each level gained books its reward coins.
    static int AddXp(int xp, bool payRewards = true);
    static std::int64_t TotalCanGetSpecilBounsTime();
    static void ResetOnGameStart();

    // ---- level table ----
    // The whole table (an empty object when it is missing or unreadable), loaded once per run.
    static const eng::Json& gameLevelData();
    // Lets a caller hand in an already parsed table (simulator workers without a resource index).
    static void UseGameLevelData(std::shared_ptr<const eng::Json> table);
    // The row of a level, or nothing.
    static const eng::Json* GetLevelDataBylevel(int Level);
    static int GetUnlockLevel(int level);
    // -1: the level being played.
    static int GetPayOutTypeByLevel(int level = -1);

    // ---- formats ----
    static std::string FormatNumber(double num);
    static std::string GetMonoyString(double count, char splitChar = ',', int splitCharCount = 3);
    static std::string GetMoneyFloatUnit(double data, int count = 1);
    static std::string GetBigNumberString(double number, const std::string& format = "f2");
    // "hh:mm:ss" of total - (now - start).
    static std::string GetShengYuTime(std::int64_t total, std::int64_t start);

    // Ticks text helpers: now as text, and a stored text back to ticks (nothing for garbage).
    static std::string NowTicksText();
    static bool TryParseTicks(const std::string& text, std::int64_t& out);
    // The shortest text that reads back as exactly v, with "." as the decimal mark.
    static std::string DoubleToText(double v);
    static bool TryParseDouble(const std::string& text, double& out);

    // ---- head picture ----
    // Shows the chosen head picture in headIcon: the cached one, the player's photo (loaded in the
    // background; a missing photo leaves the image as it was) or built-in picture N.
    static void SetHeadPicSprite(eng::Image* headIcon);
    // The app's private data folder: where the saved game lives (the prefs file's folder), "." for a
    // store kept in memory. The player's photo is headPicTempImageName in it.
    static std::string privateDataFolder();
};
