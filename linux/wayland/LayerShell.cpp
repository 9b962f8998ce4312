#include "linux/wayland/LayerShell.h"

#include <glib-unix.h>
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "classlib/portable/Exception.h"
#include "linux/common/StopSignals.h"
#include "fractional-scale-v1-client-protocol.h"
#include "linux/wayland/Damage.h"
#include "linux/wayland/ShmBuffer.h"
#include "linux/wayland/SurfaceScale.h"
#include "viewporter-client-protocol.h"
#include "scene/DropScene.h"
#include "scene/EmbeddedPictures.h"
#include "program/Product.h"

namespace {

using TClock = std::chrono::steady_clock;

// A pointer that moves no more than this far, in logical pixels each way, is
// a hand resting on the mouse or a compositor placing it, not someone back.
constexpr double PointerSlack = 2;

class TLayerShell;

// One output's surface, covering it. GTK makes it and gives it its layer and
// its input; its frames are ours, in two buffers of the output's device
// pixels that the scene draws into in turn: GTK itself never paints it.
class TOutputSurface {
public:
    TOutputSurface(TLayerShell& shell, GdkMonitor* monitor, uint32_t seed);
    ~TOutputSurface();
    TOutputSurface(const TOutputSurface&) = delete;
    TOutputSurface& operator=(const TOutputSurface&) = delete;

    GdkMonitor* Monitor() const { return FMonitor; }

private:
    void Realize();
    void Mapped();
    void Place();
    void Tick();
    void ArmTick();
    void FrameDone();
    TShmBuffer* FreeBuffer();
    void Present(TShmBuffer& buffer, std::span<const TPixelRect> changed);
    void DrawFps(TShmBuffer& buffer, std::vector<TPixelRect>& changed);
    bool Input(const GdkEvent* event);

    TLayerShell& FShell;
    GdkMonitor* const FMonitor;
    TDropScene FScene;
    GtkWidget* const FWindow;
    wl_surface* FSurface = nullptr;
    int FScale120 = 0;    // of the frames: device pixels per 120 logical ones
    int FBufferScale = 1; // what the compositor is told: the scale where it is whole, else 1 and a viewport
    int FLogicalWidth = 0, FLogicalHeight = 0;
    int FPreferred120 = 0; // the compositor's fractional scale for the surface, where it says one
    wp_viewport* FViewport = nullptr;
    wp_fractional_scale_v1* FFractional = nullptr;
    gulong FScaleHandler = 0;
    std::array<std::unique_ptr<TShmBuffer>, 2> FBuffers;
    TShmBuffer* FShown = nullptr;  // the last one committed: the frame as it stands
    wl_callback* FFrame = nullptr; // the compositor's word that the last frame was shown
    wl_callback* FConfiguring = nullptr;
    bool FConfigured = false;
    bool FTickWaits = false; // for a buffer that the compositor still reads
    guint FTimer = 0;
    TClock::time_point FNext;
    int FTicksAtThisSize = 0;
    TClock::time_point FFpsSince = TClock::now();
    int FFpsTicks = 0;
    std::string FFpsText;
};

class TLayerShell {
public:
    TLayerShell(const TDisplayModeOptions& options, GdkDisplay* display);
    ~TLayerShell();
    TLayerShell(const TLayerShell&) = delete;
    TLayerShell& operator=(const TLayerShell&) = delete;

    void Run(const TStopSignals& signals);

    const TDisplayModeOptions& Options() const { return FOptions; }
    const TEmbeddedPictures& Pictures() const { return FPictures; }
    bool Saver() const { return FOptions.Target == TDrawTarget::Saver; }
    wl_shm* Shm() const { return FShm; }
    wp_viewporter* Viewporter() const { return FViewporter; }
    wp_fractional_scale_manager_v1* FractionalScales() const { return FFractionalScales; }

    // Every callback runs through here: an exception ends the run with its
    // reason (Run throws it again), never crossing GTK's frames.
    template <typename TAction> auto Guarded(TAction&& action) noexcept -> decltype(action())
    {
        try {
            return action();
        } catch (const std::exception& e) {
            Fail(e.what());
        } catch (...) {
            Fail("an unknown error");
        }
        return decltype(action())();
    }
    void End();
    // The pointer seen at (x, y) in logical pixels of the layout: true once
    // it has moved beyond the slack from where it was first seen.
    bool PointerMoved(double x, double y);
    void Closed(GdkMonitor* monitor);

private:
    void Add(GdkMonitor* monitor);
    void Remove(GdkMonitor* monitor);
    void Fail(const std::string& reason);
    void CheckClosed();

