#pragma once
// The command line of both Linux fronts: the X11 display mode, as
// XScreenSaver starts its display modes, and the Wayland saver and wallpaper:
// where to draw, how many drops, how fast. Portable, so that it is tested
// natively without a display.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scene/Drops.h"

enum class TDrawTarget {
    OwnWindow, // a window of its own, ended by q, Escape or a close (a demo)
    Root,      // $XSCREENSAVER_WINDOW, else the root window
    WindowId,  // a window that someone else made
    Saver,     // Wayland: above every window on every output, ended by any input
    Wallpaper, // Wayland: under every window on every output, taking no input
};

constexpr bool OnWayland(TDrawTarget target)
{
    return target == TDrawTarget::Saver || target == TDrawTarget::Wallpaper;
}

constexpr int DefaultDelayMicroseconds = TickMilliseconds * 1000;
constexpr int MaxDelayMicroseconds = 60000000;

struct TDisplayModeOptions {
    TDrawTarget Target = TDrawTarget::OwnWindow;
    unsigned long WindowId = 0; // with TDrawTarget::WindowId
    int Count = DefaultDropCount;
    int DelayMicroseconds = DefaultDelayMicroseconds;
    bool ShowFps = false;
    bool Stretch = false;    // the picture stretched to the window, not covering it in its own shape
    bool Help = false;       // print the usage and do nothing else
    std::string DisplayName; // the X display; empty: $DISPLAY
    std::string Geometry;    // of the own window, as X11 programs take it (XParseGeometry); empty: the default
    // For tests, left out of the usage: a fixed seed instead of the clock,
    // and a frame held after this many ticks so that it can be read back.
    std::optional<uint32_t> Seed;
    std::optional<int> HoldAfterTicks;
    bool operator==(const TDisplayModeOptions&) const = default;
};

struct TOptionsOrError {
    std::optional<TDisplayModeOptions> Options;
    std::string Error;        // what was wrong, when Options is empty
    std::string Warning = {}; // what was taken otherwise than written (a count that is no number)
};

// The arguments after the program's name. Options take one or two dashes;
// a value is the next argument. The last of --root, --window, --window-id,
// --saver and --wallpaper wins, and the last of --fps and --no-fps; the count is read as
// every front reads it (ReadDropCount): a number rounded and clamped to
// 1..MaxDrops, anything else the default, with a warning. The options that every XScreenSaver display mode takes but
// that mean nothing here (IgnoredStockOptions) are taken and ignored.
TOptionsOrError ReadDisplayModeOptions(std::span<const std::string_view> arguments);

struct TIgnoredOption {
    std::string_view Name; // without dashes
    bool TakesValue;
};
// -visual (the mode picks its TrueColor visual itself), -install and
// -noinstall (a TrueColor colour map has nothing to install) and -mono (the
// picture has its colours).
inline constexpr TIgnoredOption IgnoredStockOptions[] = {
    {"visual", true}, {"install", false}, {"noinstall", false}, {"mono", false}};

// An X window id as XScreenSaver writes one: decimal, or hex after 0x; never 0.
std::optional<unsigned long> ReadWindowId(std::string_view text);

// The usage text: on standard output for --help, on standard error after a
// wrong command line.
std::string DisplayModeUsage(std::string_view program);
