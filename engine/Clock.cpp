/*
 * Converts the system clock to local-time ticks.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace eng {
std::int64_t WallClock::NowTicks() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::int64_t us = duration_cast<microseconds>(now.time_since_epoch()).count();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &secs);
    long offset = 0;
#else
    localtime_r(&secs, &local);
    long offset = local.tm_gmtoff;
#endif
    // A microsecond is ten ticks, and the offset is in seconds: one hour east of UTC adds 3600 *
    // 10,000,000 ticks.
    return kUnixEpochTicks + us * 10 + static_cast<std::int64_t>(offset) * kTicksPerSecond;
}
}  // namespace eng
