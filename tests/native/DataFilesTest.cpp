// The data files that repeat the animation's constants for their readers
// (XScreenSaver's settings tool, the manual page, the forms' layouts) say
// what the code declares.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "linux/common/Options.h"
#include "scene/Drops.h"

namespace {

std::string Read(const std::string& path)
{
    std::ifstream file(std::string(PORTENA_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct TFactCase {
    const char* File;
    const char* Within; // where the fact is: the first place after this text
    const char* Before; // the text right before its number
    long Declared;
};

void PrintTo(const TFactCase& c, std::ostream* os)
{
    *os << c.File << ": " << c.Within << " ... " << c.Before;
}

class DataFile : public testing::TestWithParam<TFactCase> {};

TEST_P(DataFile, SaysWhatTheCodeDeclares)
{
    const TFactCase& c = GetParam();
    const std::string text = Read(c.File);
    ASSERT_FALSE(text.empty()) << c.File << " is missing or empty";
    const size_t within = text.find(c.Within);
    ASSERT_NE(within, std::string::npos) << c.File << " lacks " << c.Within;
    const size_t before = text.find(c.Before, within);
    ASSERT_NE(before, std::string::npos) << c.File << " lacks " << c.Before << " after " << c.Within;
    const size_t at = before + std::string_view(c.Before).size();
    const size_t digits = text.find_first_not_of("0123456789", at);
    ASSERT_GT(digits, at) << c.File << ": no number after " << c.Before;
    EXPECT_EQ(std::stol(text.substr(at, digits - at)), c.Declared) << c.File << ": " << c.Within << " ... " << c.Before;
}

INSTANTIATE_TEST_SUITE_P(
    Facts, DataFile,
    testing::Values(TFactCase{"linux/portena.xml", "id=\"count\"", "low=\"", FewestDrops},
                    TFactCase{"linux/portena.xml", "id=\"count\"", "high=\"", MaxDrops},
                    TFactCase{"linux/portena.xml", "id=\"count\"", "default=\"", DefaultDropCount},
                    TFactCase{"linux/portena.xml", "id=\"delay\"", "default=\"", DefaultDelayMicroseconds},
                    TFactCase{"linux/portena.6.in", "count \" n\"", "The number of drops, 1 to ", MaxDrops},
                    TFactCase{"linux/portena.6.in", "count \" n\"", "The default is ", DefaultDropCount},
                    TFactCase{"linux/portena.6.in", "delay \" usecs\"", "Microseconds between frames, 0 to ",
                              MaxDelayMicroseconds},
                    TFactCase{"linux/portena.6.in", "delay \" usecs\"", "The default, ", DefaultDelayMicroseconds},
                    TFactCase{"saver/Unit1.layout", "object Timer1: TTimer", "Interval = ", TickMilliseconds},
                    TFactCase{"settings/Unit2.layout", "object TrackBar1: TTrackBar", "Min = ", FewestDrops},
                    TFactCase{"settings/Unit2.layout", "object TrackBar1: TTrackBar", "Max = ", MaxDrops}));

// What XScreenSaver's settings tool passes for each setting, the slider's
// value put for its %, is a command line that the display mode takes.
TEST(SettingsFile, PassesOnlyOptionsThatTheDisplayModeTakes)
{
    const std::string text = Read("linux/portena.xml");
    int found = 0;
    for (const std::string attribute : {" arg=\"", " arg-set=\""})
        for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1), ++found) {
            const size_t from = at + attribute.size(), to = text.find('"', from);
            ASSERT_NE(to, std::string::npos) << "an unclosed" << attribute;
            std::string line = text.substr(from, to - from);
            if (const size_t value = line.find('%'); value != std::string::npos)
                line.replace(value, 1, "1");
            std::vector<std::string> words;
            std::istringstream split(line);
            for (std::string word; split >> word;)
                words.push_back(word);
            const std::vector<std::string_view> arguments(words.begin(), words.end());
            const TOptionsOrError read = ReadDisplayModeOptions(arguments);
            EXPECT_TRUE(read.Options.has_value()) << attribute << line << "\": " << read.Error;
        }
    EXPECT_GE(found, 5) << "the command, count, delay, stretch and fps";
}

// The manual page says which of XScreenSaver's stock options the mode takes
// and ignores.
TEST(ManualPage, NamesEveryStockOptionThatTheModeIgnores)
{
    const std::string page = Read("linux/portena.6.in");
    const size_t said = page.find("are taken and ignored");
    ASSERT_NE(said, std::string::npos) << "linux/portena.6.in does not say which options it ignores";
    const std::string paragraph = page.substr(page.rfind(".PP", said), said - page.rfind(".PP", said));
    for (const TIgnoredOption& option : IgnoredStockOptions)
        EXPECT_NE(paragraph.find("\\-\\-" + std::string(option.Name) + " "), std::string::npos) << option.Name;
}

} // namespace
