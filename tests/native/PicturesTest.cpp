#include "resources/draw/Background.h"
#include "resources/draw/BmpFiles.h"
#include "resources/draw/Icon.h"
#include "resources/draw/SweatDrops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace pictures;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U16(const Bytes& b, std::size_t at)
{
    return b.at(at) | b.at(at + 1) << 8;
}

std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return U16(b, at) | U16(b, at + 2) << 16;
}

std::int32_t S32(const Bytes& b, std::size_t at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

// The background takes a moment to draw; the tests share one copy of each file.
const Bytes& BackgroundFile()
{
    static const Bytes bytes = EncodeBmp(DrawBackground());
    return bytes;
}

const Bytes& StripFile()
{
    static const Bytes bytes = EncodeBmp(DrawSweatStrip());
    return bytes;
}

const Bytes& IconFile()
{
    static const Bytes bytes = EncodeIco(DrawIcon());
    return bytes;
}

const Raster& Strip()
{
    static const Raster strip = DrawSweatStrip();
    return strip;
}

constexpr Rgb key{252, 134, 254};

struct Extent {
    int Pixels = 0;
    int Left = kFrameSide, Right = -1, Top = kFrameSide, Bottom = -1;
};

Extent Measure(int frame)
{
    Extent e;
    for (int y = 0; y < kFrameSide; ++y) {
        for (int x = 0; x < kFrameSide; ++x) {
            if (Strip().At(frame * kFrameSide + x, y) == key)
                continue;
            ++e.Pixels;
            e.Left = std::min(e.Left, x);
            e.Right = std::max(e.Right, x);
            e.Top = std::min(e.Top, y);
            e.Bottom = std::max(e.Bottom, y);
        }
    }
    return e;
}

float Brightness(const Rgb& p)
{
    return 0.299f * p.R + 0.587f * p.G + 0.114f * p.B;
}

} // namespace

TEST(SweatStrip, IsSixFramesSideBySide)
{
    EXPECT_EQ(Strip().Width, 384);
    EXPECT_EQ(Strip().Height, 64);
}

TEST(SweatStrip, EachFrameHasItsExactPixelCountAndExtent)
{
    struct Case {
        int Frame, Pixels, Left, Top, Width, Height;
    };
    const Case cases[] = {
        {0, 96, 27, 28, 10, 10},  {1, 201, 25, 26, 15, 15},  {2, 201, 25, 26, 15, 15},
        {3, 349, 22, 23, 20, 20}, {4, 1000, 17, 15, 30, 40}, {5, 1976, 12, 2, 40, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.Frame);
        const Extent e = Measure(c.Frame);
        EXPECT_EQ(e.Pixels, c.Pixels);
        EXPECT_EQ(e.Left, c.Left);
        EXPECT_EQ(e.Top, c.Top);
        EXPECT_EQ(e.Right - e.Left + 1, c.Width);
        EXPECT_EQ(e.Bottom - e.Top + 1, c.Height);
    }
}

