// The built display mode on an Xvfb of the test's own (tests/linux/with-xvfb),
// drawing on a window that the test makes, as XScreenSaver would pass it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExpectedFrames.h"
#include "GiveUp.h"
#include "SunShape.h"
#include "WindowPixels.h"
#include "program/Product.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Polls until done() or the time is up; true if done.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = GiveUp)
{
    const TClock::time_point end = TClock::now() + limit;
    while (!done()) {
        if (TClock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class TProgram {
public:
    // environment: NAME=value lines added to the test's own; launcher: a
    // command that runs the program with the arguments after it (by exec, so
    // that its process is the program's).
    explicit TProgram(std::vector<std::string> arguments, std::vector<std::string> environment = {},
                      std::vector<std::string> launcher = {})
    {
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        arguments.insert(arguments.begin(), PORTENA_PROGRAM);
        arguments.insert(arguments.begin(), launcher.begin(), launcher.end());
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&FPid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            FPid = -1;
    }
    ~TProgram()
    {
        if (FPid > 0 && !FStatus) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    pid_t Pid() const { return FPid; }
    bool Running()
    {
        Poll();
        return !FStatus;
    }
    // The wait status once it ended within the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = GiveUp)
    {
        WaitUntil([this] { return !Running(); }, limit);
        return FStatus;
    }

private:
    void Poll()
    {
        int status = 0;
        if (!FStatus && FPid > 0 && waitpid(FPid, &status, WNOHANG) == FPid)
            FStatus = status;
    }
    pid_t FPid = -1;
    std::optional<int> FStatus;
};

// Shared-memory segments that the process made and that are still there.
int SegmentsMadeBy(pid_t pid)
{
    FILE* listing = popen("ipcs -m -p", "r");
    if (!listing)
        return -1;
    int count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, listing)) {
        std::istringstream fields(line);
        std::string shmid, owner;
        long creator = 0;
        if (fields >> shmid >> owner >> creator && creator == pid)
            ++count;
    }
    pclose(listing);
    return count;
}

std::string ExitDescription(std::optional<int> status)
{
    if (!status)
        return "still running " + AfterGiveUp();
    if (WIFEXITED(*status))
        return "exit " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status))
        return "killed by signal " + std::to_string(WTERMSIG(*status));
    return "status " + std::to_string(*status);
}

// The frame as a screen of that depth keeps it, each colour's top bits in its
// mask: at 16 bits 5-6-5, at 8 bits Xvfb's 2-3-3 with blue on top (SetUp
// checks the masks).
std::vector<TPixel> AtDepth(std::vector<TPixel> frame, int depth)
{
    for (TPixel& p : frame) {
        if (depth == 16)
            p = ((p >> 19 & 0x1F) << 11) | ((p >> 10 & 0x3F) << 5) | (p >> 3 & 0x1F);
        else if (depth == 8)
            p = ((p >> 6 & 0x03) << 6) | ((p >> 13 & 0x07) << 3) | (p >> 21 & 0x07);
    }
    return frame;
}

// What the shell sees of a command: its standard output (with the
// command's own redirections) and its exit code.
std::string OutputOf(const std::string& command)
{
    FILE* run = popen((command + "; echo \"exit $?\"").c_str(), "r");
    if (!run)
        return "popen failed";
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, run))
        output += chunk;
    pclose(run);
    return output;
}

// The depth the test's Xvfb was started with: PORTENA_XVFB_DEPTH, 24 when unset.
int ExpectedDepth()
{
    const char* depth = std::getenv("PORTENA_XVFB_DEPTH");
    return depth ? std::atoi(depth) : 24;
}

class DisplayModeOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        FDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(FDisplay, nullptr) << "no display; run under tests/linux/with-xvfb";
        // A window that the program took away is a failed check, not the
        // end of the test program that Xlib's default handler would make it.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        int event = 0, error = 0;
        FHasSharedMemory = XShmQueryExtension(FDisplay) && XQueryExtension(FDisplay, "MIT-SHM", &event, &event, &error);
        FDepth = DefaultDepth(FDisplay, DefaultScreen(FDisplay));
        ASSERT_EQ(FDepth, ExpectedDepth()) << "the display is not of the depth this run is for";
        const Visual* visual = DefaultVisual(FDisplay, DefaultScreen(FDisplay));
        ASSERT_EQ(visual->c_class, TrueColor) << "the display's default visual is not TrueColor";
        if (FDepth == 8) {
            ASSERT_TRUE(visual->red_mask == 0x07 && visual->green_mask == 0x38 && visual->blue_mask == 0xC0)
                << "the 8-bit TrueColor layout is not the one AtDepth writes";
        }
    }
    void TearDown() override
    {
        if (FDisplay)
            XCloseDisplay(FDisplay);
    }

    Window MakeWindow(int width, int height, int x = 0, int y = 0)
    {
        const int screen = DefaultScreen(FDisplay);
        const Window window = XCreateSimpleWindow(FDisplay, RootWindow(FDisplay, screen), x, y, unsigned(width),
                                                  unsigned(height), 0, 0, BlackPixel(FDisplay, screen));
        XMapRaised(FDisplay, window);
        XSync(FDisplay, False);
        const bool mapped = WaitUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(FDisplay, window, &a) && a.map_state == IsViewable;
        });
        EXPECT_TRUE(mapped) << "the test's window was not mapped " << AfterGiveUp();
        return window;
    }

    std::vector<TPixel> Read(Window window, int width, int height)
    {
        return WindowPixels(FDisplay, window, width, height);
    }

    // True once the window shows the frame (as its depth keeps it) within a
    // level per channel; otherwise says where it differs.
    testing::AssertionResult Shows(Window window, int width, int height, const std::vector<TPixel>& frame)
    {
        const std::vector<TPixel> expected = AtDepth(frame, FDepth);
        // Each field's width from the lowest bit up.
        const int depth8[3] = {3, 3, 2}, depth16[3] = {5, 6, 5}, depth24[3] = {8, 8, 8};
        const int(&bits)[3] = FDepth == 8 ? depth8 : FDepth == 16 ? depth16 : depth24;
        std::string beyond;
        if (WaitUntil([&] {
                beyond = BeyondALevel(Read(window, width, height), expected, width, bits);
                return beyond.empty();
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "not the frame " << AfterGiveUp() << ": " << beyond;
    }

    testing::AssertionResult ShowsAnything(Window window, int width, int height)
    {
        if (WaitUntil([&] {
                for (TPixel p : Read(window, width, height))
                    if (p != 0)
                        return true;
                return false;
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "still black " << AfterGiveUp();
    }

    Display* FDisplay = nullptr;
    bool FHasSharedMemory = false;
    int FDepth = 0;
    const TExpectedFrames FExpected;
};

// How the window reaches the program: all three must draw on the same window.
struct TTargetCase {
    const char* Name;
    std::vector<std::string> (*Arguments)(Window);
    std::vector<std::string> (*Environment)(Window);
};

std::string Hex(Window window)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

const TTargetCase targetCases[] = {
    {"window_id_hex",
     [](Window w) {
         return std::vector<std::string>{"--window-id", Hex(w)};
     },
     [](Window) { return std::vector<std::string>{}; }},
    {"window_id_decimal",
     [](Window w) {
         return std::vector<std::string>{"-window-id", std::to_string(w)};
     },
     [](Window) { return std::vector<std::string>{}; }},
    {"root_on_xscreensaver_window", [](Window) { return std::vector<std::string>{"-root"}; },
     [](Window w) { return std::vector<std::string>{"XSCREENSAVER_WINDOW=" + Hex(w)}; }},
    // The stock options that mean nothing here change nothing; -geometry is
    // only for a window of its own.
    {"window_id_with_the_ignored_stock_options",
     [](Window w) {
         return std::vector<std::string>{"--window-id", Hex(w), "-visual", "default",   "-install", "-noinstall",
                                         "-mono",       "-fps", "-no-fps", "-geometry", "10x10+5+5"};
     },
     [](Window) { return std::vector<std::string>{}; }},
};

class DisplayModeDraws : public DisplayModeOnXvfb, public testing::WithParamInterface<TTargetCase> {};

TEST_P(DisplayModeDraws, TheFullCompositionBeforeAndAfterAResize)
{
    constexpr uint32_t seed = 20240611;
    constexpr int count = 32, ticks = 30;
    const Window window = MakeWindow(300, 200);
    std::vector<std::string> arguments = GetParam().Arguments(window);
    for (const char* a : {"--count", "32", "--delay", "2000", "--seed", "20240611", "--hold-after-ticks", "30"})
        arguments.emplace_back(a);
    TProgram program(arguments, GetParam().Environment(window));
    ASSERT_GT(program.Pid(), 0);

    EXPECT_TRUE(Shows(window, 300, 200, FExpected.After(seed, count, {{300, 200}}, ticks))) << "at 300 x 200";

    XResizeWindow(FDisplay, window, 520, 130);
    XSync(FDisplay, False);
    EXPECT_TRUE(Shows(window, 520, 130, FExpected.After(seed, count, {{300, 200}, {520, 130}}, ticks)))
        << "after the resize to 520 x 130";
    EXPECT_TRUE(program.Running());
}

INSTANTIATE_TEST_SUITE_P(Targets, DisplayModeDraws, testing::ValuesIn(targetCases),
                         [](const testing::TestParamInfo<TTargetCase>& info) { return info.param.Name; });

// Input sent to a window as the server would deliver it: a key (a keysym
// with modifiers) or a click of the first button.
void SendKey(Display* display, Window window, KeySym symbol, unsigned state)
{
    XEvent event{};
    event.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, symbol);
    event.xkey.state = state;
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, KeyPressMask, &event);
    XFlush(display);
}

void SendClick(Display* display, Window window)
{
    XEvent event{};
    event.type = ButtonPress;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, True, ButtonPressMask, &event);
    XFlush(display);
}

void SendClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The size of XScreenSaver's own modes' windows, where the screen has room.
constexpr int StockWidth = 1280, StockHeight = 720;

class DisplayModeInItsOwnWindow : public DisplayModeOnXvfb {
protected:
    // The program's own top-level window, found by its class.
    Window FindOwnWindow()
    {
        Window found = 0;
        WaitUntil([&] {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count))
                return false;
            for (unsigned i = 0; i < count && !found; ++i) {
                XClassHint hint{};
                XWindowAttributes a{};
                if (XGetClassHint(FDisplay, children[i], &hint)) {
                    if (std::string(hint.res_name) == "portena" && XGetWindowAttributes(FDisplay, children[i], &a) &&
                        a.map_state == IsViewable)
                        found = children[i];
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
            }
            if (children)
                XFree(children);
            return found != 0;
        });
        return found;
    }
    int ScreenWidth() const { return DisplayWidth(FDisplay, DefaultScreen(FDisplay)); }
    int ScreenHeight() const { return DisplayHeight(FDisplay, DefaultScreen(FDisplay)); }
};

// In a window of its own it is a demo, ended as XScreenSaver's own modes end
// there: by q, Escape, Ctrl+C or a close, and by no other key or a click.
struct TDemoInputCase {
    const char* Name;
    void (*Send)(Display*, Window);
    bool Ends;
};

const TDemoInputCase demoInputCases[] = {
    {"q", [](Display* d, Window w) { SendKey(d, w, XK_q, 0); }, true},
    {"shift_q", [](Display* d, Window w) { SendKey(d, w, XK_q, ShiftMask); }, true},
    {"escape", [](Display* d, Window w) { SendKey(d, w, XK_Escape, 0); }, true},
    {"ctrl_c", [](Display* d, Window w) { SendKey(d, w, XK_c, ControlMask); }, true},
    {"close", SendClose, true},
    {"a", [](Display* d, Window w) { SendKey(d, w, XK_a, 0); }, false},
    {"space", [](Display* d, Window w) { SendKey(d, w, XK_space, 0); }, false},
    {"ctrl_q", [](Display* d, Window w) { SendKey(d, w, XK_q, ControlMask); }, false},
    {"click", SendClick, false},
};

class DisplayModeDemo : public DisplayModeInItsOwnWindow, public testing::WithParamInterface<TDemoInputCase> {};

TEST_P(DisplayModeDemo, EndsWithExitZeroOnlyOnTheStockModesEndings)
{
    constexpr uint32_t seed = 20240613;
    constexpr int count = 32, ticks = 30;
    const TFrameSize opened{std::min(StockWidth, ScreenWidth()), std::min(StockHeight, ScreenHeight())};
    const std::vector<TPixel> resized = FExpected.After(seed, count, {opened, {300, 200}}, ticks);
    ASSERT_NE(resized, FExpected.After(seed, count, {opened, {300, 200}}, 1)) << "no tick would show";
    TProgram program(
        {"--window", "--count", "32", "--delay", "2000", "--seed", "20240613", "--hold-after-ticks", "30"});
    ASSERT_GT(program.Pid(), 0);
    const Window window = FindOwnWindow();
    ASSERT_NE(window, Window(0)) << "no window of class portena " << AfterGiveUp();
    ASSERT_TRUE(Shows(window, opened.Width, opened.Height, FExpected.After(seed, count, {opened}, ticks)));
    GetParam().Send(FDisplay, window);
    if (GetParam().Ends) {
        const std::optional<int> status = program.WaitForExit();
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ExitDescription(status);
        return;
    }
    // The program takes its events in order: the frame that the new size
    // shows after some ticks comes only once it has taken the input and gone on.
    XResizeWindow(FDisplay, window, 300, 200);
    XSync(FDisplay, False);
    EXPECT_TRUE(Shows(window, 300, 200, resized));
    EXPECT_TRUE(program.Running());
}

INSTANTIATE_TEST_SUITE_P(Input, DisplayModeDemo, testing::ValuesIn(demoInputCases),
                         [](const testing::TestParamInfo<TDemoInputCase>& info) { return info.param.Name; });

// What window managers and wmctrl read off a window: its name in UTF-8 and
// its process.
TEST_F(DisplayModeInItsOwnWindow, CarriesItsNameAndProcess)
{
    TProgram program({"--window", "--delay", "10000"});
    ASSERT_GT(program.Pid(), 0);
    const Window window = FindOwnWindow();
    ASSERT_NE(window, Window(0)) << "no window of class portena " << AfterGiveUp();
    const auto property = [&](const char* name, Atom type, int format) {
        std::string value;
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(FDisplay, window, XInternAtom(FDisplay, name, False), 0, 1024, False, type, &actualType,
                               &actualFormat, &items, &after, &data) == Success &&
            data && actualType == type && actualFormat == format)
            value = format == 8 ? std::string(reinterpret_cast<char*>(data), items)
                                : std::to_string(*reinterpret_cast<long*>(data));
        if (data)
            XFree(data);
        return value;
    };
    EXPECT_EQ(property("_NET_WM_NAME", XInternAtom(FDisplay, "UTF8_STRING", False), 8), PORTENA_PRODUCT_NAME);
    EXPECT_EQ(property("_NET_WM_PID", XA_CARDINAL, 32), std::to_string(program.Pid()));
}

