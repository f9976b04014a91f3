#pragma once

// What lies on a card cell, and what the power-up inventory counts.
enum class ItemType : int {
    None = 0,
    Coin = 1,
    Xp = 2,
    Box = 3,
    Diamond = 4,
    BingoEffect = 5,
    Bingo = 6,
    AddTime = 7,
    ZhuanShi = 8,
    AutoSelect1 = 9,
    AutoSelect2 = 10,
    AutoSelect3 = 11,
    AutoSelect4 = 12,
    MapSprite = 13,
    AddBall_1 = 14,
};

// A cell is daubed once and stays daubed.
enum class ItemState : int {
    UnSelected = 0,
    Selected = 1,
};

// State of the running round.
enum class GameState : int {
    Stop = 0,      // paused (bonus-pool tip, menu)
    PlayIng = 1,   // balls are called and daubs accepted
    Init = 2,      // cards are being set up
    GameOver = 3,  // time is up or the card is full
};