    const TDisplayModeOptions FOptions;
    GdkDisplay* const FDisplay;
    const TEmbeddedPictures FPictures;
    const uint32_t FSeed;
    uint32_t FMade = 0;
    wl_registry* FRegistry = nullptr;
    wl_shm* FShm = nullptr;
    wp_viewporter* FViewporter = nullptr;
    wp_fractional_scale_manager_v1* FFractionalScales = nullptr;
    std::vector<std::unique_ptr<TOutputSurface>> FSurfaces;
    std::vector<GdkMonitor*> FClosed; // whose surface the compositor closed, for CheckClosed
    bool FPointerSeen = false;
    double FPointerX = 0, FPointerY = 0;
    std::string FFailure;
    gulong FAddedHandler = 0, FRemovedHandler = 0;
};

TOutputSurface::TOutputSurface(TLayerShell& shell, GdkMonitor* monitor, uint32_t seed)
    : FShell(shell), FMonitor(GDK_MONITOR(g_object_ref(monitor))),
      FScene(shell.Pictures().Background.View(), {shell.Pictures().SweatStrip.View()}, {shell.Options().Count}, seed,
             {TScaling::Smooth, shell.Options().Stretch ? TFit::Stretch : TFit::Cover}),
      FWindow(gtk_window_new(GTK_WINDOW_TOPLEVEL))
{
    GtkWindow* window = GTK_WINDOW(FWindow);
    gtk_window_set_title(window, PORTENA_PRODUCT_NAME);
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, "portena");
    gtk_layer_set_layer(window, shell.Saver() ? GTK_LAYER_SHELL_LAYER_OVERLAY : GTK_LAYER_SHELL_LAYER_BACKGROUND);
    gtk_layer_set_monitor(window, monitor);
    for (const GtkLayerShellEdge edge :
         {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT, GTK_LAYER_SHELL_EDGE_TOP, GTK_LAYER_SHELL_EDGE_BOTTOM})
        gtk_layer_set_anchor(window, edge, TRUE);
    // The whole output, panels' reserved edges too.
    gtk_layer_set_exclusive_zone(window, -1);
    gtk_layer_set_keyboard_mode(window, shell.Saver() ? GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE
                                                      : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
    gtk_widget_set_app_paintable(FWindow, TRUE);
    if (shell.Saver())
        gtk_widget_add_events(FWindow, GDK_KEY_PRESS_MASK | GDK_BUTTON_PRESS_MASK | GDK_POINTER_MOTION_MASK |
                                           GDK_ENTER_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                                           GDK_TOUCH_MASK);

    g_signal_connect_swapped(
        FWindow, "realize",
        G_CALLBACK(+[](TOutputSurface* self) { self->FShell.Guarded([self] { self->Realize(); }); }), this);
    // Sized as the output from the start, so that the first frame is the
    // right one; the layer shell's size then comes as an allocation.
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    gtk_window_set_default_size(window, std::max(area.width, 1), std::max(area.height, 1));
    const auto place = G_CALLBACK(+[](TOutputSurface* self) { self->FShell.Guarded([self] { self->Place(); }); });
    g_signal_connect_swapped(FWindow, "size-allocate", place, this);
    g_signal_connect_data(FWindow, "map",
                          G_CALLBACK(+[](TOutputSurface* self) { self->FShell.Guarded([self] { self->Mapped(); }); }),
                          this, nullptr, GConnectFlags(G_CONNECT_SWAPPED | G_CONNECT_AFTER));
    FScaleHandler = g_signal_connect_swapped(FMonitor, "notify::scale-factor", place, this);
    // The layer shell closes a surface by asking the window to close.
    g_signal_connect(FWindow, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, TOutputSurface* self) -> gboolean {
                         self->FShell.Guarded([self] { self->FShell.Closed(self->FMonitor); });
                         return TRUE;
                     }),
                     this);
    if (shell.Saver())
        for (const char* signal : {"key-press-event", "button-press-event", "motion-notify-event", "enter-notify-event",
                                   "scroll-event", "touch-event"})
            g_signal_connect(FWindow, signal,
                             G_CALLBACK(+[](GtkWidget*, GdkEvent* event, TOutputSurface* self) -> gboolean {
                                 return self->FShell.Guarded([self, event] { return self->Input(event); });
                             }),
                             this);
    gtk_widget_show(FWindow);
}

