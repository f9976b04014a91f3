/*
 * Builds and logs one line per failed call, with the exception's message if there is one.
 */
#include "engine/GuardedCall.h"

#include <string>

#include "engine/Log.h"

namespace eng {
void LogCallFailure(const char* what, const std::exception* e) {
    std::string line = std::string(what) + " failed";
    if (e) line += std::string(": ") + e->what();
    Log(line);
}
}  // namespace eng