// -geometry as X11 programs take it (XWMGeometry), the stock modes' size for
// what it leaves out; the size hints say which parts the user gave.
struct TGeometryCase {
    const char* Name;
    const char* Geometry; // empty: no -geometry
    // The expected place and size; a negative X or Y counts from the
    // screen's right or bottom edge; 0 for a side: the stock size.
    int X, Y, Width, Height;
    long UserFlags; // USPosition, USSize
};

const TGeometryCase geometryCases[] = {
    {"size_and_place", "200x100+10+10", 10, 10, 200, 100, USPosition | USSize},
    {"from_the_bottom_right", "300x200-0-0", -300, -200, 300, 200, USPosition | USSize},
    {"place_only", "+50+60", 50, 60, 0, 0, USPosition},
    {"size_only", "640x480", 0, 0, 640, 480, USSize},
    {"larger_than_the_screen", "2000x1500", 0, 0, 2000, 1500, USSize},
    {"none", "", 0, 0, 0, 0, 0},
};

class DisplayModeGeometry : public DisplayModeInItsOwnWindow, public testing::WithParamInterface<TGeometryCase> {};

TEST_P(DisplayModeGeometry, GivesThatWindowWithItsHints)
{
    const TGeometryCase& c = GetParam();
    const int width = c.Width ? c.Width : std::min(StockWidth, ScreenWidth());
    const int height = c.Height ? c.Height : std::min(StockHeight, ScreenHeight());
    const int x = c.X < 0 ? ScreenWidth() + c.X : c.X, y = c.Y < 0 ? ScreenHeight() + c.Y : c.Y;
    std::vector<std::string> arguments{"--window", "--delay", "10000"};
    if (*c.Geometry) {
        arguments.emplace_back("-geometry");
        arguments.emplace_back(c.Geometry);
    }
    TProgram program(arguments);
    ASSERT_GT(program.Pid(), 0);
    const Window window = FindOwnWindow();
    ASSERT_NE(window, Window(0)) << "no window of class portena " << AfterGiveUp();

    Window root = 0, child = 0;
    int atX = 0, atY = 0, rootX = 0, rootY = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    ASSERT_TRUE(XGetGeometry(FDisplay, window, &root, &atX, &atY, &w, &h, &border, &depth));
    XTranslateCoordinates(FDisplay, window, root, 0, 0, &rootX, &rootY, &child);
    EXPECT_EQ(rootX, x);
    EXPECT_EQ(rootY, y);
    EXPECT_EQ(int(w), width);
    EXPECT_EQ(int(h), height);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(FDisplay, window, &hints, &supplied)) << "no WM_NORMAL_HINTS";
    EXPECT_EQ(hints.flags & (USPosition | USSize), c.UserFlags);
    EXPECT_EQ(hints.flags & (PPosition | PSize),
              (c.UserFlags & USPosition ? 0 : PPosition) | (c.UserFlags & USSize ? 0 : PSize));
    EXPECT_TRUE(ShowsAnything(window, std::min(width, ScreenWidth() - x), std::min(height, ScreenHeight() - y)));
}

