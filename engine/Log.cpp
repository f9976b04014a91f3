#include "engine/Log.h"

#include <cstdio>

#include "engine/Runtime.h"

namespace eng {
void Log(std::string_view line) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt || rt->echoLog) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (rt) {
        // Bounded: a runaway logger must not eat the memory of a long run.
        if (rt->logLines.size() >= 20000) rt->logLines.erase(rt->logLines.begin(), rt->logLines.begin() + 10000);
        rt->logLines.emplace_back(line);
    }
}
}  // namespace eng
