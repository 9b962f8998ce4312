// The yardstick for the Wayland saver's cost: what a plain full-frame saver
// does. The same surface as portena --saver's (GTK with gtk-layer-shell, the
// overlay layer, anchored on every edge, on the first output, GTK painting
// nothing) and the same pacing (ten ticks a second, each waiting for the
// compositor's frame callback of the last). At each tick a whole copy of the
// background, prepared once at the output's size, into a free wl_shm buffer,
// the drops drawn over it with their key colour, and the whole surface
// damaged. Nothing else. Frames in the surface's own pixels: the bench's
// outputs are at scale 1.
//
// minimal_layer_shell [DROPS]   drops per frame, 1..32 (default 32); ends on SIGTERM or SIGINT
#include <glib-unix.h>
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "classlib/portable/Exception.h"
#include "classlib/portable/Pixels.h"
#include "linux/wayland/ShmBuffer.h"
#include "scene/Drops.h"
#include "scene/EmbeddedPictures.h"
#include "scene/MonitorLayout.h"
#include "scene/Random.h"

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto TickTime = std::chrono::milliseconds(TickMilliseconds);

class TMinimal {
public:
    TMinimal(int drops, GdkMonitor* monitor);
    ~TMinimal();

private:
    void Realize();
    void Place();
    void ArmTick();
    void Tick();
    void Present(TShmBuffer& buffer);

    const TEmbeddedPictures FPictures = DecodeEmbeddedPictures();
    const int FDrops;
    GtkWidget* const FWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    wl_shm* FShm = nullptr;
    wl_surface* FSurface = nullptr;
    int FWidth = 0, FHeight = 0;
    std::vector<TPixel> FBackground; // the whole frame without its drops
    std::array<std::unique_ptr<TShmBuffer>, 2> FBuffers;
    std::array<TDrop, MaxDrops> FSlots{};
    TRandom FRandom;
    wl_callback* FFrame = nullptr;
    bool FTickWaits = false; // for a buffer that the compositor still reads
    guint FTimer = 0;
    TClock::time_point FNext;
};

TMinimal::TMinimal(int drops, GdkMonitor* monitor) : FDrops(drops)
{
    GtkWindow* window = GTK_WINDOW(FWindow);
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, "minimal");
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    gtk_layer_set_monitor(window, monitor);
    for (const GtkLayerShellEdge edge :
         {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT, GTK_LAYER_SHELL_EDGE_TOP, GTK_LAYER_SHELL_EDGE_BOTTOM})
        gtk_layer_set_anchor(window, edge, TRUE);
    gtk_layer_set_exclusive_zone(window, -1);
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
    gtk_widget_set_app_paintable(FWindow, TRUE);
    g_signal_connect_swapped(FWindow, "realize", G_CALLBACK(+[](TMinimal* self) { self->Realize(); }), this);
    g_signal_connect_swapped(FWindow, "size-allocate", G_CALLBACK(+[](TMinimal* self) { self->Place(); }), this);

    wl_registry* registry = wl_display_get_registry(gdk_wayland_display_get_wl_display(gdk_display_get_default()));
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* self = static_cast<TMinimal*>(data);
            if (!self->FShm && std::strcmp(interface, wl_shm_interface.name) == 0)
                self->FShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, this);
    wl_display_roundtrip(gdk_wayland_display_get_wl_display(gdk_display_get_default()));
    wl_registry_destroy(registry);
    if (!FShm)
        throw Exception("the compositor offers no wl_shm");
    gtk_widget_show(FWindow);
}

TMinimal::~TMinimal()
{
    if (FTimer != 0)
        g_source_remove(FTimer);
    if (FFrame)
        wl_callback_destroy(FFrame);
    gtk_widget_destroy(FWindow);
    FBuffers = {};
    if (FShm)
        wl_shm_destroy(FShm);
}

void TMinimal::Realize()
{
    GdkWindow* window = gtk_widget_get_window(FWindow);
    gdk_window_freeze_updates(window);
    FSurface = gdk_wayland_window_get_wl_surface(window);
}