TEST(SweatStrip, KeyColourIsExactlyTheOutsideOfEachDrop)
{
    for (int frame = 0; frame < kFrameCount; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const std::vector<bool> mask = DropMask(frame);
        int mismatches = 0;
        for (int y = 0; y < kFrameSide; ++y) {
            for (int x = 0; x < kFrameSide; ++x) {
                const bool isKey = Strip().At(frame * kFrameSide + x, y) == key;
                const bool inDrop = mask[static_cast<std::size_t>(y) * kFrameSide + x];
                mismatches += isKey == inDrop ? 1 : 0;
                const bool border = x == 0 || y == 0 || x == kFrameSide - 1 || y == kFrameSide - 1;
                if (border) {
                    EXPECT_TRUE(isKey) << "border pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(SweatStrip, RunningDropsAreTallerThanTheirWidestRow)
{
    for (int frame : {4, 5}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const Extent e = Measure(frame);
        int widestRow = 0;
        for (int y = e.Top; y <= e.Bottom; ++y) {
            int row = 0;
            for (int x = 0; x < kFrameSide; ++x)
                row += Strip().At(frame * kFrameSide + x, y) == key ? 0 : 1;
            widestRow = std::max(widestRow, row);
        }
        EXPECT_GT(e.Bottom - e.Top + 1, widestRow * 5 / 4);
    }
}

TEST(SweatStrip, FlashFrameIsTheGrownBeadInAnAlmostUniformLighterTone)
{
    EXPECT_EQ(DropMask(2), DropMask(1));
    int lowR = 255, lowG = 255, lowB = 255, highR = 0, highG = 0, highB = 0;
    double flash = 0, bead = 0;
    int count = 0;
    for (int y = 0; y < kFrameSide; ++y) {
        for (int x = 0; x < kFrameSide; ++x) {
            const Rgb f = Strip().At(2 * kFrameSide + x, y);
            if (f == key)
                continue;
            lowR = std::min<int>(lowR, f.R), highR = std::max<int>(highR, f.R);
            lowG = std::min<int>(lowG, f.G), highG = std::max<int>(highG, f.G);
            lowB = std::min<int>(lowB, f.B), highB = std::max<int>(highB, f.B);
            flash += Brightness(f);
            bead += Brightness(Strip().At(kFrameSide + x, y));
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_LE(highR - lowR, 16);
    EXPECT_LE(highG - lowG, 16);
    EXPECT_LE(highB - lowB, 16);
    EXPECT_GT(flash / count, bead / count + 8);
}

TEST(SweatStrip, ShadedBeadsShowAHighlightAndADarkerRim)
{
    // A plain flat fill would not read as a drop.
    for (int frame : {1, 3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        float darkest = 255, brightest = 0;
        for (int y = 0; y < kFrameSide; ++y) {
            for (int x = 0; x < kFrameSide; ++x) {
                const Rgb p = Strip().At(frame * kFrameSide + x, y);
                if (p == key)
                    continue;
                darkest = std::min(darkest, Brightness(p));
                brightest = std::max(brightest, Brightness(p));
            }
        }
        EXPECT_GT(brightest, 245.0f);
        EXPECT_GT(brightest - darkest, 40.0f);
    }
}

TEST(BmpFile, StoresRowsBottomUpAsBlueGreenRed)
{
    Raster picture(4, 2);
    picture.At(0, 0) = {1, 2, 3};    // top left
    picture.At(3, 1) = {40, 50, 60}; // bottom right
    const Bytes bytes = EncodeBmp(picture);
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(S32(bytes, 22), 2);                                                  // positive height: bottom-up
    EXPECT_EQ(Bytes(bytes.begin() + 63, bytes.begin() + 66), (Bytes{60, 50, 40})); // first row stored, last pixel
    EXPECT_EQ(Bytes(bytes.begin() + 66, bytes.begin() + 69), (Bytes{3, 2, 1}));    // second row stored, first pixel
}

TEST(BmpFile, RejectsRowsThatWouldNeedPadding)
{
    EXPECT_THROW(EncodeBmp(Raster(5, 1)), std::invalid_argument);
}

TEST(BmpFile, HeadersOfBothPictures)
{
    struct Case {
        const char* Name;
        const Bytes& File;
        std::int32_t Width, Height;
        std::uint32_t ImageSize, ResourceSize;
    };
    const Case cases[] = {
        {"background", BackgroundFile(), 640, 480, 921600, 921640},
        {"sweat", StripFile(), 384, 64, 73728, 73768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Bytes& b = c.File;
        ASSERT_EQ(b.size(), 14 + c.ResourceSize);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), b.size());
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(S32(b, 18), c.Width);
        EXPECT_EQ(S32(b, 22), c.Height);
        EXPECT_EQ(U16(b, 26), 1u);
        EXPECT_EQ(U16(b, 28), 24u);
        EXPECT_EQ(U32(b, 30), 0u);
        EXPECT_EQ(U32(b, 34), c.ImageSize);
        EXPECT_EQ(S32(b, 38), 2834);
        EXPECT_EQ(S32(b, 42), 2834);
        EXPECT_EQ(U32(b, 46), 0u);
        EXPECT_EQ(U32(b, 50), 0u);
    }
}

TEST(BmpFile, StripsTopLeftPixelIsTheKeyColour)
{
    // The saver reads the key from the top-left pixel: the first pixel of
    // the last row stored.
    const Bytes& b = StripFile();
    const std::size_t topLeft = 54 + 63 * 384 * 3;
    EXPECT_EQ(Bytes(b.begin() + topLeft, b.begin() + topLeft + 3), (Bytes{254, 134, 252}));
}

TEST(IcoFile, OneOpaqueSixtyFourPixelImage)
{
    const Bytes& b = IconFile();
    ASSERT_EQ(b.size(), 22u + 12840);
    EXPECT_EQ(U16(b, 0), 0u); // ICONDIR
    EXPECT_EQ(U16(b, 2), 1u);
    EXPECT_EQ(U16(b, 4), 1u);
    EXPECT_EQ(b[6], 64); // ICONDIRENTRY
    EXPECT_EQ(b[7], 64);
    EXPECT_EQ(b[8], 0);
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(U16(b, 10), 1u);
    EXPECT_EQ(U16(b, 12), 24u);
    EXPECT_EQ(U32(b, 14), 12840u);
    EXPECT_EQ(U32(b, 18), 22u);
    EXPECT_EQ(U32(b, 22), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(S32(b, 26), 64);
    EXPECT_EQ(S32(b, 30), 128);
    EXPECT_EQ(U16(b, 34), 1u);
    EXPECT_EQ(U16(b, 36), 24u);
    for (std::size_t at = 38; at < 62; at += 4)
        EXPECT_EQ(U32(b, at), 0u) << "header offset " << at - 22;
    const auto mask = b.begin() + 22 + 40 + 12288;
    EXPECT_EQ(b.end() - mask, 512);
    EXPECT_TRUE(std::all_of(mask, b.end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(Pictures, DrawingAgainGivesTheSameBytes)
{
    EXPECT_EQ(EncodeBmp(DrawBackground()), BackgroundFile());
    EXPECT_EQ(EncodeBmp(DrawSweatStrip()), StripFile());
    EXPECT_EQ(EncodeIco(DrawIcon()), IconFile());
}
