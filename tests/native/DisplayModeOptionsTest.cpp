#include "linux/common/Options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TOptionsCase {
    const char* Name;
    std::vector<std::string_view> Arguments;
    std::optional<TDisplayModeOptions> Expected; // empty: an error is wanted
    // What the error mentions, or with Expected what the warning does (empty: no warning).
    const char* Mentions = "";
};

void PrintTo(const TOptionsCase& c, std::ostream* os)
{
    *os << c.Name;
}

TDisplayModeOptions With(void (*change)(TDisplayModeOptions&))
{
    TDisplayModeOptions options;
    change(options);
    return options;
}

const TOptionsCase optionCases[] = {
    {"nothing", {}, TDisplayModeOptions{}},
    {"root_one_dash", {"-root"}, With([](auto& o) { o.Target = TDrawTarget::Root; })},
    {"root_two_dashes", {"--root"}, With([](auto& o) { o.Target = TDrawTarget::Root; })},
    {"window_after_root", {"-root", "--window"}, TDisplayModeOptions{}},
    {"window_id_decimal", {"-window-id", "4194311"}, With([](auto& o) {
         o.Target = TDrawTarget::WindowId;
         o.WindowId = 4194311;
     })},
    {"window_id_hex", {"--window-id", "0x400007"}, With([](auto& o) {
         o.Target = TDrawTarget::WindowId;
         o.WindowId = 0x400007;
     })},
    {"window_id_upper_hex", {"--window-id", "0XABCDEF"}, With([](auto& o) {
         o.Target = TDrawTarget::WindowId;
         o.WindowId = 0xABCDEF;
     })},
    {"root_after_window_id", {"--window-id", "12", "-root"}, With([](auto& o) {
         o.Target = TDrawTarget::Root;
         o.WindowId = 12;
     })},
    {"saver", {"--saver"}, With([](auto& o) { o.Target = TDrawTarget::Saver; })},
    {"wallpaper_after_saver", {"-saver", "-wallpaper"}, With([](auto& o) { o.Target = TDrawTarget::Wallpaper; })},
    {"root_after_wallpaper", {"--wallpaper", "--root"}, With([](auto& o) { o.Target = TDrawTarget::Root; })},
    {"saver_with_a_wayland_display", {"--saver", "--display", "wayland-1", "--count", "32"}, With([](auto& o) {
         o.Target = TDrawTarget::Saver;
         o.DisplayName = "wayland-1";
         o.Count = 32;
     })},
    {"window_id_missing", {"--window-id"}, std::nullopt, "needs a value"},
    {"window_id_zero", {"--window-id", "0"}, std::nullopt, "not a window id"},
    {"window_id_word", {"-window-id", "root"}, std::nullopt, "not a window id"},
    {"window_id_hex_without_digits", {"-window-id", "0x"}, std::nullopt, "not a window id"},
    {"window_id_trailing_junk", {"-window-id", "12z"}, std::nullopt, "not a window id"},
    {"window_id_negative", {"-window-id", "-5"}, std::nullopt, "not a window id"},
    {"window_id_beyond_32_bits", {"-window-id", "0x100000000"}, std::nullopt, "not a window id"},
    {"help_two_dashes", {"--help"}, With([](auto& o) { o.Help = true; })},
    {"help_short", {"-h"}, With([](auto& o) { o.Help = true; })},
    {"help_among_others", {"--count", "3", "-help"}, With([](auto& o) {
         o.Count = 3;
         o.Help = true;
     })},
    {"display_one_dash", {"-display", ":1"}, With([](auto& o) { o.DisplayName = ":1"; })},
    {"display_two_dashes", {"--display", "host:0.0"}, With([](auto& o) { o.DisplayName = "host:0.0"; })},
    {"display_missing", {"-display"}, std::nullopt, "needs a value"},
    {"display_empty", {"-display", ""}, std::nullopt, "not a display name"},
    {"count_one_dash", {"-count", "7"}, With([](auto& o) { o.Count = 7; })},
    {"count_two_dashes", {"--count", "32"}, With([](auto& o) { o.Count = 32; })},
    {"count_smallest", {"--count", "1"}, With([](auto& o) { o.Count = 1; })},
    {"count_clamped_up_from_0", {"--count", "0"}, With([](auto& o) { o.Count = 1; })},
    {"count_clamped_up_from_negative", {"--count", "-3"}, With([](auto& o) { o.Count = 1; })},
    {"count_clamped_down_from_33", {"--count", "33"}, With([](auto& o) { o.Count = 32; })},
    {"count_clamped_down_from_huge", {"--count", "99999999999999999999999"}, With([](auto& o) { o.Count = 32; })},
    {"count_clamped_up_from_huge_negative", {"--count", "-99999999999999999999999"}, With([](auto& o) {
         o.Count = 1;
     })},
    {"count_missing", {"-count"}, std::nullopt, "needs a value"},
    // The count is read as every front reads it (DropCountTest has the rule's table).
    {"count_word_gives_the_default", {"-count", "many"}, TDisplayModeOptions{}, "\"many\" is not a number: 4 drops"},
    {"count_empty_gives_the_default", {"-count", ""}, TDisplayModeOptions{}, "is not a number"},
    {"count_fraction_rounded", {"-count", "2.5"}, With([](auto& o) { o.Count = 3; })},
    {"count_plus_sign", {"-count", "+2"}, With([](auto& o) { o.Count = 2; })},
    {"count_exponent_with_blanks", {"-count", " 1e1 "}, With([](auto& o) { o.Count = 10; })},
    {"count_word_then_number_no_warning", {"-count", "x", "-count", "6"}, With([](auto& o) { o.Count = 6; })},
    {"delay_one_dash", {"-delay", "20000"}, With([](auto& o) { o.DelayMicroseconds = 20000; })},
    {"delay_two_dashes", {"--delay", "0"}, With([](auto& o) { o.DelayMicroseconds = 0; })},
    {"delay_longest", {"--delay", "60000000"}, With([](auto& o) { o.DelayMicroseconds = 60000000; })},
    {"delay_too_long", {"--delay", "60000001"}, std::nullopt, "the delay is 0 to"},
    {"delay_negative", {"--delay", "-1"}, std::nullopt, "the delay is 0 to"},
    {"delay_huge", {"--delay", "99999999999999999999999"}, std::nullopt, "the delay is 0 to"},
    {"delay_missing", {"--count", "3", "--delay"}, std::nullopt, "needs a value"},
    {"delay_word", {"--delay", "fast"}, std::nullopt, "not a whole number"},
    {"fps_one_dash", {"-fps"}, With([](auto& o) { o.ShowFps = true; })},
    {"fps_two_dashes", {"--fps"}, With([](auto& o) { o.ShowFps = true; })},
    {"stretch_one_dash", {"-stretch"}, With([](auto& o) { o.Stretch = true; })},
    {"stretch_two_dashes", {"--root", "--stretch"}, With([](auto& o) {
         o.Target = TDrawTarget::Root;
         o.Stretch = true;
     })},
    {"stretch_takes_no_value", {"--stretch", "yes"}, std::nullopt, "unexpected argument \"yes\""},
    {"no_fps", {"--no-fps"}, TDisplayModeOptions{}},
    {"no_fps_after_fps", {"-fps", "-no-fps"}, TDisplayModeOptions{}},
    {"fps_after_no_fps", {"-no-fps", "--fps"}, With([](auto& o) { o.ShowFps = true; })},
    {"geometry_one_dash", {"-geometry", "200x100+10+10"}, With([](auto& o) { o.Geometry = "200x100+10+10"; })},
    {"geometry_two_dashes", {"--geometry", "-0-0"}, With([](auto& o) { o.Geometry = "-0-0"; })},
    {"geometry_missing", {"-geometry"}, std::nullopt, "needs a value"},
    {"geometry_empty", {"-geometry", ""}, std::nullopt, "not a geometry"},
    // The stock options that mean nothing here, as XScreenSaver's own modes take them.
    {"visual_ignored", {"-visual", "default", "--count", "5"}, With([](auto& o) { o.Count = 5; })},
    {"visual_two_dashes_ignored", {"--visual", "0x21"}, TDisplayModeOptions{}},
    {"visual_missing", {"-visual"}, std::nullopt, "needs a value"},
    {"install_ignored", {"-install"}, TDisplayModeOptions{}},
    {"noinstall_ignored", {"--noinstall"}, TDisplayModeOptions{}},
    {"mono_ignored", {"-mono", "-root"}, With([](auto& o) { o.Target = TDrawTarget::Root; })},
    {"seed", {"--seed", "4294967295"}, With([](auto& o) { o.Seed = 4294967295u; })},
    {"seed_too_large", {"--seed", "4294967296"}, std::nullopt, "the seed is"},
    {"hold_after_ticks", {"-hold-after-ticks", "5"}, With([](auto& o) { o.HoldAfterTicks = 5; })},
    {"hold_after_no_ticks", {"-hold-after-ticks", "0"}, std::nullopt, "positive number"},
    {"all_together", {"-root", "--count", "12", "-delay", "50000", "--fps"}, With([](auto& o) {
         o.Target = TDrawTarget::Root;
         o.Count = 12;
         o.DelayMicroseconds = 50000;
         o.ShowFps = true;
     })},
    {"unknown_option", {"--speed", "3"}, std::nullopt, "unknown option \"--speed\""},
    {"three_dashes", {"---root"}, std::nullopt, "unknown option"},
    {"bare_dashes", {"--"}, std::nullopt, "unknown option"},
    {"option_with_equals", {"--count=3"}, std::nullopt, "unknown option"},
    {"not_an_option", {"root"}, std::nullopt, "unexpected argument \"root\""},
    {"unknown_after_good_ones", {"-root", "-count", "3", "-x"}, std::nullopt, "unknown option \"-x\""},
};

