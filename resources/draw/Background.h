#pragma once
// The background: a blazing summer afternoon over the sea, a white-hot sun
// in a glowing sky, hazy headlands and heat shimmer along the horizon. Warm
// mid-tones throughout, so that cream-white drops stand out on it.
#include "Raster.h"

namespace pictures {

inline constexpr int kBackgroundWidth = 640;
inline constexpr int kBackgroundHeight = 480;

// The scene at a point, in background pixel units (0..640, 0..480, y down),
// without sampling: the icon frames its own view of the same scene.
Color SceneAt(float x, float y);

// Renders the scene region [left, left + width) x [top, top + height) (in
// background units) into a columns x rows picture, averaging samples x
// samples points per pixel and dithering the result.
Raster RenderScene(float left, float top, float width, float height, int columns, int rows, int samples);

Raster DrawBackground();

} // namespace pictures
