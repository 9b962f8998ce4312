// Pixel drawing: nearest-pixel scaling, clipped copies and sprites, and
// decoding the pictures stored as bitmap resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "classlib/portable/Exception.h"
#include "classlib/portable/BmpDecoding.h"

namespace {

// A picture whose every pixel says where it came from: y << 12 | x.
struct TNumberedPicture {
    TNumberedPicture(int width, int height, TPixel offset = 0)
        : Width(width), Height(height), Pixels(size_t(width * height))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Pixels[size_t(y * width + x)] = offset + TPixel(y << 12 | x);
    }
    TPixelView View() { return {Pixels.data(), Width, Height, Width}; }
    TPixel At(int x, int y) const { return Pixels[size_t(y * Width + x)]; }
    int Width, Height;
    std::vector<TPixel> Pixels;
};

TEST(StretchNearest, EachTargetPixelTakesTheSourcePixelNearestItsCentre)
{
    struct TCase {
        int SourceWidth, SourceHeight, TargetWidth, TargetHeight;
    } cases[] = {{640, 480, 152, 112}, {640, 480, 1024, 768}, {4, 4, 4, 4}, {3, 5, 7, 2}, {640, 480, 1, 1}};
    for (const TCase& c : cases) {
        TNumberedPicture source(c.SourceWidth, c.SourceHeight), target(c.TargetWidth, c.TargetHeight);
        StretchNearest(source.View(), target.View());
        for (int y = 0; y < c.TargetHeight; ++y)
            for (int x = 0; x < c.TargetWidth; ++x) {
                // The nearest source pixel to the target pixel's centre, in real numbers.
                const double sx = (x + 0.5) * c.SourceWidth / c.TargetWidth - 0.5;
                const double sy = (y + 0.5) * c.SourceHeight / c.TargetHeight - 0.5;
                const TPixel got = target.At(x, y);
                const int gotX = int(got & 0xFFF), gotY = int(got >> 12);
                ASSERT_LE(std::abs(gotX - sx), 0.5 + 1e-9) << c.TargetWidth << "x" << c.TargetHeight << " at " << x;
                ASSERT_LE(std::abs(gotY - sy), 0.5 + 1e-9) << c.TargetWidth << "x" << c.TargetHeight << " at " << y;
            }
    }
}

TEST(StretchNearest, SizesOfZeroDrawNothing)
{
    TNumberedPicture source(4, 4), target(2, 2, 0x10000);
    const auto before = target.Pixels;
    StretchNearest(TConstPixelView(source.Pixels.data(), 0, 4, 4), target.View());
    StretchNearest(source.View(), TPixelView{target.Pixels.data(), 2, 0, 2});
    EXPECT_EQ(target.Pixels, before);
}

TEST(DrawMasked, KeyColourIsTransparentAndEveryEdgeClips)
{
    const TPixel key = PixelFromRgb(252, 134, 254);
    // A 3 x 3 sprite: key colour on the corners, numbered elsewhere.
    std::vector<TPixel> sprite(9);
    std::iota(sprite.begin(), sprite.end(), 1);
    for (int corner : {0, 2, 6, 8})
        sprite[size_t(corner)] = key;
    const TConstPixelView spriteView(sprite.data(), 3, 3, 3);

    struct TCase {
        int X, Y;
    } places[] = {{1, 1}, {-1, 1}, {3, 1}, {1, -1}, {1, 3}, {-2, -2}, {4, 4}, {-3, 0}, {5, 0}, {-100000, 3}};
    for (const TCase& place : places) {
        std::vector<TPixel> target(25, 0xABCDEF);
        DrawMasked(spriteView, key, TPixelView{target.data(), 5, 5, 5}, place.X, place.Y);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const int sx = x - place.X, sy = y - place.Y;
                const bool inside = sx >= 0 && sy >= 0 && sx < 3 && sy < 3;
                const TPixel expected =
                    inside && sprite[size_t(sy * 3 + sx)] != key ? sprite[size_t(sy * 3 + sx)] : 0xABCDEF;
                ASSERT_EQ(target[size_t(y * 5 + x)], expected) << "sprite at " << place.X << "," << place.Y;
            }
    }
}

