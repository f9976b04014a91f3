/*
 * Declares the screens the program can open as shared constants, plus two ways to reach them by
 * name. Callers pass the address of a constant to UIManager, which takes its table key and prefab
 * name from it.
 */
#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameAsset.h"

// The registry of screens. Immutable: built once, before first use.
struct UIType {
    // These are declarations only: each needs a definition in the source file, and a row in All to
    // be found by name.
    static const GameAsset Dating2UI;
    static const GameAsset EarnChipsPopup;
    static const GameAsset PlayerHeadPicUI;
    static const GameAsset moreGameUI;
    static const GameAsset RaltoYaZhu;
    static const GameAsset RaltoMainGame;
    static const GameAsset RaltoSumary;
    static const GameAsset RaltoShop;
    static const GameAsset VdioBingoMainGame;
    static const GameAsset VdioBingoSetUI;
    static const GameAsset RaltoSetUI;
    static const GameAsset QuitUI;
    static const GameAsset GameRateUI;
    static const GameAsset GameRateUI2;
    static const GameAsset BuyCoinAndDiamon;
    static const GameAsset RaltoPayerUpLevel;
    static const GameAsset LoadingUI;
    static const GameAsset ShowRewardCoinUI;
    static const GameAsset MessageBoxUI;
    static const GameAsset MapRewardUI;
    static const GameAsset DoubleGameUI;
    static const GameAsset BounsGame;
    static const GameAsset PayTableUI;
    static const GameAsset PriateSlotMian;
    static const GameAsset Priate2SlotMian;
    static const GameAsset AskBuySpinTimesUI;
    static const GameAsset Priate3SlotMian;
    static const GameAsset Priate4SlotMian;
    static const GameAsset FiveLampTipUI;
    // Every registry entry with its field name (the screenshot command and the template sweep use it).
    static const std::vector<std::pair<std::string_view, const GameAsset*>>& All();
    // Null for an unknown name, which UIManager's open and close calls ignore. The pointer refers
    // to the registry's own constant, so the caller must not delete it.
    static const GameAsset* ByName(std::string_view fieldName);
};
