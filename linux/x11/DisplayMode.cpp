#include "linux/x11/DisplayMode.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "classlib/portable/Exception.h"
#include "linux/x11/FrameBounds.h"
#include "linux/x11/FrameImage.h"
#include "scene/EmbeddedPictures.h"
#include "scene/DropScene.h"
#include "linux/common/StopSignals.h"
#include "linux/x11/XErrors.h"
#include "program/Product.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TDisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using TDisplayOwner = std::unique_ptr<Display, TDisplayCloser>;

class TGcOwner {
public:
    TGcOwner(Display* display, Drawable drawable) : FDisplay(display), FGc(XCreateGC(display, drawable, 0, nullptr)) {}
    ~TGcOwner() { XFreeGC(FDisplay, FGc); }
    TGcOwner(const TGcOwner&) = delete;
    TGcOwner& operator=(const TGcOwner&) = delete;
    GC Get() const { return FGc; }

private:
    Display* FDisplay;
    GC FGc;
};

const char WindowTitle[] = PORTENA_PRODUCT_NAME;

std::string Hex(unsigned long id)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// Where --root draws: XScreenSaver names its own window in the environment.
Window RootTarget(Display* display)
{
    if (const char* named = std::getenv("XSCREENSAVER_WINDOW")) {
        if (const std::optional<unsigned long> id = ReadWindowId(named))
            return Window(*id);
        throw Exception(std::string("XSCREENSAVER_WINDOW \"") + named + "\" is not a window id");
    }
    return DefaultRootWindow(display);
}

class TDisplayMode {
public:
    TDisplayMode(const TDisplayModeOptions& options, Display* display);
    ~TDisplayMode();
    TDisplayMode(const TDisplayMode&) = delete;
    TDisplayMode& operator=(const TDisplayMode&) = delete;

    void Run(const TStopSignals& signals);

private:
    Window OpenWindow();
    void Place(int windowWidth, int windowHeight);
    void Resize(const TPixelRect& bounds);
    void PutWholeFrame();
    void Tick();
    void DrawFps();
    void Handle(const XEvent& event);
    bool WindowGoneIn(const TXErrorRecord& errors) const;
    void NoteErrors();
    bool Animating() const;

    const TDisplayModeOptions FOptions;
    Display* FDisplay;
    const bool FOwnWindow;
    const TEmbeddedPictures FPictures;
    TDropScene FScene;
    Atom FDeleteWindow;
    Window FWindow;
    Window FRoot = 0; // of the window's screen
    Visual* FVisual = nullptr;
    int FDepth = 0;
    TGcOwner FGc;
    TGcOwner FTextGc;
    std::unique_ptr<TFrameImage> FImage;
    TPixelRect FBounds; // the frame's place in the window (FrameBounds)
    int FTicksAtThisSize = 0;
    bool FWindowGone = false;
    bool FEnded = false;
    TClock::time_point FFpsSince = TClock::now();
    int FFpsTicks = 0;
    std::string FFpsText;
};

TDisplayMode::TDisplayMode(const TDisplayModeOptions& options, Display* display)
    : FOptions(options), FDisplay(display), FOwnWindow(options.Target == TDrawTarget::OwnWindow),
      FPictures(DecodeEmbeddedPictures()),
      FScene(FPictures.Background.View(), {FPictures.SweatStrip.View()}, {options.Count},
             options.Seed.value_or(static_cast<uint32_t>(std::time(nullptr))),
             {TScaling::Smooth, options.Stretch ? TFit::Stretch : TFit::Cover}),
      FDeleteWindow(XInternAtom(display, "WM_DELETE_WINDOW", False)), FWindow(OpenWindow()), FGc(display, FWindow),
      FTextGc(display, FWindow)
{
    XSetForeground(FDisplay, FTextGc.Get(), WhitePixel(FDisplay, DefaultScreen(FDisplay)));
    XSetBackground(FDisplay, FTextGc.Get(), BlackPixel(FDisplay, DefaultScreen(FDisplay)));
    XWindowAttributes attributes{};
    XGetWindowAttributes(FDisplay, FWindow, &attributes);
    FRoot = attributes.root;
    FVisual = attributes.visual;
    FDepth = attributes.depth;
    Place(attributes.width, attributes.height);
    if (FOwnWindow)
        XMapRaised(FDisplay, FWindow);
}

