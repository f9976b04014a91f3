#pragma once
#include <memory>
#include <string>

#include "engine/Runtime.h"

namespace test {
// Boots a headless runtime (in-memory preferences, manual wall clock, fixed seed) made current for the
// test, and steps it in fixed frames of 1/30 s.
class Harness {
public:
    struct Options {
        std::string prefsPath = ":memory:";
        std::uint64_t seed = 7;
        std::string assetsRoot;  // empty: the game's assets
        bool startGame = false;  // build the start scene and run the start-up sequence
    };
    Harness() : Harness(Options{}) {}
    explicit Harness(Options o);
    ~Harness();

    eng::Runtime& rt() { return *rt_; }
    eng::ManualWallClock& wall() { return *rt_->manualWallClock(); }
    // Steps whole frames until at least `seconds` of game time have passed (one frame for 0).
    void Step(double seconds = 0);
    void Frames(int n);
    // Finds a node by path from the scene roots ("Canvas/UIRoot/...").
    eng::Node* Find(const std::string& path) const;
    // Presses and releases the pointer over the centre of the node at path. False if not found.
    bool Tap(const std::string& path);
    void TapScreen(eng::Vec2 screen);
    void PressBack();
    bool Logged(const std::string& fragment) const;
    // Renders the scene headlessly to a PNG; false if it could not.
    bool Screenshot(const std::string& file);
    static constexpr double kFrame = 1.0 / 30.0;

private:
    std::unique_ptr<eng::Runtime> rt_;
    std::unique_ptr<eng::Runtime::Scope> scope_;
};
}  // namespace test
