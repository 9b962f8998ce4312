// draw_pictures OUTDIR: writes the pictures the resource script embeds
// (background.bmp, sweat.bmp, portena.ico) into OUTDIR, creating it if needed.
#include "Background.h"
#include "BmpFiles.h"
#include "Icon.h"
#include "SweatDrops.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: draw_pictures OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path outDir = argv[1];
        std::filesystem::create_directories(outDir);
        pictures::WriteFile((outDir / "background.bmp").string(), pictures::EncodeBmp(pictures::DrawBackground()));
        pictures::WriteFile((outDir / "sweat.bmp").string(), pictures::EncodeBmp(pictures::DrawSweatStrip()));
        pictures::WriteFile((outDir / "portena.ico").string(), pictures::EncodeIco(pictures::DrawIcon()));
    } catch (const std::exception& error) {
        std::cerr << "draw_pictures: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
