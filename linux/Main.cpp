// portena: the drops of ポルテナ as an XScreenSaver display mode, and as a
// saver and a wallpaper on Wayland.
#include <csignal>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "linux/common/Options.h"
#include "linux/wayland/LayerShell.h"
#include "linux/x11/DisplayMode.h"

int main(int argc, char** argv)
{
    std::string_view program = argc > 0 ? argv[0] : "portena";
    if (const size_t slash = program.rfind('/'); slash != std::string_view::npos)
        program.remove_prefix(slash + 1);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TOptionsOrError read = ReadDisplayModeOptions(arguments);
    if (!read.Options) {
        std::cerr << program << ": " << read.Error << "\n" << DisplayModeUsage(program);
        return 1;
    }
    if (!read.Warning.empty())
        std::cerr << program << ": " << read.Warning << "\n";
    if (read.Options->Help) {
        std::cout << DisplayModeUsage(program);
        return 0;
    }
    int stopSignal = 0;
    try {
        stopSignal = OnWayland(read.Options->Target) ? RunLayerShell(*read.Options) : RunDisplayMode(*read.Options);
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 1;
    }
    // Everything is let go by now; the parent that sent the signal learns
    // that it did what was asked.
    if (stopSignal != 0) {
        std::signal(stopSignal, SIG_DFL);
        std::raise(stopSignal);
    }
    return 0;
}
