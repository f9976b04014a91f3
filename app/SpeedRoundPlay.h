#pragma once

namespace eng {
class Runtime;
}
class BingoGameUiCtrl;

// Plays a speed-bingo round through its real screen: opens it with a card count (the way the bet screen
// leaves the data store), waits out the countdown, and daubs the called balls on every card by tapping
// their cells, a little slower than a keen player. Used by the screenshot command, the frame benchmark
// and the tests.
struct SpeedRoundPlay {
    // Sets the round up for `cards` cards (1..4) at the lowest bet of room 1 and opens the round screen.
    static void Open(int cards);
    // Steps frames until the first ball is called; false if it never is (within 30 s of game time).
    static bool StepUntilPlaying(eng::Runtime& rt);
    // Plays `seconds` of game time, daubing the current ball wherever it lies; returns the daubs made.
    static int PlayFor(eng::Runtime& rt, double seconds, double secondsPerDaub = 0.6);
    // Daubs the current ball on every card that holds it, through the cards' tap handler; the daubs made.
    static int DaubCurrentBall(BingoGameUiCtrl& round);
};
