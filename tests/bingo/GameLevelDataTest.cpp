/*
 * Walks the lobby rooms in number order, reading each one both as a RoomData and as its JSON row.
 * Each room is checked by itself, then against the room before it, so the growth checks start at
 * room 2 and follow room number. Picture lookups go through the harness's resources, and the first
 * room's bets are compared with a starting balance after the loop.
 */
#include <gtest/gtest.h>

#include "bingo/PlayerDataMannager.h"
#include "engine/Resources.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

// The shipped level table: every lobby room playable, and growing as it unlocks.
TEST(GameLevelData, EveryLobbyRoomIsPlayableAndGrowsWithItsUnlockLevel) {
    test::Harness h;
    eng::Resources& res = h.rt().resources();
    const PlayerDataMannager::RoomData* previous = nullptr;
    for (int room = 1; room <= PlayerGlobalData::allPassLength; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        const PlayerDataMannager::RoomData* r = PlayerDataMannager::GetRoomData(room);
        // An ASSERT ends the test here, because r is dereferenced below.
        ASSERT_NE(r, nullptr);
        const eng::Json* row = PlayerGlobalData::GetLevelDataBylevel(room);
        ASSERT_NE(row, nullptr);
        for (const char* member : {"unlocklevel", "paytype", "jackpot", "boundspool", "title", "yazhulevel",
                                   "spritetype", "spritecomplishreward"})
            EXPECT_TRUE(row->contains(member)) << member;

        // Also guards the front() and back() calls below, which need a non-empty list.
        ASSERT_GE(r->yazhulevel.size(), 2u);
        EXPECT_LE(r->yazhulevel.size(), PlayerDataMannager::xiaochuSpriteCountForPerBureau.size());
        EXPECT_TRUE(std::is_sorted(r->yazhulevel.begin(), r->yazhulevel.end()));
        // Together with the sort check this makes the bets strictly increasing: 5, 10, 10 is
        // sorted but fails here.
        EXPECT_EQ(std::adjacent_find(r->yazhulevel.begin(), r->yazhulevel.end()), r->yazhulevel.end());
        EXPECT_GE(r->spritetype, 0);
        EXPECT_LT(r->spritetype, static_cast<int>(PlayerDataMannager::xiaochuBingoMapCountList.size()));
        EXPECT_GT(r->spritecomplishreward, 0);
        if (previous) {
            // The lowest bet and spritetype may repeat from one room to the next; the top bet,
            // jackpot, boundspool and spritecomplishreward must rise.
            EXPECT_GE(r->yazhulevel.front(), previous->yazhulevel.front());
            EXPECT_GT(r->yazhulevel.back(), previous->yazhulevel.back());
            EXPECT_GT(r->jackpot, previous->jackpot);
            EXPECT_GT(r->boundspool, previous->boundspool);
            EXPECT_GE(r->spritetype, previous->spritetype);
            EXPECT_GT(r->spritecomplishreward, previous->spritecomplishreward);
        }
        previous = r;

        // Its pictures are packaged.
        EXPECT_TRUE(res.FindFile(r->title, {".png"})) << r->title;
        EXPECT_TRUE(res.FindFile(PlayerDataMannager::bgOfGame + std::to_string(room), {".png"}));
        EXPECT_TRUE(res.FindFile(PlayerDataMannager::bgOfPluzz + std::to_string(room), {".png"}));
    }
    // A new player (30 diamonds) can play the first room with every card count at its lowest bet, and
    // the first room's top bet with one card.
    const auto* first = PlayerDataMannager::GetRoomData(1);
    // Four cards within 30 cap the lowest bet at 7: 4 * 7 = 28 fits, 4 * 8 = 32 does not.
    EXPECT_LE(first->yazhulevel.front() * 4, 30);
    EXPECT_LE(first->yazhulevel.back(), 30);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(res.FindFile(PlayerGlobalData::playerHeadPicPath + std::to_string(i), {".png"})) << i;
}
