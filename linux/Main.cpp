// portena: the drops of ポルテナ as an XScreenSaver display mode.
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "linux/DisplayMode.h"
#include "linux/Options.h"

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
    try {
        return RunDisplayMode(*read.Options);
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 1;
    }
}
