#include "linux/x11/FrameBounds.h"

#include <algorithm>

namespace {

// One axis of the frame: at most a screen long, starting where the screen
// begins to show the window, as far as the window reaches. Such a frame
// covers all that can be seen of the window, so the picture, scaled to the
// frame, lies whole on the screen wherever the window's origin is (even far
// off the screen), and a window of any size costs the memory of one screen.
// A window that fits keeps its whole frame where it is, so moving it
// reseeds nothing.
void Span(int window, int origin, int screen, int& start, int& end)
{
    const int length = std::min(window, screen);
    start = std::clamp(-origin, 0, window - length);
    end = start + length;
}

} // namespace

TPixelRect FrameBounds(int windowWidth, int windowHeight, int x, int y, int screenWidth, int screenHeight)
{
    TPixelRect bounds;
    Span(windowWidth, x, screenWidth, bounds.Left, bounds.Right);
    Span(windowHeight, y, screenHeight, bounds.Top, bounds.Bottom);
    return bounds;
}
