#include <cstdlib>

// Benchmarks run from the build tree, so they read the source tree's assets (as the tests do).
namespace {
const bool kAssetsSet = [] {
    setenv("DABBLY_ASSETS", DABBLY_SOURCE_ASSETS, 0);
    return true;
}();
}  // namespace
