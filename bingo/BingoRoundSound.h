#pragma once
#include <string>

#include "bingo/BingoRoundLinks.h"
#include "core/SoundManager.h"

// The round's sounds, by their names in the bingo sound table: one-shots (through the same link the cells
// use), the looping time warnings and the spoken ball numbers.
struct RoundSound {
    static void Play(const std::string& name) { BingoRoundLinks::PlaySound(name); }
    static void Loop(const std::string& name, bool isStop) {
        // Stopping never makes a sound manager just to tell it nothing is playing.
        SoundManager* sound = isStop ? SoundManager::existing() : SoundManager::instance();
        if (sound) sound->PlayLoopEffectSound(name, isStop);
    }
    static void PlayNumber(int number) { SoundManager::instance()->PlayNumber(number); }
};
