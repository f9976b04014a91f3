#include <gtest/gtest.h>

#include <cstdlib>

// Tests never touch a real display or sound device, and read the source tree's assets, whatever the
// environment they are started from.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("DABBLY_ASSETS", DABBLY_SOURCE_ASSETS, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
