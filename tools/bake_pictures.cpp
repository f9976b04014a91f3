// Decodes the packaged pictures once, at build time, into files of the renderer's own pixels that the game
// maps and draws from as they are (see engine/BakedPicture.h):
//
//   bake_pictures ASSETS_FOLDER OUT_FOLDER
//
// Run by the build into the folder "baked-pictures" beside the programs. A picture it cannot bake (one
// that needs the picture library on a machine without it, say) is reported and left to the game, which
// decodes it itself as it did before; that does not fail the build.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/BakedPicture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_pictures ASSETS_FOLDER OUT_FOLDER\n");
        return 2;
    }
    const std::string out = argv[2];
    const int failed = eng::BakePictures(
        argv[1], out, [](const std::string& what) { std::fprintf(stderr, "bake_pictures: %s\n", what.c_str()); });
    // The build's record that the folder is up to date.
    std::ofstream(out + "/.baked") << failed << " pictures left to the game\n";
    return 0;
}
