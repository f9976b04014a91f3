#pragma once
#include <string>

#include "engine/Math.h"

namespace eng {
class Node;
class Runtime;
}  // namespace eng

// Plays a running game the way a player does: steps frames, taps what is shown by its path, presses
// the back key, reads texts and takes pictures. The script runner and the bot drive the game with it.
class GameDriver {
public:
    static constexpr double kFrame = 1.0 / 30.0;
    explicit GameDriver(eng::Runtime& rt) : rt_(rt) {}

    // Whole frames until at least `seconds` of game time have passed (one frame for 0).
    void Step(double seconds);
    // A node by path from the scene roots ("Canvas/UIRoot/DaTing/..."), or under "Canvas/UIRoot/".
    eng::Node* Find(const std::string& path) const;
    // Presses and releases the pointer over the middle of the node. Fails (with the reason) when the
    // node is missing, hidden, or covered by something else at that point.
    bool Tap(const std::string& path, std::string* why = nullptr);
    void Back();
    // The node's text, or the first text under it; empty when it has none.
    static std::string TextOf(const eng::Node* n);
    // Steps until the path is shown (and, when text is given, shows it), at most timeout seconds.
    bool WaitFor(const std::string& path, double timeout, const std::string& text = {});
    bool Shot(const std::string& file);
    eng::Runtime& rt() { return rt_; }

private:
    eng::Vec2 ScreenPointOf(const eng::Node* n) const;
    eng::Runtime& rt_;
};