INSTANTIATE_TEST_SUITE_P(Geometries, DisplayModeGeometry, testing::ValuesIn(geometryCases),
                         [](const testing::TestParamInfo<TGeometryCase>& info) { return info.param.Name; });

// A geometry that gives no window is refused with the reason, as a bad value is.
struct TBadGeometryCase {
    const char* Name;
    const char* Geometry;
    const char* Reason;
};

class DisplayModeBadGeometry : public DisplayModeOnXvfb, public testing::WithParamInterface<TBadGeometryCase> {};

TEST_P(DisplayModeBadGeometry, IsRefusedWithItsReason)
{
    const std::string output =
        OutputOf(std::string(PORTENA_PROGRAM " --window -geometry '") + GetParam().Geometry + "' 2>&1 >/dev/null");
    EXPECT_NE(output.find(GetParam().Reason), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("exit 1\n")) << output;
}

// Xlib reads each number unchecked: one too long for an int wraps.
const TBadGeometryCase badGeometryCases[] = {
    {"words", "large", "not a geometry"},
    {"trailing_junk", "200x100+10+10z", "not a geometry"},
    {"no_width", "0x100", "1 x 1 to 32767 x 32767"},
    {"wider_than_x_allows", "32768x100", "1 x 1 to 32767 x 32767"},
    {"a_width_that_wraps", "4294967297x100", "1 x 1 to 32767 x 32767"},
    {"right_of_x_s_places", "100x100+99999+0", "at -32768 to 32767"},
    {"above_x_s_places", "100x100-0-32769", "at -32768 to 32767"},
    {"a_place_that_wraps", "+4294967306+0", "at -32768 to 32767"},
};

