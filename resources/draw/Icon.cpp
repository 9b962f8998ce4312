#include "Icon.h"

#include "Background.h"
#include "SweatDrops.h"

#include <cstddef>

namespace pictures {

Raster DrawIcon()
{
    // The scene's sun and horizon, with a running drop in front at the left:
    // the sun stays in view, and the drop is big enough to read at 16 x 16.
    Raster icon = RenderScene(190, 58, 380, 380, kIconSide, kIconSide, 8);
    const DropFrameLayout layout{715, 9, 15, 25, 41, 1.3f, false};
    const Raster drop = DrawSweatFrame(layout);
    const std::vector<bool> mask = DropMask(layout);
    const auto inside = [&mask](int x, int y) {
        return x >= 0 && y >= 0 && x < kFrameSide && y < kFrameSide &&
               mask[static_cast<std::size_t>(y) * kFrameSide + x];
    };
    // A soft shadow to the lower right keeps the drop apart from the sky at 16 x 16 too.
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            if (inside(x, y))
                continue;
            int near = 0;
            for (int dy = -3; dy <= 1; ++dy)
                for (int dx = -3; dx <= 1; ++dx)
                    near += inside(x + dx, y + dy) ? 1 : 0;
            if (near > 0) {
                const Color shaded = ToColor(icon.At(x, y)) * (1.0f - 0.022f * static_cast<float>(near));
                icon.At(x, y) = ToRgb(shaded);
            }
        }
    }
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x)
            if (inside(x, y))
                icon.At(x, y) = drop.At(x, y);
    return icon;
}

} // namespace pictures
