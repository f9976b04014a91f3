# The picture generator (a developer tool, not part of the game). Build the target gen_pictures,
# then run it to redraw assets/Sprite/BingoXiaoChu/{HeadPic,Title,GameBg,PluzzBG}.
add_executable(gen_pictures tools/gen_pictures.cpp)
target_link_libraries(gen_pictures PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_GFX)
target_compile_definitions(gen_pictures PRIVATE DABBLY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")

# Re-encodes packaged PNGs with filters that are quick to undo, pixels unchanged (run it on what
# gen_pictures wrote): build the target repack_pictures, then `repack_pictures assets`.
add_executable(repack_pictures tools/repack_pictures.cpp)
target_link_libraries(repack_pictures PRIVATE PkgConfig::DEFLATE)