TDisplayMode::~TDisplayMode()
{
    FImage.reset();
    if (FOwnWindow && !FWindowGone)
        XDestroyWindow(FDisplay, FWindow);
    XSync(FDisplay, False);
}

// The screen's default visual where it is TrueColor, else its deepest
// TrueColor one whose bits are all colour: the frame needs pixels that are
// colours, not colour-map cells, and an alpha channel that it leaves at 0
// would show nothing under a compositor.
XVisualInfo TrueColorVisual(Display* display, int screen)
{
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
    XVisualInfo chosen{};
    for (int i = 0; i < count; ++i) {
        if (found[i].visual == DefaultVisual(display, screen)) {
            chosen = found[i];
            break;
        }
        const unsigned long colourBits = found[i].red_mask | found[i].green_mask | found[i].blue_mask;
        if (std::popcount(colourBits) == found[i].depth && (!chosen.visual || found[i].depth > chosen.depth))
            chosen = found[i];
    }
    if (found)
        XFree(found);
    if (!chosen.visual)
        throw Exception("the display has no TrueColor visual to draw the picture with");
    return chosen;
}

// The keys that end XScreenSaver's own modes in their windows: q, Escape and
// Ctrl+C; any other key, like a click, is someone trying the mode out.
bool EndsTheDemo(XKeyEvent key)
{
    char text[8] = "";
    KeySym symbol = NoSymbol;
    const int length = XLookupString(&key, text, sizeof text, &symbol, nullptr);
    return symbol == XK_Escape || (length == 1 && (text[0] == 'q' || text[0] == 'Q' || text[0] == '\x03'));
}

// The size of XScreenSaver's own modes' windows, where the screen has room.
constexpr int DefaultWindowWidth = 1280, DefaultWindowHeight = 720;

// The own window's place and size and the hints that say so to the window
// manager: -geometry as X11 programs take it, the rest from the default.
XSizeHints OwnWindowHints(Display* display, int screen, const std::string& geometry)
{
    XSizeHints hints{};
    const char* user = geometry.empty() ? nullptr : geometry.c_str();
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    const int given = user ? XParseGeometry(user, &x, &y, &width, &height) : 0;
    if (user && given == NoValue)
        throw Exception("-geometry \"" + geometry + "\": not a geometry (WIDTHxHEIGHT+X+Y, or a part of it)");
    // X counts a window's sides in 16 bits, and its places as signed. Xlib
    // reads each number into an int unchecked, so a longer one may wrap into
    // the range: it is refused by its length first.
    size_t digits = 0, longest = 0;
    for (const char c : geometry)
        longest = std::max(longest, digits = c >= '0' && c <= '9' ? digits + 1 : 0);
    const auto outside = [](unsigned side) { return side < 1 || side > 32767; };
    const auto away = [](int place) { return place < -32768 || place > 32767; };
    if (longest > 5 || (given & WidthValue && outside(width)) || (given & HeightValue && outside(height)) ||
        (given & XValue && away(x)) || (given & YValue && away(y)))
        throw Exception("-geometry \"" + geometry + "\": a window is 1 x 1 to 32767 x 32767, at -32768 to 32767");
    const std::string fallback = std::to_string(std::min(DefaultWindowWidth, DisplayWidth(display, screen))) + "x" +
                                 std::to_string(std::min(DefaultWindowHeight, DisplayHeight(display, screen))) + "+0+0";
    XWMGeometry(display, screen, user, fallback.c_str(), 0, &hints, &hints.x, &hints.y, &hints.width, &hints.height,
                &hints.win_gravity);
    hints.flags = PWinGravity | (given & (WidthValue | HeightValue) ? USSize : PSize) |
                  (given & (XValue | YValue) ? USPosition : PPosition);
    return hints;
}

