#include "linux/wayland/SurfaceScale.h"

#include <algorithm>
#include <cstdint>

#include "scene/Drops.h"

namespace {

int Device(int logical, int scale120)
{
    return int((int64_t(logical) * scale120 + 60) / 120);
}

} // namespace

TSurfaceFrame SurfaceFrame(int logicalWidth, int logicalHeight, int scale120)
{
    scale120 = std::max(scale120, 1);
    TSurfaceFrame frame;
    frame.Width = Device(logicalWidth, scale120);
    frame.Height = Device(logicalHeight, scale120);
    frame.Viewport = scale120 % 120 != 0;
    frame.BufferScale = frame.Viewport ? 1 : scale120 / 120;
    frame.Cell = std::clamp(Device(DropFrameSize, scale120), 1, MaxDropCell);
    return frame;
}

TPixelRect SurfaceDamage(const TPixelRect& device, int frameWidth, int frameHeight, int logicalWidth, int logicalHeight)
{
    const auto down = [](int x, int logical, int size) { return int(int64_t(x) * logical / size); };
    const auto up = [](int x, int logical, int size) { return int((int64_t(x) * logical + size - 1) / size); };
    return {down(device.Left, logicalWidth, frameWidth), down(device.Top, logicalHeight, frameHeight),
            up(device.Right, logicalWidth, frameWidth), up(device.Bottom, logicalHeight, frameHeight)};
}
