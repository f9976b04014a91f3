#pragma once
#include "engine/Runtime.h"

// The room (level) being played, for one run. It lives here, below the profile, because the slot
// store and the sound below the profile need it too; `PlayerGlobalData::gameNowrRoomId()` is its
// public name and returns this same value.
struct CurrentRoom {
    static int& Id() { return eng::Runtime::Current().Statics<CurrentRoom>().id; }
    int id = 0;
};
