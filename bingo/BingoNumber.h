#pragma once

// One number of a card's number-level model, and whether it counts as called.
class BingoNumber {
public:
    BingoNumber() = default;
    BingoNumber(int n, bool selected) : number(n), isSelect(selected) {}
    int number = 0;
    bool isSelect = false;
};
