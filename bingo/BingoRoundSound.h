#pragma once
#include <string>

#include "bingo/BingoRoundLinks.h"

// The round's sounds, by their names in the bingo sound table: one-shots, the looping time warnings
// and the spoken ball numbers.
struct RoundSound {
    static void Play(const std::string& name) { BingoRoundLinks::PlaySound(name); }
    static void Loop(const std::string& name, bool isStop) { BingoRoundLinks::PlaySound((isStop ? "stop:" : "loop:") + name); }
    static void PlayNumber(int number) { BingoRoundLinks::PlaySound("number:" + std::to_string(number)); }
};