class DisplayModeOptions : public testing::TestWithParam<TOptionsCase> {};

TEST_P(DisplayModeOptions, ReadAsXScreenSaverPassesThem)
{
    const TOptionsCase& c = GetParam();
    const TOptionsOrError read = ReadDisplayModeOptions(c.Arguments);
    if (c.Expected) {
        ASSERT_TRUE(read.Options.has_value()) << read.Error;
        EXPECT_EQ(read.Options->Target, c.Expected->Target);
        EXPECT_EQ(read.Options->WindowId, c.Expected->WindowId);
        EXPECT_EQ(read.Options->Count, c.Expected->Count);
        EXPECT_EQ(read.Options->DelayMicroseconds, c.Expected->DelayMicroseconds);
        EXPECT_EQ(read.Options->ShowFps, c.Expected->ShowFps);
        EXPECT_EQ(read.Options->Stretch, c.Expected->Stretch);
        EXPECT_EQ(read.Options->Help, c.Expected->Help);
        EXPECT_EQ(read.Options->DisplayName, c.Expected->DisplayName);
        EXPECT_EQ(read.Options->Geometry, c.Expected->Geometry);
        EXPECT_EQ(read.Options->Seed, c.Expected->Seed);
        EXPECT_EQ(read.Options->HoldAfterTicks, c.Expected->HoldAfterTicks);
        if (*c.Mentions)
            EXPECT_NE(read.Warning.find(c.Mentions), std::string::npos) << read.Warning;
        else
            EXPECT_EQ(read.Warning, "");
    } else {
        EXPECT_FALSE(read.Options.has_value());
        EXPECT_NE(read.Error.find(c.Mentions), std::string::npos) << read.Error;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModeOptions, testing::ValuesIn(optionCases),
                         [](const testing::TestParamInfo<TOptionsCase>& info) { return info.param.Name; });

TEST(DisplayModeUsage, NamesEveryOptionThatItTakes)
{
    const std::string usage = DisplayModeUsage("portena");
    for (const char* option : {"--window ", "--geometry", "--root", "--window-id", "--count", "--delay", "--stretch",
                               "--fps", "--no-fps", "--display", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    for (const TIgnoredOption& option : IgnoredStockOptions)
        EXPECT_NE(usage.find("--" + std::string(option.Name)), std::string::npos) << option.Name;
    EXPECT_EQ(usage.find("seed"), std::string::npos);
}

} // namespace
