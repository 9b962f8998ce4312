// web_expected_frame [--stretch] SEED COUNT TICKS WxH[@CELL] [WxH[@CELL]...]
// OUTFILE: writes the frame that the page must hold after TICKS ticks (0: the
// picture alone) at each size in turn (the last size's), each pixel
// 0x00RRGGBB as 4 little-endian bytes, row by row. --stretch: the picture
// stretched to the canvas, not covering it; CELL: the drops' cell in canvas
// pixels at that size (64 times the canvas pixels per CSS pixel; 64 unless
// given).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExpectedFrames.h"

namespace {

bool Whole(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

int Usage()
{
    std::fprintf(stderr, "usage: web_expected_frame [--stretch] SEED COUNT TICKS WxH[@CELL] [WxH[@CELL]...] OUTFILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const bool stretch = argc > 1 && std::string(argv[1]) == "--stretch";
    if (stretch) {
        --argc;
        ++argv;
    }
    if (argc < 6)
        return Usage();
    long seed = 0, count = 0, ticks = 0;
    if (!Whole(argv[1], seed) || seed < 0 || seed > 0xffffffffL || !Whole(argv[2], count) || count < 1 ||
        !Whole(argv[3], ticks) || ticks < 0)
        return Usage();
    std::vector<TFrameSize> sizes;
    for (int i = 4; i < argc - 1; ++i) {
        int width = 0, height = 0, cell = DropFrameSize, used = 0;
        const int read = std::sscanf(argv[i], "%dx%d%n@%d%n", &width, &height, &used, &cell, &used);
        if (read < 2 || argv[i][used] != '\0' || width < 1 || height < 1 || cell < 1 || cell > MaxDropCell) {
            std::fprintf(stderr, "web_expected_frame: a size is WIDTHxHEIGHT or WIDTHxHEIGHT@CELL, not '%s'\n",
                         argv[i]);
            return 2;
        }
        sizes.push_back({width, height, cell});
    }
    const std::vector<TPixel> frame = TExpectedFrames().After(uint32_t(seed), int(count), sizes, int(ticks), !stretch);

    std::string bytes;
    bytes.reserve(frame.size() * 4);
    for (const TPixel pixel : frame)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char((pixel >> shift) & 0xff));
    std::FILE* out = std::fopen(argv[argc - 1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "web_expected_frame: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
