# The picture generator (a developer tool, not part of the game). Build the target gen_pictures,
# then run it to redraw assets/Sprite/BingoXiaoChu/{HeadPic,Title,GameBg,PluzzBG}.
add_executable(gen_pictures tools/gen_pictures.cpp)
target_link_libraries(gen_pictures PRIVATE PkgConfig::SDL2)
target_compile_definitions(gen_pictures PRIVATE DABBLY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
