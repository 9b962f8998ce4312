// output_check SHOT.ppm SEED COUNT TICKS SCALE: whether a screenshot of one
// Wayland output (grim -t ppm, in the output's device pixels) is the saver's
// frame for that seed, count and tick at the shot's size, its drops drawn at
// that scale, within a level per channel. Exit 0 when it is, 1 with where it
// differs, 2 when the shot cannot be read.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExpectedFrames.h"

namespace {

// A binary PPM of 8-bit channels, as grim writes it.
bool ReadPpm(const char* path, int& width, int& height, std::vector<TPixel>& pixels)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(file >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width < 1 || height < 1)
        return false;
    file.get(); // the one blank after the header
    std::vector<unsigned char> bytes(size_t(width) * size_t(height) * 3);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return false;
    pixels.clear();
    for (size_t i = 0; i < bytes.size(); i += 3)
        pixels.push_back(PixelFromRgb(bytes[i], bytes[i + 1], bytes[i + 2]));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: output_check SHOT.ppm SEED COUNT TICKS SCALE\n");
        return 2;
    }
    int width = 0, height = 0;
    std::vector<TPixel> seen;
    if (!ReadPpm(argv[1], width, height, seen)) {
        std::fprintf(stderr, "output_check: %s is not a PPM screenshot\n", argv[1]);
        return 2;
    }
    const auto seed = uint32_t(std::strtoul(argv[2], nullptr, 10));
    const int count = std::atoi(argv[3]), ticks = std::atoi(argv[4]), scale = std::atoi(argv[5]);
    const std::vector<TPixel> expected =
        TExpectedFrames().After(seed, count, {{width, height, DropFrameSize * scale}}, ticks);
    const std::string beyond = BeyondALevel(seen, expected, width);
    if (!beyond.empty()) {
        std::fprintf(stderr, "output_check: the %d x %d shot is not the frame at scale %d: %s\n", width, height,
                     scale, beyond.c_str());
        return 1;
    }
    return 0;
}