TOutputSurface::~TOutputSurface()
{
    if (FTimer != 0)
        g_source_remove(FTimer);
    if (FFrame)
        wl_callback_destroy(FFrame);
    if (FConfiguring)
        wl_callback_destroy(FConfiguring);
    if (FFractional)
        wp_fractional_scale_v1_destroy(FFractional);
    if (FViewport)
        wp_viewport_destroy(FViewport);
    g_signal_handler_disconnect(FMonitor, FScaleHandler);
    gtk_widget_destroy(FWindow);
    FBuffers = {};
    g_object_unref(FMonitor);
}

void TOutputSurface::Realize()
{
    GdkWindow* window = gtk_widget_get_window(FWindow);
    // The frames are ours alone: GTK paints nothing over them.
    gdk_window_freeze_updates(window);
    FSurface = gdk_wayland_window_get_wl_surface(window);
    // Where the compositor scales by fractions, the frames are drawn at the
    // output's own pixels and shown through a viewport at the surface's size.
    if (FShell.Viewporter() && FShell.FractionalScales()) {
        FViewport = wp_viewporter_get_viewport(FShell.Viewporter(), FSurface);
        FFractional = wp_fractional_scale_manager_v1_get_fractional_scale(FShell.FractionalScales(), FSurface);
        static const wp_fractional_scale_v1_listener listener = {
            [](void* data, wp_fractional_scale_v1*, uint32_t scale) {
                auto* self = static_cast<TOutputSurface*>(data);
                self->FPreferred120 = int(std::min<uint32_t>(scale, 120 * 64));
                self->FShell.Guarded([self] { self->Place(); });
            }};
        wp_fractional_scale_v1_add_listener(FFractional, &listener, this);
    }
    if (FShell.Saver()) {
        GdkCursor* none = gdk_cursor_new_for_display(gdk_window_get_display(window), GDK_BLANK_CURSOR);
        gdk_window_set_cursor(window, none);
        g_object_unref(none);
    } else {
        // Clicks on the wallpaper go to the desktop under it, as on any background.
        wl_region* nothing =
            wl_compositor_create_region(gdk_wayland_display_get_wl_compositor(gdk_window_get_display(window)));
        wl_surface_set_input_region(FSurface, nothing);
        wl_region_destroy(nothing);
    }
}

// The layer surface is made at the map, and takes no frame until the
// compositor has configured it: a round trip after the map brings that, and
// the allocation after it the configured size.
void TOutputSurface::Mapped()
{
    if (FConfiguring)
        wl_callback_destroy(FConfiguring);
    FConfiguring = wl_display_sync(gdk_wayland_display_get_wl_display(gtk_widget_get_display(FWindow)));
    static const wl_callback_listener listener = {[](void* data, wl_callback*, uint32_t) {
        auto* self = static_cast<TOutputSurface*>(data);
        wl_callback_destroy(self->FConfiguring);
        self->FConfiguring = nullptr;
        self->FConfigured = true;
        // The configured size reaches the window at its next allocation.
        gtk_widget_queue_resize(self->FWindow);
    }};
    wl_callback_add_listener(FConfiguring, &listener, this);
}

// Sizes the frames for the surface's size at the output's scale; the drops
// start afresh at each new size.
void TOutputSurface::Place()
{
    if (!FConfigured)
        return;
    // The output's own scale: the buffers are ours, whatever GTK would paint at.
    const int logicalWidth = gtk_widget_get_allocated_width(FWindow);
    const int logicalHeight = gtk_widget_get_allocated_height(FWindow);
    const int scale120 = FPreferred120 > 0 ? FPreferred120 : 120 * std::max(gdk_monitor_get_scale_factor(FMonitor), 1);
    const TSurfaceFrame frame = SurfaceFrame(logicalWidth, logicalHeight, scale120);
    const int width = frame.Width, height = frame.Height;
    const TPixelView now = FShown ? FShown->View() : TPixelView{};
    if (width < 1 || height < 1 ||
        (scale120 == FScale120 && now.Width == width && now.Height == height && logicalWidth == FLogicalWidth &&
         logicalHeight == FLogicalHeight))
        return;
    // The old frames go first: never more than two in memory.
    FShown = nullptr;
    FBuffers = {};
    for (std::unique_ptr<TShmBuffer>& buffer : FBuffers) {
        buffer = std::make_unique<TShmBuffer>(FShell.Shm(), width, height);
        buffer->Released = [this] {
            if (FTickWaits)
                ArmTick();
        };
    }
    FScale120 = scale120;
    FLogicalWidth = logicalWidth;
    FLogicalHeight = logicalHeight;
    FBufferScale = frame.BufferScale;
    if (FViewport)
        wp_viewport_set_destination(FViewport, frame.Viewport ? logicalWidth : -1, frame.Viewport ? logicalHeight : -1);
    FScene.Resize(FBuffers[0]->View(), frame.Cell);
    const TPixelRect whole{0, 0, width, height};
    FBuffers[1]->Behind = {whole};
    FTicksAtThisSize = 0;
    FNext = TClock::now() + std::chrono::microseconds(FShell.Options().DelayMicroseconds);
    if (FTimer != 0)
        g_source_remove(FTimer);
    FTimer = 0;
    Present(*FBuffers[0], {&whole, 1});
}