INSTANTIATE_TEST_SUITE_P(Geometries, DisplayModeBadGeometry, testing::ValuesIn(badGeometryCases),
                         [](const testing::TestParamInfo<TBadGeometryCase>& info) { return info.param.Name; });

TEST_F(DisplayModeOnXvfb, InputOnAWindowItWasGivenIsNotItsBusiness)
{
    constexpr uint32_t seed = 20240614;
    constexpr int count = 32, ticks = 30;
    const Window window = MakeWindow(200, 150);
    XSelectInput(FDisplay, window, KeyPressMask | ButtonPressMask);
    TProgram program({"--window-id", Hex(window), "--count", "32", "--delay", "2000", "--seed", "20240614",
                      "--hold-after-ticks", "30"});
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(Shows(window, 200, 150, FExpected.After(seed, count, {{200, 150}}, ticks)));
    SendKey(FDisplay, window, XK_q, 0);
    SendClick(FDisplay, window);
    // Its events come in order: the frame that the new size shows after some
    // ticks comes only after the input's turn.
    XResizeWindow(FDisplay, window, 300, 200);
    XSync(FDisplay, False);
    EXPECT_TRUE(Shows(window, 300, 200, FExpected.After(seed, count, {{200, 150}, {300, 200}}, ticks)));
    EXPECT_TRUE(program.Running());
}

struct TStopCase {
    const char* Name;
    int Signal;
};

class DisplayModeStops : public DisplayModeOnXvfb, public testing::WithParamInterface<TStopCase> {};

TEST_P(DisplayModeStops, ByThatSignalWithNoSegmentLeft)
{
    const Window window = MakeWindow(400, 300);
    TProgram program({"--window-id", Hex(window), "--count", "32", "--delay", "10000"});
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(ShowsAnything(window, 400, 300));
    EXPECT_EQ(SegmentsMadeBy(program.Pid()), FHasSharedMemory ? 1 : 0) << "while it runs";

    const TClock::time_point sent = TClock::now();
    kill(program.Pid(), GetParam().Signal);
    const std::optional<int> status = program.WaitForExit();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - sent);
    RecordProperty("milliseconds_to_exit", int(took.count()));
    std::printf("%s: ended %lld ms after the signal\n", GetParam().Name, static_cast<long long>(took.count()));
    ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().Signal) << ExitDescription(status);
    EXPECT_EQ(SegmentsMadeBy(program.Pid()), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, DisplayModeStops,
                         testing::Values(TStopCase{"SIGTERM", SIGTERM}, TStopCase{"SIGINT", SIGINT},
                                         TStopCase{"SIGHUP", SIGHUP}),
                         [](const testing::TestParamInfo<TStopCase>& info) { return info.param.Name; });

// A signal ignored when the program starts (a script's background job has
// SIGINT ignored, nohup SIGHUP) stays ignored, and SIGTERM still ends it; one
// that is not ignored ends it. A caught signal ends the run before its next
// tick, so the frame that a resize brings after some ticks shows only where
// the signal, sent before the resize, was ignored.
struct TIgnoredAtStartCase {
    const char* Name;
    const char* Trap; // the shell's trap that ignores signals before it runs the program; empty: none
    int Sent;
    bool Ignored;
};

