// screen_check SEED COUNT TICKS SECONDS: waits up to SECONDS until the whole
// screen of $DISPLAY shows the display mode's frame for that seed, count and
// tick on a window of the screen's size (as under the XScreenSaver daemon),
// within a level per channel; exit 0 once it does, 1 with where it differs
// when it never does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ExpectedFrames.h"
#include "WindowPixels.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: screen_check SEED COUNT TICKS SECONDS\n");
        return 2;
    }
    const auto seed = uint32_t(std::strtoul(argv[1], nullptr, 10));
    const int count = std::atoi(argv[2]), ticks = std::atoi(argv[3]), seconds = std::atoi(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_check: cannot open the display\n");
        return 2;
    }
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const std::vector<TPixel> expected = TExpectedFrames().After(seed, count, {{width, height}}, ticks);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<TPixel> seen;
    std::string beyond;
    do {
        seen = WindowPixels(display, DefaultRootWindow(display), width, height);
        beyond = BeyondALevel(seen, expected, width);
        if (beyond.empty()) {
            std::printf("screen_check: the %d x %d screen shows the frame of seed %u after %d ticks\n", width, height,
                        unsigned(seed), ticks);
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    XCloseDisplay(display);
    std::fprintf(stderr, "screen_check: after %d s, the %d x %d screen is not the frame: %s\n", seconds, width, height,
                 beyond.c_str());
    return 1;
}