Window TDisplayMode::OpenWindow()
{
    if (FOwnWindow) {
        const int screen = DefaultScreen(FDisplay);
        const Window root = RootWindow(FDisplay, screen);
        const XVisualInfo visual = TrueColorVisual(FDisplay, screen);
        XSetWindowAttributes attributes{};
        attributes.colormap = visual.visual == DefaultVisual(FDisplay, screen)
                                  ? DefaultColormap(FDisplay, screen)
                                  : XCreateColormap(FDisplay, root, visual.visual, AllocNone);
        attributes.background_pixel = 0; // black in every TrueColor layout
        attributes.border_pixel = 0;
        attributes.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask;
        XSizeHints hints = OwnWindowHints(FDisplay, screen, FOptions.Geometry);
        const Window window = XCreateWindow(FDisplay, root, hints.x, hints.y, unsigned(hints.width),
                                            unsigned(hints.height), 0, visual.depth, InputOutput, visual.visual,
                                            CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
        Atom protocols[] = {FDeleteWindow};
        XSetWMProtocols(FDisplay, window, protocols, 1);
        char name[] = "portena", className[] = "Portena";
        XClassHint classHint{name, className};
        Xutf8SetWMProperties(FDisplay, window, WindowTitle, WindowTitle, nullptr, 0, &hints, nullptr, &classHint);
        // What window managers and wmctrl read: the name in UTF-8, and whose window it is.
        XChangeProperty(FDisplay, window, XInternAtom(FDisplay, "_NET_WM_NAME", False),
                        XInternAtom(FDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(WindowTitle), int(std::strlen(WindowTitle)));
        const long pid = long(getpid());
        XChangeProperty(FDisplay, window, XInternAtom(FDisplay, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        return window;
    }
    const Window window = FOptions.Target == TDrawTarget::Root ? RootTarget(FDisplay) : Window(FOptions.WindowId);
    XWindowAttributes attributes{};
    TakeXErrors();
    if (!XGetWindowAttributes(FDisplay, window, &attributes) || TakeXErrors().Count > 0)
        throw Exception("there is no window " + Hex(window));
    if (attributes.c_class == InputOnly)
        throw Exception("the window " + Hex(window) + " is an InputOnly window: it cannot be drawn on");
    if (attributes.visual->c_class != TrueColor)
        throw Exception("the window " + Hex(window) +
                        " has no TrueColor visual: its pixels are colour-map cells, not colours");
    // Input on a window that XScreenSaver gives us is its business; only
    // the size and the exposures are ours.
    XSelectInput(FDisplay, window, StructureNotifyMask | ExposureMask);
    return window;
}

// Sizes the frame for the window's size and its place on the screen now; a
// frame that only moves in the window keeps its drops.
void TDisplayMode::Place(int windowWidth, int windowHeight)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(FDisplay, FWindow, FRoot, 0, 0, &x, &y, &child);
    Window root = 0;
    int rootX = 0, rootY = 0;
    unsigned screenWidth = 1, screenHeight = 1, border = 0, depth = 0;
    XGetGeometry(FDisplay, FRoot, &root, &rootX, &rootY, &screenWidth, &screenHeight, &border, &depth);
    const TPixelRect bounds = FrameBounds(windowWidth, windowHeight, x, y, int(screenWidth), int(screenHeight));
    if (FImage && bounds.Width() == FBounds.Width() && bounds.Height() == FBounds.Height()) {
        if (bounds != FBounds) {
            FBounds = bounds;
            PutWholeFrame();
        }
        return;
    }
    Resize(bounds);
}

void TDisplayMode::Resize(const TPixelRect& bounds)
{
    NoteErrors(); // what came before, so that only the new frame's errors count below
    // The old frame goes first: never two of them in memory.
    FImage.reset();
    FImage = std::make_unique<TFrameImage>(FDisplay, FVisual, FDepth, bounds.Width(), bounds.Height(), true);
    FBounds = bounds;
    FScene.Resize(FImage->View());
    FTicksAtThisSize = 0;
    PutWholeFrame();
    // A server short of memory refuses a new frame at once: that is an end
    // with its reason, not a run that shows nothing.
    XSync(FDisplay, False);
    const TXErrorRecord errors = TakeXErrors();
    if (WindowGoneIn(errors)) {
        FWindowGone = FEnded = true;
    } else if (errors.Count > 0) {
        char text[128] = "";
        XGetErrorText(FDisplay, errors.LastCode, text, sizeof text);
        throw Exception("the X server refused the frame of " + std::to_string(bounds.Width()) + " x " +
                        std::to_string(bounds.Height()) + ": " + text);
    }
}

void TDisplayMode::PutWholeFrame()
{
    if (!FWindowGone)
        FImage->Put(FWindow, FGc.Get(), TPixelRect{0, 0, FBounds.Width(), FBounds.Height()}, FBounds.Left, FBounds.Top);
}

bool TDisplayMode::Animating() const
{
    return !FWindowGone && !(FOptions.HoldAfterTicks && FTicksAtThisSize >= *FOptions.HoldAfterTicks);
}

void TDisplayMode::Tick()
{
    for (const TPixelRect& changed : FScene.Tick(FImage->View()))
        FImage->Put(FWindow, FGc.Get(), changed, FBounds.Left, FBounds.Top);
    ++FTicksAtThisSize;
    if (FOptions.ShowFps)
        DrawFps();
    // The server reads a shared frame when it gets to the request: the next
    // tick may draw into it only once it has.
    XSync(FDisplay, False);
}

void TDisplayMode::DrawFps()
{
    ++FFpsTicks;
    const TClock::time_point now = TClock::now();
    const double seconds = std::chrono::duration<double>(now - FFpsSince).count();
    if (FFpsText.empty()) {
        // A figure over the first tick alone would say little.
        FFpsText = " -- fps ";
        FFpsSince = now;
        FFpsTicks = 0;
    } else if (seconds >= 1) {
        char text[32];
        std::snprintf(text, sizeof text, " %.1f fps ", FFpsTicks / seconds);
        FFpsText = text;
        FFpsSince = now;
        FFpsTicks = 0;
    }
    XDrawImageString(FDisplay, FWindow, FTextGc.Get(), FBounds.Left + 8, FBounds.Top + 20, FFpsText.data(),
                     int(FFpsText.size()));
}

void TDisplayMode::Handle(const XEvent& event)
{
    switch (event.type) {
    case ConfigureNotify:
        // A move matters too: it changes what the screen shows of a window
        // larger than the screen.
        if (event.xconfigure.window == FWindow && !FWindowGone)
            Place(event.xconfigure.width, event.xconfigure.height);
        break;
    case Expose:
        if (event.xexpose.window == FWindow && event.xexpose.count == 0)
            PutWholeFrame();
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == FWindow)
            FWindowGone = FEnded = true;
        break;
    case KeyPress:
        FEnded = FOwnWindow && EndsTheDemo(event.xkey);
        break;
    case ClientMessage:
        if (FOwnWindow && Atom(event.xclient.data.l[0]) == FDeleteWindow)
            FEnded = true;
        break;
    default:
        break;
    }
}

// A window destroyed under us shows as an error on the next request that
// names it, if its DestroyNotify did not come first. Its owner is gone (the
// settings tool closed its preview, or was killed): so is our reason to run.
bool TDisplayMode::WindowGoneIn(const TXErrorRecord& errors) const
{
    return errors.Count > 0 && (errors.LastCode == BadWindow || errors.LastCode == BadDrawable) &&
           errors.LastResource == FWindow;
}

void TDisplayMode::NoteErrors()
{
    if (WindowGoneIn(TakeXErrors()))
        FWindowGone = FEnded = true;
}

void TDisplayMode::Run(const TStopSignals& signals)
{
    const auto delay = std::chrono::microseconds(FOptions.DelayMicroseconds);
    TClock::time_point next = TClock::now() + delay;
    while (!FEnded && !signals.Raised()) {
        while (!FEnded && XPending(FDisplay) > 0) {
            XEvent event;
            XNextEvent(FDisplay, &event);
            Handle(event);
        }
        NoteErrors();
        if (FEnded || signals.Raised())
            break;
        const TClock::time_point now = TClock::now();
        if (Animating() && now >= next) {
            Tick();
            NoteErrors();
            next = std::max(next + delay, now);
            continue;
        }
        pollfd watched[] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {signals.ReadEnd(), POLLIN, 0}};
        timespec timeout{};
        const timespec* wait = nullptr; // nothing to draw: only an event or a signal wakes it
        if (Animating()) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count();
            timeout.tv_sec = time_t(left / 1000000000);
            timeout.tv_nsec = long(left % 1000000000);
            wait = &timeout;
        }
        if (ppoll(watched, 2, wait, nullptr) < 0 && errno != EINTR)
            throw Exception("cannot wait for the display");
    }
}

} // namespace

int RunDisplayMode(const TDisplayModeOptions& options)
{
    const TStopSignals signals;
    RecordXErrors();
    const char* name = options.DisplayName.empty() ? nullptr : options.DisplayName.c_str();
    {
        const TDisplayOwner display(XOpenDisplay(name));
        if (!display) {
            const char* shown = name ? name : std::getenv("DISPLAY");
            throw Exception(std::string("cannot open the display \"") + (shown ? shown : "") + "\"");
        }
        TDisplayMode mode(options, display.get());
        mode.Run(signals);
    }
    return signals.Signal();
}