// Wide enough for the draw's runs of eight and four pixels and a tail.
TEST(DrawMaskedKeepingUnder, DrawsAsDrawMaskedAndKeepsWhatItCoversAsClipped)
{
    const TPixel key = PixelFromRgb(252, 134, 254);
    TNumberedPicture sprite(13, 6, 0x800000);
    for (int y = 0; y < sprite.Height; ++y)
        for (int x = 0; x < sprite.Width; ++x)
            if ((x + y) % 3 == 0)
                sprite.Pixels[size_t(y * sprite.Width + x)] = key;
    struct TCase {
        int X, Y;
    } places[] = {{2, 3}, {-5, 0}, {10, -2}, {15, 9}, {-12, -5}, {20, 3}, {0, 12}};
    for (const TCase& place : places) {
        TNumberedPicture target(24, 12), expected(24, 12);
        const std::vector<TPixel> before = target.Pixels;
        DrawMasked(sprite.View(), key, expected.View(), place.X, place.Y);
        std::vector<TPixel> under(size_t(sprite.Width * sprite.Height) + 1, 0xDEAD);
        DrawMaskedKeepingUnder(sprite.View(), key, target.View(), place.X, place.Y, under.data());
        ASSERT_EQ(target.Pixels, expected.Pixels) << "sprite at " << place.X << "," << place.Y;

        const int left = std::max(place.X, 0), top = std::max(place.Y, 0);
        const int right = std::min(place.X + sprite.Width, target.Width);
        const int bottom = std::min(place.Y + sprite.Height, target.Height);
        const int width = std::max(right - left, 0), height = std::max(bottom - top, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(under[size_t(y * width + x)], TPixel((top + y) << 12 | (left + x)))
                    << "kept pixel " << x << "," << y << " of the sprite at " << place.X << "," << place.Y;
        EXPECT_EQ(under[size_t(width * height)], 0xDEADu) << "kept past the clipped sprite";
        DrawPixels(TConstPixelView(under.data(), width, height, width), target.View(), left, top);
        EXPECT_EQ(target.Pixels, before) << "put back, sprite at " << place.X << "," << place.Y;
    }
}

TEST(DrawPixels, LaterDrawsCoverEarlierOnesAndClip)
{
    std::vector<TPixel> target(16, 0);
    TPixelView view{target.data(), 4, 4, 4};
    const std::vector<TPixel> one(4, 1), two(4, 2);
    DrawPixels(TConstPixelView(one.data(), 2, 2, 2), view, 1, 1);
    DrawPixels(TConstPixelView(two.data(), 2, 2, 2), view, 2, 2);
    DrawPixels(TConstPixelView(two.data(), 2, 2, 2), view, 3, -1);
    EXPECT_EQ(target, (std::vector<TPixel>{0, 0, 0, 2, 0, 1, 1, 0, 0, 1, 2, 2, 0, 0, 2, 2}));
}

// A bitmap resource: header and rows, as the resource compiler stores them.
std::vector<uint8_t> BitmapResource(int width, int height, int bitCount, const std::vector<TPixel>& topDown,
                                    uint32_t compression = 0)
{
    const size_t bytesPerPixel = size_t(bitCount) / 8;
    const size_t rowBytes = (size_t(width) * bytesPerPixel + 3) & ~size_t(3);
    std::vector<uint8_t> data(40 + rowBytes * size_t(std::abs(height)), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, uint32_t(width));
    put32(8, uint32_t(height));
    data[12] = 1;
    data[14] = uint8_t(bitCount);
    put32(16, compression);
    for (int y = 0; y < std::abs(height); ++y) {
        const int stored = height > 0 ? std::abs(height) - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const TPixel p = topDown[size_t(y * width + x)];
            uint8_t* at = data.data() + 40 + size_t(stored) * rowBytes + size_t(x) * bytesPerPixel;
            for (size_t i = 0; i < std::min<size_t>(bytesPerPixel, 3); ++i)
                at[i] = uint8_t(p >> (8 * i));
        }
    }
    return data;
}

TEST(DecodeBitmapResource, ReadsBothRowOrdersWithRowPadding)
{
    const std::vector<TPixel> picture{0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    for (int bitCount : {24, 32})
        for (int height : {2, -2}) {
            const auto decoded = DecodeBitmapResource(BitmapResource(3, height, bitCount, picture));
            EXPECT_EQ(decoded.Width, 3);
            EXPECT_EQ(decoded.Height, 2);
            EXPECT_EQ(decoded.Pixels, picture) << bitCount << " bits, height " << height;
        }
}

TEST(DecodeBitmapResource, RejectsWhatItCannotRead)
{
    const std::vector<TPixel> picture(4, 0);
    auto truncated = BitmapResource(2, 2, 24, picture);
    truncated.pop_back();
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(39, 0),
        truncated,
        BitmapResource(2, 2, 16, picture),
        BitmapResource(2, 2, 24, picture, 1),
        BitmapResource(0, 2, 24, {}),
        BitmapResource(2, 0, 24, {}),
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_THROW(DecodeBitmapResource(bad[i]), Exception) << "case " << i;
}

} // namespace
