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
    // frame: the game time of one frame (the engine caps a frame at 0.1 s).
    explicit GameDriver(eng::Runtime& rt, double frame = kFrame) : rt_(rt), frame_(frame) {}

    // Whole frames until at least `seconds` of game time have passed (one frame for 0).
    void Step(double seconds);
    // A node by path from the scene roots ("Canvas/UIRoot/DaTing/..."), or under "Canvas/UIRoot/".
    eng::Node* Find(const std::string& path) const;
    // Presses and releases the pointer over the middle of the node. Fails (with the reason) when the
    // node is missing, hidden, or covered by something else at that point.
    bool Tap(const std::string& path, std::string* why = nullptr);
    bool TapNode(eng::Node* n, std::string* why = nullptr);
    // A tap at a world position, if what takes the pointer there lies under `under` (null: anything).
    bool TapAt(eng::Vec3 world, const eng::Node* under = nullptr);
    // The node at path is there and shown.
    bool Shown(const std::string& path) const;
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
    double frame_;
};