class DisplayModeStartedWithSignalsIgnored : public DisplayModeOnXvfb,
                                             public testing::WithParamInterface<TIgnoredAtStartCase> {};

TEST_P(DisplayModeStartedWithSignalsIgnored, KeepsIgnoringThemAndEndsBySigterm)
{
    const TIgnoredAtStartCase& c = GetParam();
    constexpr uint32_t seed = 20240614;
    constexpr int count = 32, ticks = 30;
    const std::vector<TPixel> resized = FExpected.After(seed, count, {{200, 150}, {300, 200}}, ticks);
    ASSERT_NE(resized, FExpected.After(seed, count, {{200, 150}, {300, 200}}, 1)) << "no tick would show";
    const Window window = MakeWindow(200, 150);
    TProgram program({"--window-id", Hex(window), "--count", "32", "--delay", "2000", "--seed", "20240614",
                      "--hold-after-ticks", "30"},
                     {}, {"/bin/sh", "-c", std::string(c.Trap) + " exec \"$0\" \"$@\""});
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(Shows(window, 200, 150, FExpected.After(seed, count, {{200, 150}}, ticks)));
    kill(program.Pid(), c.Sent);
    if (!c.Ignored) {
        const std::optional<int> status = program.WaitForExit();
        ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == c.Sent) << ExitDescription(status);
        return;
    }
    XResizeWindow(FDisplay, window, 300, 200);
    XSync(FDisplay, False);
    EXPECT_TRUE(Shows(window, 300, 200, resized)) << "it did not go on after the signal";
    kill(program.Pid(), SIGTERM);
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << ExitDescription(status);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, DisplayModeStartedWithSignalsIgnored,
    testing::Values(TIgnoredAtStartCase{"SIGINT_ignored", "trap '' INT;", SIGINT, true},
                    TIgnoredAtStartCase{"SIGHUP_ignored", "trap '' HUP;", SIGHUP, true},
                    TIgnoredAtStartCase{"SIGINT_where_only_SIGHUP_is_ignored", "trap '' HUP;", SIGINT, false},
                    TIgnoredAtStartCase{"SIGTERM_where_it_is_ignored", "trap '' TERM;", SIGTERM, false},
                    TIgnoredAtStartCase{"SIGINT_where_nothing_is_ignored", "", SIGINT, false}),
    [](const testing::TestParamInfo<TIgnoredAtStartCase>& info) { return info.param.Name; });

// The settings tool's preview window goes when the tool closes it or is
// killed: the mode ends with it, as the given window and as XSCREENSAVER_WINDOW.
class DisplayModeLosesItsWindow : public DisplayModeOnXvfb, public testing::WithParamInterface<TTargetCase> {};

TEST_P(DisplayModeLosesItsWindow, EndsWithZeroWithNoSegmentLeft)
{
    const Window window = MakeWindow(400, 300);
    std::vector<std::string> arguments = GetParam().Arguments(window);
    for (const char* a : {"--count", "32", "--delay", "5000"})
        arguments.emplace_back(a);
    TProgram program(arguments, GetParam().Environment(window));
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(ShowsAnything(window, 400, 300));
    ASSERT_TRUE(program.Running()) << "it ended before its window";

    XDestroyWindow(FDisplay, window);
    XSync(FDisplay, False);
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ExitDescription(status);
    EXPECT_EQ(SegmentsMadeBy(program.Pid()), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, DisplayModeLosesItsWindow, testing::ValuesIn(targetCases),
                         [](const testing::TestParamInfo<TTargetCase>& info) { return info.param.Name; });

// The largest window X allows (its sizes are 16-bit, its coordinates signed).
constexpr int LargestWindow = 32767;

// The memory the process has held at most so far (VmHWM), in MB; -1 when unreadable.
long PeakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

// A window larger than the screen gets a frame of the screen's size where the
// screen shows it: the screen shows the whole picture, scaled to the screen,
// wherever the window's origin lies.
struct TLargeWindowCase {
    const char* Name;
    int X, Y; // the window's origin on the screen
};

const TLargeWindowCase largeWindowCases[] = {
    {"origin_on_the_screen", 0, 0},
    {"origin_off_the_screen", -5000, -3000},
};

class DisplayModeOnALargestWindow : public DisplayModeOnXvfb, public testing::WithParamInterface<TLargeWindowCase> {};

TEST_P(DisplayModeOnALargestWindow, ShowsTheScreensFrameInTheMemoryOfOne)
{
    constexpr uint32_t seed = 20240612;
    constexpr int count = 32, ticks = 10;
    const int screenWidth = DisplayWidth(FDisplay, DefaultScreen(FDisplay));
    const int screenHeight = DisplayHeight(FDisplay, DefaultScreen(FDisplay));
    const Window window = MakeWindow(LargestWindow, LargestWindow, GetParam().X, GetParam().Y);
    TProgram program({"--window-id", Hex(window), "--count", "32", "--delay", "2000", "--seed", "20240612",
                      "--hold-after-ticks", "10"});
    ASSERT_GT(program.Pid(), 0);

    EXPECT_TRUE(Shows(DefaultRootWindow(FDisplay), screenWidth, screenHeight,
                      FExpected.After(seed, count, {{screenWidth, screenHeight}}, ticks)));
    const long peak = PeakMegabytes(program.Pid());
    RecordProperty("peak_megabytes", int(peak));
    std::printf("%s: peak memory %ld MB\n", GetParam().Name, peak);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 300);
    EXPECT_TRUE(program.Running());
}

