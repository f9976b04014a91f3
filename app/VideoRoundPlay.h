#pragma once

namespace eng {
class Runtime;
}
class VdioBingoGameUICtrl;

// Plays a video-bingo round through its real screen: opens it with a card count the way the bet screen
// leaves the data store, waits out the countdown (closing the first round's rules box and the bonus-pool
// tip as a player would) and daubs what is called. Used by the screenshot command, the frame benchmark,
// the simulator's screen mode and the tests.
struct VideoRoundPlay {
    static constexpr double kFrame = 1.0 / 30.0;

    // Sets the round up for `cards` cards (1..4) at `bet` per card (0: the room's lowest) and opens the
    // round screen. The stake is not taken here: the caller decides who pays.
    static void Open(int cards, int bet = 0);
    // Steps frames until the first ball is called; false if it never is (within 30 s of game time).
    static bool StepUntilPlaying(eng::Runtime& rt);
    // Closes what a player would close to go on: the rules box and the bonus-pool tip. True if it did.
    static bool DismissPopups(eng::Runtime& rt);
    // Plays `seconds` of game time; with daub, taps every called number still open on the cards, at most
    // one tap every `secondsPerDaub`. Returns the taps made.
    static int PlayFor(eng::Runtime& rt, double seconds, bool daub = true, double secondsPerDaub = 0.5);
    // Taps the called numbers still open on every card, through the cards' tap handler; the taps made.
    static int DaubCalledNumbers(VdioBingoGameUICtrl& round, int maxTaps = 1000);
    // Steps until the last planned ball has been called and announced (or the round ended).
    static bool StepUntilBallsOut(eng::Runtime& rt, double limitSeconds = 400);
};
