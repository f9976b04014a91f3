#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bingo/BingoTypes.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/Runtime.h"

// The bingo modes' data store: the power-up inventory, per-room jackpot, bonus pool and map progress, the
// video-bingo target-count bag and the settings (all persisted, written through at once), the state and
// counters of the round being played, and the tuning constants. Static store, never instantiated.
// The tables it reads often are parsed once and then held in memory for the run.
class PlayerDataMannager {
public:
    // A room's entry of the level table, read once.
    struct RoomData {
        std::string title;
        std::vector<int> yazhulevel;
        int spritetype = 0;
        int spritecomplishreward = 0;
        int jackpot = 0;
        int boundspool = 0;
    };

    // The two tables saved as the text of their entries (see eng::Prefs::SetStringFrom).
    struct JackpotTable;
    struct TargetBags;

    struct Statics {
        // round state
        GameState gameState = GameState::Init;
        int CardCount = 0;
        int TatalBetNumber = 0;
        int PerBitCardCount = 0;
        bool UserIsGetBigJiangDiao = false;
        int getAllBingoCount = 0;
        int getBoxForNowBureau = 0;
        int palyerNowBureauGetXiaochuMapCount = 0;
        std::optional<int> bonusPoolPaidForNowBureau;
        eng::Vec3 localToWroldRate{1, 1, 1};
        std::vector<int> canUseNumbers;
        std::vector<int> rangeScratch;  // reused by CreateNumbersForRange
        std::vector<int> noBets;        // what yaZhuLevel answers for a room without data
        // in-memory tables
        bool toolsLoaded = false;
        std::map<std::string, int, std::less<>> allToolsData;
        // Rooms read from the profile's level table (roomsFrom), each once.
        const eng::Json* roomsFrom = nullptr;
        std::unordered_map<int, std::shared_ptr<const RoomData>> rooms;  // null: room absent
        bool bigJiangLoaded = false;
        // The jackpot table, {room id: {member: value}}: the saved entry's text is made from it.
        std::shared_ptr<JackpotTable> bigJiang;
        int bigJiangRoomId = 0;
        eng::Json* bigJiangRoom = nullptr;  // the room object asked for last, inside the table
        // That room's members, read into fields when the room is asked for and changed together with the
        // table: every daub and every HUD refresh reads them. Empty: absent or damaged in the table, read
        // as the room's starting value. The members' places in the room object are kept too (null while
        // absent), so a write needs no search.
        struct JackpotFields {
            std::optional<int> jackpot, boundspool, diamoncount;
            std::string firstgetdiamontime;  // "" when absent or not a text
            std::optional<std::int64_t> firstgetdiamonticks;  // that text read as a time, when it is one
            eng::Json *jackpotAt = nullptr, *boundspoolAt = nullptr, *diamoncountAt = nullptr,
                      *firstgetdiamontimeAt = nullptr;
        };
        JackpotFields bigJiangFields;
        bool bagLoaded = false;
        // card count -> entries not drawn yet; the saved entry's text is made from it.
        std::shared_ptr<TargetBags> bingoCountBags;
    };
    // Inline, as are the round state's accessors: every daub and every rule of a round asks for them.
    [[gnu::always_inline]] static Statics& S() { return eng::Runtime::Current().Statics<Statics>(); }

    // ---- round state ----
    static GameState& gameState() { return S().gameState; }
    static int& CardCount() { return S().CardCount; }
    static int& TatalBetNumber() { return S().TatalBetNumber; }
    static int& PerBitCardCount() { return S().PerBitCardCount; }
    static bool& UserIsGetBigJiangDiao() { return S().UserIsGetBigJiangDiao; }
    static int& getAllBingoCount() { return S().getAllBingoCount; }
    static int& getBoxForNowBureau() { return S().getBoxForNowBureau; }
    static int& palyerNowBureauGetXiaochuMapCount() { return S().palyerNowBureauGetXiaochuMapCount; }
    // What the bonus pool paid into this round (its fifth diamond was daubed); empty when it did not.
    static std::optional<int>& bonusPoolPaidForNowBureau() { return S().bonusPoolPaidForNowBureau; }
    static eng::Vec3& localToWroldRate() { return S().localToWroldRate; }
    static std::vector<int>& canUseNumbers() { return S().canUseNumbers; }
    static void ResetOnGameStart();

