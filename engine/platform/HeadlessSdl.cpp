// Part of the headless build only (see tools/headless_sdl.cmake): SDL's message boxes for its window back
// ends, which that build leaves out, land here and say there is none, as SDL does without a display.
extern "C" int DabblyNoMessageBox(const void*, int*) { return -1; }
