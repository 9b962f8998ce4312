#include "scene/DropCount.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/Drops.h"

namespace {

struct TCountCase {
    const char* Text;
    std::optional<int> Count; // empty: not a number, so the caller's default
};

// The rule that the X11 program's --count, the page's address and the
// wallpaper programs' settings share (the page calls this code through its
// engine, and its browser test runs the same table).
const TCountCase countCases[] = {
    {"12", 12},
    {"1", 1},
    {"32", 32},
    {"0", FewestDrops},
    {"-3", FewestDrops},
    {"-0.4", FewestDrops},
    {"33", MaxDrops},
    {"100", MaxDrops},
    {"99999999999999999999", MaxDrops},
    {"1e9", MaxDrops},
    {"1e999999999999", MaxDrops},
    {"1e-999999999999", FewestDrops},
    {"5.5", 6},
    {"5.4999999999999999999999", 5},
    {"4.5", 5},
    {".5", 1},
    {"7.", 7},
    {"+5", 5},
    {" 5", 5},
    {"\t5 \n", 5},
    {"1.2e1", 12},
    {"1E1", 10},
    {"120e-1", 12},
    {"0.000000000000000000000000012e27", 12},
    {"000000000000000000000000000012", 12},
    {"31.5", MaxDrops},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"abc", std::nullopt},
    {"5x", std::nullopt},
    {"0x10", std::nullopt},
    {"1e", std::nullopt},
    {"e5", std::nullopt},
    {".", std::nullopt},
    {"+", std::nullopt},
    {"--5", std::nullopt},
    {"5 5", std::nullopt},
    {"1_000", std::nullopt},
    {"Infinity", std::nullopt},
    {"NaN", std::nullopt},
    {"\xEF\xBC\x95", std::nullopt}, // a full-width 5
};

TEST(DropCount, IsRoundedAndClampedFromAnyNumberAndEmptyForAnythingElse)
{
    for (const TCountCase& c : countCases)
        EXPECT_EQ(ReadDropCount(c.Text), c.Count) << '"' << c.Text << '"';
}

TEST(DropCount, ReadsOnlyTheTextItIsGiven)
{
    // A view into a longer buffer: the digits after its end are not its own.
    const std::string buffer = "1234";
    EXPECT_EQ(ReadDropCount(std::string_view(buffer).substr(0, 1)), 1);
    EXPECT_EQ(ReadDropCount(std::string_view(buffer.data(), 0)), std::nullopt);
}

} // namespace