INSTANTIATE_TEST_SUITE_P(Placements, DisplayModeOnALargestWindow, testing::ValuesIn(largeWindowCases),
                         [](const testing::TestParamInfo<TLargeWindowCase>& info) { return info.param.Name; });

// Its window grown to the largest size, it still ends by a stop signal or
// with the window (the test prints how soon): what it draws is no larger than
// the screen.
struct TGrownWindowEndCase {
    const char* Name;
    void (*End)(Display*, Window, pid_t);
    int Signal; // the signal that it must die by; 0: exit 0
};

const TGrownWindowEndCase grownWindowEndCases[] = {
    {"SIGTERM", [](Display*, Window, pid_t pid) { kill(pid, SIGTERM); }, SIGTERM},
    {"window_destroyed",
     [](Display* d, Window w, pid_t) {
         XDestroyWindow(d, w);
         XSync(d, False);
     },
     0},
};

class DisplayModeOnAGrownWindow : public DisplayModeOnXvfb, public testing::WithParamInterface<TGrownWindowEndCase> {};

TEST_P(DisplayModeOnAGrownWindow, EndsWithNoSegmentLeft)
{
    const Window window = MakeWindow(400, 300);
    TProgram program({"--window-id", Hex(window), "--count", "32", "--delay", "10000"});
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(ShowsAnything(window, 400, 300));

    XResizeWindow(FDisplay, window, LargestWindow, LargestWindow);
    XSync(FDisplay, False);
    const TClock::time_point sent = TClock::now();
    GetParam().End(FDisplay, window, program.Pid());
    const std::optional<int> status = program.WaitForExit();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - sent);
    RecordProperty("milliseconds_to_exit", int(took.count()));
    std::printf("%s: ended %lld ms after it\n", GetParam().Name, static_cast<long long>(took.count()));
    const bool expected =
        status && (GetParam().Signal != 0 ? WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().Signal
                                          : WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    ASSERT_TRUE(expected) << ExitDescription(status);
    EXPECT_EQ(SegmentsMadeBy(program.Pid()), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, DisplayModeOnAGrownWindow, testing::ValuesIn(grownWindowEndCases),
                         [](const testing::TestParamInfo<TGrownWindowEndCase>& info) { return info.param.Name; });

// The picture in its own shape: covering the window, the sun stays round in a
// wide window and in a portrait one; with --stretch it is stretched as the
// window's shape stretches it. Before the first tick (a minute away) the
// window shows the placed picture alone, the oracle's background.
struct TShapeCase {
    const char* Name;
    int Width, Height;
    bool Stretch;
    double Aspect; // the sun's width : height
};

void PrintTo(const TShapeCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TShapeCase shapeCases[] = {
    {"wide_cover", 1920, 1080, false, 1.0},
    {"portrait_cover", 1080, 1920, false, 1.0},
    {"wide_stretch", 1920, 1080, true, (1920 / 640.0) / (1080 / 480.0)},
    {"portrait_stretch", 1080, 1920, true, (1080 / 640.0) / (1920 / 480.0)},
};

class DisplayModeShape : public DisplayModeOnXvfb, public testing::WithParamInterface<TShapeCase> {};

TEST_P(DisplayModeShape, KeepsTheSunRoundUnlessStretched)
{
    const TShapeCase& c = GetParam();
    ASSERT_GE(DisplayWidth(FDisplay, DefaultScreen(FDisplay)), c.Width) << "run on a screen of 1920 x 1920";
    ASSERT_GE(DisplayHeight(FDisplay, DefaultScreen(FDisplay)), c.Height) << "run on a screen of 1920 x 1920";
    const Window window = MakeWindow(c.Width, c.Height);
    std::vector<std::string> arguments{"--window-id", Hex(window), "--count", "1", "--delay", "60000000"};
    if (c.Stretch)
        arguments.emplace_back("--stretch");
    TProgram program(arguments);
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(Shows(window, c.Width, c.Height, FExpected.After(0, 1, {{c.Width, c.Height}}, 0, !c.Stretch)));

    const std::optional<double> aspect = SunAspect(Read(window, c.Width, c.Height), c.Width, c.Height);
    ASSERT_TRUE(aspect) << "no sun on the screen";
    RecordProperty("sun_aspect", std::to_string(*aspect));
    std::printf("%s: the sun's width : height is %.3f\n", c.Name, *aspect);
    EXPECT_NEAR(*aspect / c.Aspect, 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DisplayModeShape, testing::ValuesIn(shapeCases),
                         [](const testing::TestParamInfo<TShapeCase>& info) { return info.param.Name; });

// -display names the display, above $DISPLAY (here one that does not exist).
TEST_F(DisplayModeOnXvfb, DrawsOnTheDisplayThatDisplayNames)
{
    const Window window = MakeWindow(200, 150);
    TProgram program({"-display", DisplayString(FDisplay), "--window-id", Hex(window), "--delay", "10000"},
                     {"DISPLAY=:4711"});
    ASSERT_GT(program.Pid(), 0);
    EXPECT_TRUE(ShowsAnything(window, 200, 150));
}

TEST_F(DisplayModeOnXvfb, AWindowIdThatNamesNoWindowIsAClearError)
{
    TProgram program({"--window-id", "0x7ffffff"});
    ASSERT_GT(program.Pid(), 0);
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << ExitDescription(status);
}

// An InputOnly window has no pixels: the message says so, not that the
// display's pixels are of an unknown layout.
TEST_F(DisplayModeOnXvfb, AnInputOnlyWindowIsRefusedForWhatItIs)
{
    const Window window =
        XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 200, 150, 0, 0, InputOnly, nullptr, 0, nullptr);
    XMapWindow(FDisplay, window);
    XSync(FDisplay, False);
    const std::string output = OutputOf(PORTENA_PROGRAM " --window-id " + Hex(window) + " 2>&1 >/dev/null");
    EXPECT_NE(output.find("window " + Hex(window) + " is an InputOnly window: it cannot be drawn on"),
              std::string::npos)
        << output;
    EXPECT_TRUE(output.ends_with("exit 1\n")) << output;
}

// A window whose pixels are colour-map cells (PseudoColor, DirectColor, ...)
// is refused with that reason.
TEST_F(DisplayModeOnXvfb, AWindowWithoutATrueColorVisualIsRefusedForWhatItIs)
{
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(FDisplay);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(FDisplay, VisualScreenMask, &wanted, &count);
    const XVisualInfo* other = nullptr;
    for (int i = 0; i < count && !other; ++i)
        if (visuals[i].c_class != TrueColor)
            other = &visuals[i];
    ASSERT_NE(other, nullptr) << "the display offers no visual but TrueColor ones";
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(FDisplay, DefaultRootWindow(FDisplay), other->visual, AllocNone);
    const Window window = XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 200, 150, 0, other->depth,
                                        InputOutput, other->visual, CWColormap | CWBorderPixel, &attributes);
    XFree(visuals);
    XMapWindow(FDisplay, window);
    XSync(FDisplay, False);
    const std::string output = OutputOf(PORTENA_PROGRAM " --window-id " + Hex(window) + " 2>&1 >/dev/null");
    EXPECT_NE(output.find("window " + Hex(window) + " has no TrueColor visual"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("exit 1\n")) << output;
}

TEST(DisplayModeCommandLine, HelpPrintsTheUsageToStandardOutputAndExitsWithZero)
{
    for (const char* option : {"--help", "-h", "-help"}) {
        const std::string output = OutputOf(std::string(PORTENA_PROGRAM " ") + option + " 2>/dev/null");
        EXPECT_TRUE(output.starts_with("usage: portena")) << option << ": " << output;
        EXPECT_NE(output.find("--display NAME"), std::string::npos) << option;
        EXPECT_TRUE(output.ends_with("exit 0\n")) << option << ": " << output;
    }
}

TEST(DisplayModeCommandLine, AnUnknownOptionPrintsTheUsageToStandardErrorAndExitsWithOne)
{
    // Standard error into the pipe, standard output away: the usage must be on the former.
    FILE* run = popen(PORTENA_PROGRAM " --speed 3 2>&1 >/dev/null; echo \"exit $?\"", "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, run))
        output += chunk;
    pclose(run);
    EXPECT_NE(output.find("unknown option \"--speed\""), std::string::npos) << output;
    EXPECT_NE(output.find("usage: portena"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("exit 1\n")) << output;
}

} // namespace
