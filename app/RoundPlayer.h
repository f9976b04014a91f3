#pragma once
#include <string>

class GameDriver;

// Plays the round that the bet screen has just started, by tapping it as a player does, until its summary
// is shown. False, with the reason, when no round opened or it never ended.
bool PlayRound(GameDriver& driver, std::string* why);
