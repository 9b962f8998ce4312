#include "linux/common/Options.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "scene/DropCount.h"
#include "scene/Drops.h"

namespace {

// A whole decimal number with an optional minus sign, nothing around it.
std::optional<int64_t> ReadDecimal(std::string_view text, bool& tooLarge)
{
    tooLarge = false;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range && stop == end) {
        tooLarge = true;
        return text.starts_with('-') ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<unsigned long> ReadWindowId(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end || value == 0)
        return std::nullopt;
    return value;
}

TOptionsOrError ReadDisplayModeOptions(std::span<const std::string_view> arguments)
{
    TDisplayModeOptions options;
    std::string warning;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::string_view name = argument;
        if (name.starts_with("--"))
            name.remove_prefix(2);
        else if (name.starts_with('-'))
            name.remove_prefix(1);
        else
            return {std::nullopt, "unexpected argument \"" + std::string(argument) + "\""};

        if (name == "root") {
            options.Target = TDrawTarget::Root;
            continue;
        }
        if (name == "window") {
            options.Target = TDrawTarget::OwnWindow;
            continue;
        }
        if (name == "saver" || name == "wallpaper") {
            options.Target = name == "saver" ? TDrawTarget::Saver : TDrawTarget::Wallpaper;
            continue;
        }
        if (name == "fps" || name == "no-fps") {
            options.ShowFps = name == "fps";
            continue;
        }
        if (name == "stretch") {
            options.Stretch = true;
            continue;
        }
        if (name == "help" || name == "h") {
            options.Help = true;
            continue;
        }
        const auto ignored = std::ranges::find(IgnoredStockOptions, name, &TIgnoredOption::Name);
        if (ignored != std::end(IgnoredStockOptions) && !ignored->TakesValue)
            continue;
        if (ignored == std::end(IgnoredStockOptions) && name != "window-id" && name != "count" && name != "delay" &&
            name != "seed" && name != "hold-after-ticks" && name != "display" && name != "geometry")
            return {std::nullopt, "unknown option \"" + std::string(argument) + "\""};

        if (i + 1 >= arguments.size())
            return {std::nullopt, std::string(argument) + " needs a value"};
        const std::string_view value = arguments[++i];
        const auto bad = [&](std::string_view what) {
            return TOptionsOrError{std::nullopt,
                                   std::string(argument) + " \"" + std::string(value) + "\": " + std::string(what)};
        };
        if (ignored != std::end(IgnoredStockOptions))
            continue;
        if (name == "display") {
            if (value.empty())
                return bad("not a display name");
            options.DisplayName = std::string(value);
            continue;
        }
        if (name == "geometry") {
            // Its syntax is Xlib's (XParseGeometry), read where the window is made.
            if (value.empty())
                return bad("not a geometry");
            options.Geometry = std::string(value);
            continue;
        }
        if (name == "window-id") {
            const std::optional<unsigned long> id = ReadWindowId(value);
            if (!id)
                return bad("not a window id (decimal, or hex after 0x)");
            options.Target = TDrawTarget::WindowId;
            options.WindowId = *id;
            continue;
        }
        if (name == "count") {
            const std::optional<int> count = ReadDropCount(value);
            options.Count = count.value_or(DefaultDropCount);
            warning = count ? ""
                            : std::string(argument) + " \"" + std::string(value) +
                                  "\" is not a number: " + std::to_string(DefaultDropCount) + " drops";
            continue;
        }
        bool tooLarge = false;
        const std::optional<int64_t> number = ReadDecimal(value, tooLarge);
        if (!number)
            return bad("not a whole number");
        if (name == "delay") {
            if (tooLarge || *number < 0 || *number > MaxDelayMicroseconds)
                return bad("the delay is 0 to " + std::to_string(MaxDelayMicroseconds) + " microseconds");
            options.DelayMicroseconds = int(*number);
        } else if (name == "seed") {
            if (tooLarge || *number < 0 || *number > std::numeric_limits<uint32_t>::max())
                return bad("the seed is 0 to 4294967295");
            options.Seed = uint32_t(*number);
        } else {
            if (tooLarge || *number < 1 || *number > std::numeric_limits<int>::max())
                return bad("not a positive number of ticks");
            options.HoldAfterTicks = int(*number);
        }
    }
    return {options, {}, warning};
}

std::string DisplayModeUsage(std::string_view program)
{
    const std::string name(program);
    std::string ignored;
    for (size_t i = 0; i < std::size(IgnoredStockOptions); ++i) {
        const TIgnoredOption& option = IgnoredStockOptions[i];
        ignored += (i == 0 ? "" : i + 1 == std::size(IgnoredStockOptions) ? " and " : ", ");
        ignored += "--" + std::string(option.Name) + (option.TakesValue ? " V" : "");
    }
    return "usage: " + name +
           " [options]\n"
           "  --window          draw in a window of its own, ended by q, Escape or a close (the default)\n"
           "  --geometry GEOM   that window's size and place, WIDTHxHEIGHT+X+Y or a part of it\n"
           "  --root            draw on $XSCREENSAVER_WINDOW, else on the root window\n"
           "  --window-id ID    draw on the window ID (decimal, or hex after 0x)\n"
           "  --saver           Wayland: cover every output above every window, until a key, a click, a touch\n"
           "                    or a move of the pointer\n"
           "  --wallpaper       Wayland: draw on every output under every window, until stopped\n"
           "  --count N         the number of drops, " +
           std::to_string(FewestDrops) + " to " + std::to_string(MaxDrops) + " (default " +
           std::to_string(DefaultDropCount) +
           "), rounded to the nearest of these\n"
           "  --delay US        microseconds between frames (default " +
           std::to_string(DefaultDelayMicroseconds) +
           ")\n"
           "  --stretch         stretch the picture to the window (by default it covers the window in its own\n"
           "                    shape, centred, the overflow cut)\n"
           "  --fps, --no-fps   show the frames per second, or not (the default)\n"
           "  --display NAME    the X display to draw on (default $DISPLAY); on Wayland, $WAYLAND_DISPLAY\n"
           "  --help            show this text\n"
           "Options take one dash or two. " +
           ignored + ", which every XScreenSaver display mode takes, mean nothing here and are ignored.\n";
}