    // ---- constants ----
    static constexpr float gameStartFlyObjUseTime = 1.0f;
    static constexpr float colseUIUseTime = 1.0f;
    static constexpr float openUIUseTime = 1.0f;
    static constexpr float UICloseAlpha = 0.5f;
    static constexpr eng::Color ToolsOnGirdColor{0.7f, 0.7f, 0.7f, 0.4f};
    static constexpr int costBuyTime10 = 1000;
    static constexpr int costBuyTime20 = 2000;
    static constexpr std::array<int, 4> CardToCanUseTime{60, 70, 80, 90};
    static constexpr int VdioBingoCanuseTime = 45;
    static constexpr std::array<int, 5> xiaochuSpriteCountForPerBureau{0, 1, 2, 3, 4};
    static constexpr std::array<int, 5> xiaochuBingoMapCountList{6, 12, 24, 48, 64};
    static constexpr std::array<std::array<int, 4>, 4> bingoCountProblliatyCountList{
        {{9, 1, 0, 0}, {6, 2, 1, 1}, {3, 3, 2, 2}, {2, 4, 2, 2}}};
    static constexpr std::array<ItemType, 9> needCalulatToolsTypes{
        ItemType::Coin,        ItemType::Xp,          ItemType::Bingo,
        ItemType::Box,         ItemType::AddBall_1,   ItemType::ZhuanShi,
        ItemType::AutoSelect1, ItemType::AutoSelect2, ItemType::AutoSelect3};
    static constexpr const char* bgOfGame = "Sprite/BingoXiaoChu/GameBg/";
    static constexpr const char* bgOfPluzz = "Sprite/BingoXiaoChu/PluzzBG/";

    // ---- power-up inventory ----
    static const char* ToolsTypeToKey(ItemType type);
    static ItemType ToolsKeyToType(std::string_view key);
    // -1 for types without an inventory key, 0 for a key the table lacks.
    static int GetToolsCount(ItemType type);
    // Never below 0; types without a key are never changed.
    static void ChangeToolsCount(ItemType type, int delta, bool isSave);
    static void SaveToolsData();
    static int GetAllToolsCount();
    static std::string PlayerGameToolsData();
    static void SetPlayerGameToolsData(const std::string& v);
    static std::map<std::string, int, std::less<>>& allToolsData();

    // ---- settings and counters ----
    static int systemyCallNumberSpeedLevel();
    static void SetsystemyCallNumberSpeedLevel(int v);
    static int vdioBingoIsAutoSelectNumber();
    static void SetvdioBingoIsAutoSelectNumber(int v);
    static int playerLastCardCount();
    static void SetplayerLastCardCount(int v);
    static int playerEarnZhuanshiCountForGame();
    static void SetplayerEarnZhuanshiCountForGame(int v);
    static int playerLostZhuanshiCountForGame();
    static void SetplayerLostZhuanshiCountForGame(int v);
    static int playerEarnZhuanshiLastSpin();
    static void SetplayerEarnZhuanshiLastSpin(int v);
    // Seconds between balls.
    static float callNumberSpeedToTime();

    // ---- room data (the room being played) ----
    // The room's raw level-table entry, or nothing. The table is the profile's (PlayerGlobalData::gameLevelData,
    // parsed once per run and shared by both stores).
    static const eng::Json* GetGameDataByGameLevel(int level);
    // The room's entry read into fields, or nothing.
    static const RoomData* GetRoomData(int level);
    static std::string titlePath();
    static const std::vector<int>& yaZhuLevel();
    static int GetYaZhulevelIndex(int count);
    static int xiaochuBingoMapNowLevel();
    static int xiaochuComplishSpriteReward();
    static int DaJiangNumber();
    static void SetDaJiangNumber(int v);
    static int bigJiangAddPerSecode();
    static int playerGameDiamonCount();
    static void SetplayerGameDiamonCount(int v);
    static int PlayerGameCoinForDiamon();
    static void SetPlayerGameCoinForDiamon(int v);
    static int PlayerStartGameCoinForDiamon();
    // The stored text itself, valid until the room's entry next changes.
    static const std::string& PlayerGetFirstGetGameDiamonTime();
    // That text read as a time (PlayerGlobalData::TryParseTicks), read once per change; nothing while it
    // is empty or no time.
    static std::optional<std::int64_t> PlayerFirstGetGameDiamonTicks();
    static void SetPlayerGetFirstGetGameDiamonTime(const std::string& v);
    // The room's jackpot object; a room seen for the first time gets its defaults and the table is saved.
    // Read only: the setters above change it, so that the room's fields and the saved text follow.
    static const eng::Json& GetBigJingData(int level);
    static eng::Json GetBigJiangDefleudData(int level);
    static int playerNowGetMapAllCount();
    static void SetplayerNowGetMapAllCount(int v);
    static bool playerCollectFinishSpriteByRoomID();
    static void SetplayerCollectFinishSpriteByRoomID(bool v);
    // Per-room maps {room id: int} under key (kept by RoomMaps); level -1 is the room being played.
    static int GetPlayerSaveData(const std::string& key, int level = -1);
    static void SavePlayerData(const std::string& key, int value, int level = -1);

    // ---- target-count bag (video bingo) ----
    static int NowPlayerNeedGetBingoCount(int cardCount);
    static void CreateBingoCountList(std::vector<int>& list, int cardCount);

    // ---- number source ----
    // count distinct numbers of [min, max) in random order (fewer when the range is smaller).
    static std::vector<int> CreateNumbersForRange(int min, int max, int count, bool isfrehCanuseNuber);
    // Same, into out (cleared first), for callers that reuse a buffer.
    static void CreateNumbersForRange(int min, int max, int count, bool isfrehCanuseNuber,
                                      std::vector<int>& out);
};