// At the output's size: the background drawn once, the drops seeded, the first frame shown.
void TMinimal::Place()
{
    const int width = gtk_widget_get_allocated_width(FWindow);
    const int height = gtk_widget_get_allocated_height(FWindow);
    if (!FSurface || width < 1 || height < 1 || (width == FWidth && height == FHeight))
        return;
    FWidth = width;
    FHeight = height;
    FBuffers = {};
    for (std::unique_ptr<TShmBuffer>& buffer : FBuffers) {
        buffer = std::make_unique<TShmBuffer>(FShm, width, height);
        buffer->Released = [this] {
            if (FTickWaits)
                ArmTick();
        };
    }
    // The picture placed as portena places it: smooth, covering.
    const TPixelRect whole{0, 0, width, height};
    const TPlacedBackground placed(FPictures.Background.View(), {&whole, 1}, 0, 0, width, height,
                                   {TScaling::Smooth, TFit::Cover});
    FBackground.assign(size_t(width) * size_t(height), 0);
    placed.Draw(whole, {FBackground.data(), width, height, width});
    FRandom.Seed(1);
    SeedDrops(FRandom, FSlots, width, height);
    std::memcpy(FBuffers[0]->View().Pixels, FBackground.data(), FBackground.size() * sizeof(TPixel));
    FNext = TClock::now() + TickTime;
    Present(*FBuffers[0]);
}

void TMinimal::Present(TShmBuffer& buffer)
{
    buffer.Attach(FSurface);
    // GTK binds a wl_surface older than damage in buffer pixels; at scale 1
    // the surface's are the same.
    wl_surface_damage(FSurface, 0, 0, FWidth, FHeight);
    if (FFrame)
        wl_callback_destroy(FFrame);
    FFrame = wl_surface_frame(FSurface);
    static const wl_callback_listener listener = {[](void* data, wl_callback*, uint32_t) {
        auto* self = static_cast<TMinimal*>(data);
        wl_callback_destroy(self->FFrame);
        self->FFrame = nullptr;
        self->ArmTick();
    }};
    wl_callback_add_listener(FFrame, &listener, this);
    wl_surface_commit(FSurface);
}

void TMinimal::ArmTick()
{
    if (FTimer != 0 || FFrame)
        return;
    FTickWaits = false;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(FNext - TClock::now());
    FTimer = g_timeout_add(guint(std::max<int64_t>(0, wait.count())), G_SOURCE_FUNC(+[](gpointer data) -> gboolean {
                               auto* self = static_cast<TMinimal*>(data);
                               self->FTimer = 0;
                               self->Tick();
                               return G_SOURCE_REMOVE;
                           }),
                           this);
}

void TMinimal::Tick()
{
    TShmBuffer* buffer = nullptr;
    for (const std::unique_ptr<TShmBuffer>& candidate : FBuffers)
        if (!candidate->Busy())
            buffer = candidate.get();
    if (!buffer) {
        FTickWaits = true;
        return;
    }
    const TPixelView frame = buffer->View();
    std::memcpy(frame.Pixels, FBackground.data(), FBackground.size() * sizeof(TPixel));
    const TConstPixelView strip = FPictures.SweatStrip.View();
    const TPixel key = strip.Pixels[0];
    for (int i = 0; i < FDrops; ++i) {
        TDrop& drop = FSlots[size_t(i)];
        const TConstPixelView sprite(strip.Row(0) + drop.Frame * DropFrameSize, DropFrameSize, strip.Height,
                                     strip.Stride);
        DrawMasked(sprite, key, frame, drop.X, drop.Y);
        MoveDrop(drop, FRandom, FWidth, FHeight);
    }
    FNext = std::max(FNext + TickTime, TClock::now());
    Present(*buffer);
}

} // namespace

int main(int argc, char** argv)
{
    const int drops = std::clamp(argc > 1 ? std::atoi(argv[1]) : MaxDrops, 1, MaxDrops);
    gdk_set_allowed_backends("wayland");
    if (!gtk_init_check(nullptr, nullptr) || !gtk_layer_is_supported()) {
        std::fprintf(stderr, "minimal_layer_shell: no Wayland compositor with the layer shell at WAYLAND_DISPLAY\n");
        return 1;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (gdk_display_get_n_monitors(display) < 1) {
        std::fprintf(stderr, "minimal_layer_shell: the compositor has no output\n");
        return 1;
    }
    for (const int signal : {SIGTERM, SIGINT})
        g_unix_signal_add(signal, G_SOURCE_FUNC(+[](gpointer) -> gboolean {
                              gtk_main_quit();
                              return G_SOURCE_CONTINUE;
                          }),
                          nullptr);
    try {
        TMinimal minimal(drops, gdk_display_get_monitor(display, 0));
        gtk_main();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "minimal_layer_shell: %s\n", e.what());
        return 1;
    }
    gdk_display_flush(display);
    return 0;
}
