# How the headless build links SDL (see CMakeLists.txt): SDL's and SDL_ttf's static libraries, the back
# ends' entry points pointed at SDL's dummy drivers, and only the libraries what is left needs. Checked by
# linking a small program first; without the static libraries, or when SDL's internals are named otherwise,
# DABBLY_HEADLESS_SDL_OK is off and the launcher starts the full program for everything. Not made under
# the sanitizers either: the static SDL opens D-Bus itself for its event loop and closes it again at exit,
# and the leak checker then reports D-Bus's own never-freed blocks from a library no longer there.
set(DABBLY_HEADLESS_SDL_OK OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ANDROID AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT DABBLY_SANITIZE)
  find_library(DABBLY_SDL2_STATIC NAMES libSDL2.a)
  find_library(DABBLY_SDL2_TTF_STATIC NAMES libSDL2_ttf.a)
  pkg_check_modules(DABBLY_HEADLESS_DEPS IMPORTED_TARGET freetype2 harfbuzz samplerate)
  if(DABBLY_SDL2_STATIC AND DABBLY_SDL2_TTF_STATIC AND DABBLY_HEADLESS_DEPS_FOUND)
    set(DABBLY_HEADLESS_SDL_LINK_OPTIONS
        -Wl,--as-needed
        -Wl,--defsym=X11_bootstrap=DUMMY_bootstrap
        -Wl,--defsym=Wayland_bootstrap=DUMMY_bootstrap
        -Wl,--defsym=KMSDRM_bootstrap=DUMMY_bootstrap
        -Wl,--defsym=ALSA_bootstrap=DUMMYAUDIO_bootstrap
        -Wl,--defsym=PULSEAUDIO_bootstrap=DUMMYAUDIO_bootstrap
        -Wl,--defsym=X11_ShowMessageBox=DabblyNoMessageBox
        -Wl,--defsym=Wayland_ShowMessageBox=DabblyNoMessageBox)
    set(DABBLY_HEADLESS_SDL_LIBRARIES ${DABBLY_SDL2_TTF_STATIC} ${DABBLY_SDL2_STATIC} PkgConfig::DABBLY_HEADLESS_DEPS
        ${CMAKE_DL_LIBS} Threads::Threads m)
    # SQLite and libdeflate static too where they can be: their thousands of symbol look-ups at every start
    # are made once, when the program is linked.
    find_library(DABBLY_SQLITE3_STATIC NAMES libsqlite3.a)
    find_library(DABBLY_DEFLATE_STATIC NAMES libdeflate.a)
    foreach(lib DABBLY_SQLITE3_STATIC DABBLY_DEFLATE_STATIC)
      if(${lib})
        list(PREPEND DABBLY_HEADLESS_SDL_LIBRARIES ${${lib}})
      endif()
    endforeach()
    # And the C++ runtime.
    list(APPEND DABBLY_HEADLESS_SDL_LINK_OPTIONS -static-libstdc++ -static-libgcc)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_INCLUDES ${SDL2_INCLUDE_DIRS})
    set(CMAKE_REQUIRED_LINK_OPTIONS ${DABBLY_HEADLESS_SDL_LINK_OPTIONS})
    set(CMAKE_REQUIRED_LIBRARIES ${DABBLY_HEADLESS_SDL_LIBRARIES})
    check_cxx_source_compiles([[
      #include <SDL.h>
      #include <SDL_ttf.h>
      extern "C" int DabblyNoMessageBox(const void*, int*) { return -1; }
      int main(int argc, char**) {
        if (argc > 5) { SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO); TTF_Init(); SDL_ShowSimpleMessageBox(0, "", "", nullptr); }
        return 0;
      }]] DABBLY_HEADLESS_SDL_LINKS)
    unset(CMAKE_REQUIRED_INCLUDES)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_LIBRARIES)
    set(DABBLY_HEADLESS_SDL_OK ${DABBLY_HEADLESS_SDL_LINKS})
  endif()
endif()
