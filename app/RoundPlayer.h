#pragma once
#include <string>

class GameDriver;

// Plays the round that the bet screen has just started, by tapping it as a player does, until its summary
// is shown. False, with the reason, when no round opened or it never ended.
// With fastestCalls it first sets the fastest call speed in the round's settings panel, as a hurried
// player would.
bool PlayRound(GameDriver& driver, std::string* why, bool fastestCalls = false);
