// Prepares the packaged assets once, at build time, in the forms the game reads fastest (see
// engine/BakedPicture.h and engine/BakedTemplate.h):
//
//   bake_assets ASSETS_FOLDER OUT_FOLDER
//
// writes OUT_FOLDER/baked-pictures (every picture decoded into the renderer's own pixels) and
// OUT_FOLDER/baked-templates (every template without its layout whitespace). Run by the build into the
// folder of the programs. Anything it cannot bake (a picture that needs the picture library on a machine
// without it, a template that does not parse) is reported and left to the game, which reads the source as
// it did before; that does not fail the build.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/BakedPicture.h"
#include "engine/BakedTemplate.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_assets ASSETS_FOLDER OUT_FOLDER\n");
        return 2;
    }
    const std::string assets = argv[1], out = argv[2];
    auto report = [](const std::string& what) { std::fprintf(stderr, "bake_assets: %s\n", what.c_str()); };
    const int failed = eng::BakePictures(assets, out + "/baked-pictures", report) +
                       eng::BakeTemplates(assets, out + "/baked-templates", report);
    // The build's record that the bakes are up to date.
    std::ofstream(out + "/baked-assets.stamp") << failed << " left to the game\n";
    return 0;
}
