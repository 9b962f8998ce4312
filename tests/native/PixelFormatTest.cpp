// The composed frame written into the X server's other TrueColor layouts.
#include <gtest/gtest.h>

#include <vector>

#include "linux/x11/PixelFormat.h"

namespace {

struct TLayoutCase {
    const char* Name;
    TPixelFormat Format;
    std::vector<uint8_t> Bytes; // of the pixels 0x00FF8040 and 0x000102FE, in order
};

void PrintTo(const TLayoutCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Layout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(Layout, EachColourKeepsItsTopBitsInItsMask)
{
    const TLayoutCase& c = GetParam();
    ASSERT_TRUE(CanConvertTo(c.Format));
    const TPixel frame[] = {0x00FF8040, 0x000102FE};
    // A 3-pixel row with a sentinel past the converted part.
    std::vector<uint8_t> rows(c.Bytes.size() / 2 * 3, 0xAA);
    ConvertPixels(TConstPixelView(frame, 2, 1, 2), {0, 0, 2, 1}, c.Format, rows.data(), int(rows.size()));
    EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.begin() + ptrdiff_t(c.Bytes.size())), c.Bytes);
    for (size_t i = c.Bytes.size(); i < rows.size(); ++i)
        EXPECT_EQ(rows[i], 0xAA) << "byte " << i << " past the part";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, Layout,
    testing::Values(
        // 0xFF8040 -> 11111 100000 01000 = 0xFC08; 0x0102FE -> 00000 000000 11111 = 0x001F
        TLayoutCase{"Rgb565", {16, 0xF800, 0x07E0, 0x001F, false}, {0x08, 0xFC, 0x1F, 0x00}},
        // Xvfb's at 8 bits, blue on top: 0xFF8040 -> 01 100 111 = 0x67; 0x0102FE -> 11 000 000 = 0xC0
        TLayoutCase{"Bgr233", {8, 0x07, 0x38, 0xC0, false}, {0x67, 0xC0}},
        // 0xFF8040 -> 111 100 01 = 0xF1; 0x0102FE -> 000 000 11 = 0x03
        TLayoutCase{"Rgb332", {8, 0xE0, 0x1C, 0x03, true}, {0xF1, 0x03}},
        TLayoutCase{"Rgb565BigEndian", {16, 0xF800, 0x07E0, 0x001F, true}, {0xFC, 0x08, 0x00, 0x1F}},
        // 11111 10000 01000 = 0x7E08; 00000 00000 11111 = 0x001F
        TLayoutCase{"Rgb555", {16, 0x7C00, 0x03E0, 0x001F, false}, {0x08, 0x7E, 0x1F, 0x00}},
        TLayoutCase{"Packed24", {24, 0xFF0000, 0xFF00, 0xFF, false}, {0x40, 0x80, 0xFF, 0xFE, 0x02, 0x01}},
        TLayoutCase{"Bgr32", {32, 0xFF, 0xFF00, 0xFF0000, false}, {0xFF, 0x80, 0x40, 0, 0x01, 0x02, 0xFE, 0}},
        TLayoutCase{"Rgb32BigEndian", {32, 0xFF0000, 0xFF00, 0xFF, true}, {0, 0xFF, 0x80, 0x40, 0, 0x01, 0x02, 0xFE}},
        // 10 bits a colour: 0xFF -> 0x3FF, 0x80 -> 0x202, 0x40 -> 0x101; 0x01 -> 0x004, 0x02 -> 0x008, 0xFE -> 0x3FB
        TLayoutCase{"Rgb30",
                    {32, 0x3FF00000, 0x000FFC00, 0x000003FF, false},
                    {0x01, 0x09, 0xF8, 0x3F, 0xFB, 0x23, 0x40, 0x00}}),
    [](const testing::TestParamInfo<TLayoutCase>& info) { return info.param.Name; });

TEST(PixelLayouts, OnlyTheComposersOwnIsDrawnStraightAndOnlySoundOnesAreConverted)
{
    EXPECT_TRUE(IsComposedLayout({32, 0xFF0000, 0xFF00, 0xFF, false}));
    EXPECT_FALSE(IsComposedLayout({32, 0xFF, 0xFF00, 0xFF0000, false}));
    EXPECT_FALSE(IsComposedLayout({16, 0xF800, 0x07E0, 0x001F, false}));
    EXPECT_FALSE(CanConvertTo({4, 0x8, 0x6, 0x1, false}));             // 4 bits a pixel
    EXPECT_FALSE(CanConvertTo({8, 0x1C0, 0x38, 0x07, false}));         // red beyond 8 bits
    EXPECT_FALSE(CanConvertTo({16, 0xF800, 0x0FE0, 0x001F, false}));   // red and green overlap
    EXPECT_FALSE(CanConvertTo({16, 0xF800, 0x07E0, 0x0015, false}));   // blue has a gap
    EXPECT_FALSE(CanConvertTo({16, 0x1F0000, 0x07E0, 0x001F, false})); // red beyond 16 bits
    EXPECT_FALSE(CanConvertTo({32, 0, 0xFF00, 0xFF, false}));          // no red
}

// Only the rectangle is written, at its place in the rows.
TEST(PixelLayouts, APartLandsAtItsPlace)
{
    std::vector<TPixel> frame(4 * 3, 0x00FFFFFF);
    frame[1 * 4 + 2] = 0;
    std::vector<uint8_t> rows(4 * 2 * 3, 0x55);
    ConvertPixels(TConstPixelView(frame.data(), 4, 3, 4), {2, 1, 3, 2}, {16, 0xF800, 0x07E0, 0x001F, false},
                  rows.data(), 8);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], i == 8 + 4 || i == 8 + 5 ? 0 : 0x55) << "byte " << i;
}

} // namespace
