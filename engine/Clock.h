#pragma once
#include <cstdint>

namespace eng {
// Game time: advanced by the frame loop, in seconds.
struct GameClock {
    double time = 0;
    double deltaTime = 0;
    std::uint64_t frameCount = 0;
};

// The frame loop's pace in window mode.
struct FrameRate {
    int targetFps = 60;
};

// Local wall clock in ticks: 100 ns units since 1 January of year 1 (proleptic Gregorian), local time.
class WallClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    virtual ~WallClock() = default;
    virtual std::int64_t NowTicks() const;
};

// A clock the tests move by hand.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(std::int64_t ticks = kUnixEpochTicks + 1'800'000'000LL * kTicksPerSecond)
        : ticks_(ticks) {}
    std::int64_t NowTicks() const override { return ticks_; }
    void Set(std::int64_t t) { ticks_ = t; }
    void AdvanceSeconds(double s) { ticks_ += static_cast<std::int64_t>(s * kTicksPerSecond); }

private:
    std::int64_t ticks_;
};
}  // namespace eng
