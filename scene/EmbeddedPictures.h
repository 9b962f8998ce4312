#pragma once
// The pictures that the build draws, linked into the program: the same
// background and sweat-drop strip as the Windows module's resources.
#include <cstdint>
#include <span>

#include "classlib/portable/BmpDecoding.h"

// The BMP files as the build wrote them (generated sources).
std::span<const uint8_t> BackgroundBmpFile();
std::span<const uint8_t> SweatBmpFile();

struct TEmbeddedPictures {
    TDecodedPicture Background;
    TDecodedPicture SweatStrip; // six frames side by side; its top-left pixel is the key colour
};

// Throws Exception if a picture does not decode (a broken build).
TEmbeddedPictures DecodeEmbeddedPictures();
