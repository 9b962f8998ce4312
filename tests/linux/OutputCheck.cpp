// output_check SHOT.ppm SEED COUNT TICKS SCALE [X,Y,W,H]: whether a
// screenshot of one Wayland output (grim -t ppm, in the output's device
// pixels) is the saver's frame for that seed, count and tick at the shot's
// size, its drops drawn at that scale, within a level per channel; with a
// rectangle, another window's, whether the frame is everywhere but there and
// there mostly not (the window on top). Exit 0 when it is, 1 with where it
// differs, 2 when the shot cannot be read.
#include <algorithm>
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
    TPixelRect window;
    if ((argc != 6 && argc != 7) || (argc == 7 && std::sscanf(argv[6], "%d,%d,%d,%d", &window.Left, &window.Top,
                                                              &window.Right, &window.Bottom) != 4)) {
        std::fprintf(stderr, "usage: output_check SHOT.ppm SEED COUNT TICKS SCALE [X,Y,W,H]\n");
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
    std::vector<TPixel> expected =
        TExpectedFrames().After(seed, count, {{width, height, DropFrameSize * scale}}, ticks);
    if (argc == 7) {
        window.Right += window.Left;
        window.Bottom += window.Top;
        // The window's pixels are not the frame's: most of them, at least.
        size_t inside = 0, unlike = 0;
        for (int y = std::max(window.Top, 0); y < std::min(window.Bottom, height); ++y)
            for (int x = std::max(window.Left, 0); x < std::min(window.Right, width); ++x) {
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                ++inside;
                unlike += BeyondALevel({seen[i]}, {expected[i]}, 1).empty() ? 0 : 1;
                expected[i] = seen[i];
            }
        if (inside == 0 || unlike * 2 < inside) {
            std::fprintf(stderr, "output_check: only %zu of the window's %zu pixels are not the frame's\n", unlike,
                         inside);
            return 1;
        }
    }
    const std::string beyond = BeyondALevel(seen, expected, width);
    if (!beyond.empty()) {
        std::fprintf(stderr, "output_check: the %d x %d shot is not the frame at scale %d: %s\n", width, height, scale,
                     beyond.c_str());
        return 1;
    }
    return 0;
}