// Commits the buffer, asking to hear when it is shown: the next tick waits
// for that, so an output that shows nothing (asleep, or a compositor that
// stopped drawing it) gets none.
void TOutputSurface::Present(TShmBuffer& buffer, std::span<const TPixelRect> changed)
{
    wl_surface_set_buffer_scale(FSurface, FBufferScale);
    buffer.Attach(FSurface);
    // GTK binds a compositor older than damage in buffer pixels: the damage
    // then goes in the surface's, each rectangle widened to whole ones.
    const bool inBufferPixels =
        wl_proxy_get_version(reinterpret_cast<wl_proxy*>(FSurface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    for (const TPixelRect& r : MergeDamage(changed)) {
        if (inBufferPixels) {
            wl_surface_damage_buffer(FSurface, r.Left, r.Top, r.Width(), r.Height());
            continue;
        }
        const TPixelRect d = SurfaceDamage(r, buffer.View().Width, buffer.View().Height, FLogicalWidth, FLogicalHeight);
        wl_surface_damage(FSurface, d.Left, d.Top, d.Width(), d.Height());
    }
    if (FFrame)
        wl_callback_destroy(FFrame);
    FFrame = wl_surface_frame(FSurface);
    static const wl_callback_listener listener = {[](void* data, wl_callback*, uint32_t) {
        auto* self = static_cast<TOutputSurface*>(data);
        self->FShell.Guarded([self] { self->FrameDone(); });
    }};
    wl_callback_add_listener(FFrame, &listener, this);
    wl_surface_commit(FSurface);
    FShown = &buffer;
}

void TOutputSurface::FrameDone()
{
    wl_callback_destroy(FFrame);
    FFrame = nullptr;
    ArmTick();
}

TShmBuffer* TOutputSurface::FreeBuffer()
{
    for (const std::unique_ptr<TShmBuffer>& buffer : FBuffers)
        if (buffer.get() != FShown && !buffer->Busy())
            return buffer.get();
    return nullptr;
}

void TOutputSurface::ArmTick()
{
    const std::optional<int> hold = FShell.Options().HoldAfterTicks;
    if (FTimer != 0 || FFrame || !FShown || (hold && FTicksAtThisSize >= *hold))
        return;
    FTickWaits = false;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(FNext - TClock::now());
    FTimer = g_timeout_add(guint(std::max<int64_t>(0, wait.count())), G_SOURCE_FUNC(+[](gpointer data) -> gboolean {
                               auto* self = static_cast<TOutputSurface*>(data);
                               self->FTimer = 0;
                               self->FShell.Guarded([self] { self->Tick(); });
                               return G_SOURCE_REMOVE;
                           }),
                           this);
}

void TOutputSurface::Tick()
{
    TShmBuffer* buffer = FreeBuffer();
    if (!buffer) {
        FTickWaits = true; // until the compositor lets one go
        return;
    }
    // The buffer becomes the frame as it stands, then the scene moves on in it.
    const TPixelView target = buffer->View();
    for (const TPixelRect& r : buffer->Behind)
        DrawPixels(TConstPixelView(FShown->View()).Part(r.Left, r.Top, r.Width(), r.Height()), target, r.Left, r.Top);
    buffer->Behind.clear();
    std::vector<TPixelRect> changed;
    for (const TPixelRect& r : FScene.Tick(target))
        changed.push_back(r);
    if (FShell.Options().ShowFps)
        DrawFps(*buffer, changed);
    for (const std::unique_ptr<TShmBuffer>& other : FBuffers)
        if (other.get() != buffer)
            other->Behind.insert(other->Behind.end(), changed.begin(), changed.end());
    ++FTicksAtThisSize;
    FNext = std::max(FNext + std::chrono::microseconds(FShell.Options().DelayMicroseconds), TClock::now());
    Present(*buffer, changed);
}

void TOutputSurface::DrawFps(TShmBuffer& buffer, std::vector<TPixelRect>& changed)
{
    ++FFpsTicks;
    const TClock::time_point now = TClock::now();
    const double seconds = std::chrono::duration<double>(now - FFpsSince).count();
    if (FFpsText.empty() || seconds >= 1) {
        char text[32];
        // A figure over the first tick alone would say little.
        std::snprintf(text, sizeof text, FFpsText.empty() ? "-- fps" : "%.1f fps", FFpsTicks / seconds);
        FFpsText = text;
        FFpsSince = now;
        FFpsTicks = 0;
    }
    const TPixelView view = buffer.View();
    const double scale = FScale120 / 120.0;
    const TPixelRect box{0, 0, std::min(view.Width, int(std::ceil(120 * scale))),
                         std::min(view.Height, int(std::ceil(28 * scale)))};
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(view.Pixels), CAIRO_FORMAT_RGB24,
                                            view.Width, view.Height, int(view.Stride * sizeof(TPixel)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 4, 4, 112, 22);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, 8, 20);
    cairo_show_text(cr, FFpsText.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    changed.push_back(box);
}

bool TOutputSurface::Input(const GdkEvent* event)
{
    double x = 0, y = 0;
    switch (event->type) {
    case GDK_MOTION_NOTIFY:
    case GDK_ENTER_NOTIFY: {
        gdk_event_get_coords(event, &x, &y);
        GdkRectangle where{};
        gdk_monitor_get_geometry(FMonitor, &where);
        if (!FShell.PointerMoved(where.x + x, where.y + y))
            return false;
        break;
    }
    case GDK_KEY_PRESS:
    case GDK_BUTTON_PRESS:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
        break;
    default:
        return false;
    }
    FShell.End();
    return true;
}

uint32_t SeedFromClock()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

TLayerShell::TLayerShell(const TDisplayModeOptions& options, GdkDisplay* display)
    : FOptions(options), FDisplay(display), FPictures(DecodeEmbeddedPictures()),
      FSeed(options.Seed.value_or(SeedFromClock()))
{
    // The shared memory that the frames lie in; GTK's own is not handed out.
    wl_display* wayland = gdk_wayland_display_get_wl_display(FDisplay);
    FRegistry = wl_display_get_registry(wayland);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* self = static_cast<TLayerShell*>(data);
            const auto bind = [&](auto*& bound, const wl_interface& kind) {
                if (!bound && std::strcmp(interface, kind.name) == 0)
                    bound = static_cast<std::remove_reference_t<decltype(bound)>>(
                        wl_registry_bind(registry, name, &kind, 1));
            };
            bind(self->FShm, wl_shm_interface);
            bind(self->FViewporter, wp_viewporter_interface);
            bind(self->FFractionalScales, wp_fractional_scale_manager_v1_interface);
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(FRegistry, &listener, this);
    wl_display_roundtrip(wayland);
    if (!FShm)
        throw Exception("the Wayland compositor offers no shared memory (wl_shm) for the frames");
    for (int i = 0; i < gdk_display_get_n_monitors(FDisplay); ++i)
        Add(gdk_display_get_monitor(FDisplay, i));
    FAddedHandler = g_signal_connect(FDisplay, "monitor-added",
                                     G_CALLBACK(+[](GdkDisplay*, GdkMonitor* monitor, TLayerShell* self) {
                                         self->Guarded([self, monitor] { self->Add(monitor); });
                                     }),
                                     this);
    FRemovedHandler = g_signal_connect(FDisplay, "monitor-removed",
                                       G_CALLBACK(+[](GdkDisplay*, GdkMonitor* monitor, TLayerShell* self) {
                                           self->Guarded([self, monitor] { self->Remove(monitor); });
                                       }),
                                       this);
}

TLayerShell::~TLayerShell()
{
    g_signal_handler_disconnect(FDisplay, FAddedHandler);
    g_signal_handler_disconnect(FDisplay, FRemovedHandler);
    FSurfaces.clear();
    if (FShm)
        wl_shm_destroy(FShm);
    if (FViewporter)
        wp_viewporter_destroy(FViewporter);
    if (FFractionalScales)
        wp_fractional_scale_manager_v1_destroy(FFractionalScales);
    wl_registry_destroy(FRegistry);
}

// Each output its own drops; with a seed given, each output the same ones.
void TLayerShell::Add(GdkMonitor* monitor)
{
    FSurfaces.push_back(std::make_unique<TOutputSurface>(*this, monitor, FOptions.Seed ? FSeed : FSeed + FMade++));
}

void TLayerShell::Remove(GdkMonitor* monitor)
{
    std::erase_if(FSurfaces, [monitor](const auto& surface) { return surface->Monitor() == monitor; });
}

// The compositor closes a surface when its output goes, and may close one
// for its own reasons (a saver that has to give way). Which it was shows
// once the events that came with it are handled.
void TLayerShell::Closed(GdkMonitor* monitor)
{
    FClosed.push_back(monitor);
    if (FClosed.size() == 1)
        g_idle_add_full(G_PRIORITY_LOW, G_SOURCE_FUNC(+[](gpointer data) -> gboolean {
                            auto* self = static_cast<TLayerShell*>(data);
                            self->Guarded([self] { self->CheckClosed(); });
                            return G_SOURCE_REMOVE;
                        }),
                        this, nullptr);
}

void TLayerShell::CheckClosed()
{
    std::vector<GdkMonitor*> closed;
    closed.swap(FClosed);
    for (GdkMonitor* monitor : closed)
        if (std::ranges::any_of(FSurfaces, [monitor](const auto& surface) { return surface->Monitor() == monitor; }))
            End(); // its output is still there: the compositor wants us gone
}

bool TLayerShell::PointerMoved(double x, double y)
{
    if (!FPointerSeen) {
        FPointerSeen = true;
        FPointerX = x;
        FPointerY = y;
        return false;
    }
    return std::abs(x - FPointerX) > PointerSlack || std::abs(y - FPointerY) > PointerSlack;
}

void TLayerShell::End()
{
    if (gtk_main_level() > 0)
        gtk_main_quit();
}

void TLayerShell::Fail(const std::string& reason)
{
    if (FFailure.empty())
        FFailure = reason;
    End();
}

void TLayerShell::Run(const TStopSignals& signals)
{
    if (!FFailure.empty())
        throw Exception(FFailure);
    const guint watch = g_unix_fd_add(
        signals.ReadEnd(), G_IO_IN,
        +[](int, GIOCondition, gpointer) -> gboolean {
            gtk_main_quit();
            return G_SOURCE_CONTINUE;
        },
        nullptr);
    gtk_main();
    g_source_remove(watch);
    if (!FFailure.empty())
        throw Exception(FFailure);
}

// What --saver and --wallpaper need of the compositor, asked before GTK is,
// which would say that it is missing only in warnings of its own.
void CheckCompositor(const std::string& where)
{
    wl_display* display = wl_display_connect(where.c_str());
    if (!display)
        throw Exception("no Wayland compositor answers at \"" + where + "\" (WAYLAND_DISPLAY): --saver and " +
                        "--wallpaper draw on Wayland; on X11, XScreenSaver runs --root");
    bool layerShell = false;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, &layerShell);
    const int answered = wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (answered < 0)
        throw Exception("the Wayland compositor at \"" + where + "\" did not answer");
    if (!layerShell)
        throw Exception("the Wayland compositor at \"" + where + "\" offers no layer shell (zwlr_layer_shell_v1), " +
                        "which --saver and --wallpaper need (GNOME has none: the web page runs there)");
}

} // namespace

int RunLayerShell(const TDisplayModeOptions& options)
{
    const TStopSignals signals;
    if (!options.DisplayName.empty())
        setenv("WAYLAND_DISPLAY", options.DisplayName.c_str(), 1);
    const char* named = std::getenv("WAYLAND_DISPLAY");
    const std::string where = named && *named ? named : "wayland-0";
    CheckCompositor(where);
    // Only Wayland: under XWayland's DISPLAY, GTK would open a window there instead.
    gdk_set_allowed_backends("wayland");
    if (!gtk_init_check(nullptr, nullptr))
        throw Exception("the Wayland compositor at \"" + where + "\" would not let GTK connect");
    {
        TLayerShell shell(options, gdk_display_get_default());
        shell.Run(signals);
    }
    // What the compositor is still owed (the surfaces' destruction) goes out
    // before the end.
    gdk_display_flush(gdk_display_get_default());
    return signals.Signal();
}
