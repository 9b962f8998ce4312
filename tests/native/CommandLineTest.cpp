#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Readable failures: gtest would otherwise dump the struct's bytes.
void PrintTo(const TCommandLine& outcome, std::ostream* out)
{
    if (outcome.Rejected) {
        *out << "rejected";
        return;
    }
    static const char* const modeNames[] = {"smPreview", "smConfig", "smSaver", "smPassword"};
    *out << modeNames[outcome.Mode];
    if (outcome.WindowNumber)
        *out << " window " << *outcome.WindowNumber;
    else
        *out << " no window";
}

namespace {

constexpr const char* programPath = "C:\\Windows\\RIDOZO~1.SCR";

// Code page 932 (Shift JIS): its second bytes include 0x5C, the backslash.
bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A single-byte code page such as 1252.
bool NoLeadBytes(unsigned char)
{
    return false;
}

const TCommandLine settings{false, smConfig, std::nullopt};
const TCommandLine saver{false, smSaver, std::nullopt};
const TCommandLine rejected{true, smPreview, std::nullopt};

TCommandLine Preview(uint32_t window)
{
    return {false, smPreview, window};
}

TCommandLine Password(std::optional<uint32_t> window = std::nullopt)
{
    return {false, smPassword, window};
}

TEST(ParseWindowNumber, ReadsDecimalIn32BitsWithWrapAround)
{
    struct Case {
        const char* name;
        std::string_view text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"plain", "1234", 1234},
        {"blanks then plus", "  \t +42", 42},
        {"every C white space", "\n\v\f\r 7", 7},
        {"byte 0x85 is not white space",
         "\x85"
         "7",
         0},
        {"byte 0xA0 is not white space",
         "\xA0"
         "7",
         0},
        {"minus one is all bits set", "-1", 0xFFFFFFFF},
        {"largest 32-bit value", "4294967295", 0xFFFFFFFF},
        {"2^32 wraps to 0", "4294967296", 0},
        {"long number wraps", "99999999999", 1215752191},
        {"most negative", "-2147483648", 0x80000000},
        {"minus zero", "-0", 0},
        {"stops at first non-digit", "12abc", 12},
        {"hex is not read", "0x1A", 0},
        {"empty", "", 0},
        {"sign alone", "+", 0},
        {"only one sign", "+-5", 0},
        {"blank after sign", "- 5", 0},
        {"not a number", "abc", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWindowNumber(c.text), c.expected) << c.name;
}

TEST(ParseCommandLine, ChoosesModeFromFirstArgument)
{
    struct Case {
        std::vector<std::string> arguments; // without element 0
        TCommandLine expected;
    };
    const Case cases[] = {
        {{}, settings},
        // No switch character: the settings.
        {{"s"}, settings},
        {{"1234"}, settings},
        {{""}, settings},
        {{"", "/s"}, settings},
        {{"\\s"}, settings},
        // A switch character alone, or an unknown second character.
        {{"/"}, rejected},
        {{"-"}, rejected},
        {{"/", "1234"}, rejected},
        {{"/x"}, rejected},
        {{"/?"}, rejected},
        {{"/1"}, rejected},
        {{"/\xD3"}, rejected}, // 0xD3 | 0x20 is 0xF3, not 's'
        {{"/\xF3"}, rejected},
        {{"//s"}, rejected},
        // Full screen; anything after the letter and any further argument ignored.
        {{"/s"}, saver},
        {{"-s"}, saver},
        {{"/S"}, saver},
        {{"-S"}, saver},
        {{"/screen"}, saver},
        {{"/s", "1234"}, saver},
        {{"/s", "1", "2"}, saver},
        // Settings never take a window number.
        {{"/c"}, settings},
        {{"-C"}, settings},
        {{"/c:1234"}, settings},
        {{"/c", "1234"}, settings},
        // Preview needs exactly one argument after the switch.
        {{"/p", "1234"}, Preview(1234)},
        {{"-P", "1234"}, Preview(1234)},
        {{"/preview", "77"}, Preview(77)},
        {{"/p", "0x1A"}, Preview(0)},
        {{"/p", "  +42"}, Preview(42)},
        {{"/p", "-1"}, Preview(0xFFFFFFFF)},
        {{"/p", ""}, Preview(0)},
        {{"/p"}, rejected},
        {{"/p", "1", "2"}, rejected},
        {{"/p:1234"}, rejected},
        // Password change; without exactly one more argument, no number.
        {{"/a"}, Password()},
        {{"/a", "1", "2"}, Password()},
        {{"/a", "5678"}, Password(5678)},
        {{"-A", "5678"}, Password(5678)},
        {{"/a:5678"}, Password()},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{programPath};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(ParseCommandLine(arguments), c.expected) << "arguments: " << testing::PrintToString(c.arguments);
    }
}

TEST(ParseCommandLine, NoArgumentVectorAtAllMeansSettings)
{
    EXPECT_EQ(ParseCommandLine(0, nullptr), settings);
}

TEST(ParseCommandLine, CountDecidesNotTheVectorsEnd)
{
    // Arguments past the count do not exist, even when the vector holds them.
    const char* const arguments[] = {programPath, "/p", "1234", nullptr};
    EXPECT_EQ(ParseCommandLine(2, arguments), rejected);
    EXPECT_EQ(ParseCommandLine(1, arguments), settings);
}

TEST(SplitCommandLine, FormsArgumentsFromText)
{
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::string> expected; // without element 0
        TLeadBytePredicate isLeadByte = IsCp932LeadByte;
    };
    const Case cases[] = {
        // The program name.
        {"empty text", "", {}},
        {"program only", "x.scr", {}},
        {"trailing blanks", "x.scr  \t ", {}},
        {"arguments", "x.scr /p 1234", {"/p", "1234"}},
        {"tab after program", "x.scr\t/s", {"/s"}},
        {"blanks before program", " \t x.scr /s", {"/s"}},
        {"quoted program with blank", "\"C:\\My Savers\\x.scr\" /s", {"/s"}},
        {"text after program's closing quote", "\"C:\\My Savers\\x.scr\"/p 1234", {"/p", "1234"}},
        {"program's quote unclosed", "\"C:\\My Savers\\x.scr /s", {}},
        {"quote inside unquoted program", "x\"y z\" /s", {"z /s"}},
        // Blanks between and after arguments.
        {"several blanks and tabs", "x.scr /p \t \t 1234  \t", {"/p", "1234"}},
        {"blank at the end of text", "x.scr /s ", {"/s"}},
        // Quoted stretches.
        {"quoted equal unquoted", "x.scr \"/p\" \"1234\"", {"/p", "1234"}},
        {"quoted piece touching unquoted", "x.scr \"12\"34", {"1234"}},
        {"unquoted touching quoted", "x.scr a\"b c\"d", {"ab cd"}},
        {"blanks kept inside quotes", "x.scr /p \"  +42\"", {"/p", "  +42"}},
        {"tab kept inside quotes", "x.scr \"a\tb\"", {"a\tb"}},
        {"quote runs to end of text", "x.scr \"a b", {"a b"}},
        {"lone empty quotes", "x.scr \"\"", {""}},
        {"empty quotes between", "x.scr /p \"\" 1", {"/p", "", "1"}},
        {"doubled quotes join pieces", "x.scr \"a\"\"b\"", {"ab"}},
        {"lone quote at end", "x.scr /s \"", {"/s", ""}},
        // Backslashes.
        {"backslash-quote", "x.scr a\\\"b", {"a\"b"}},
        {"backslash-quote does not open", "x.scr \\\"a b", {"\"a", "b"}},
        {"backslash-quote does not close", "x.scr \"a\\\" b\" c", {"a\" b", "c"}},
        {"other backslashes copied", "x.scr C:\\dir\\ a\\\\b", {"C:\\dir\\", "a\\\\b"}},
        {"two backslashes then quote", "x.scr a\\\\\"b c\"", {"a\\\"b", "c"}},
        {"backslash at end", "x.scr a\\", {"a\\"}},
        {"wildcards unchanged", "x.scr *.scr ?", {"*.scr", "?"}},
        // Double-byte characters: the second byte is never a backslash, quote or blank.
        {"lead byte then backslash-quote", "x.scr \"\x95\\\" /s", {"\x95\\", "/s"}},
        {"single-byte code page: backslash-quote", "x.scr \"\x95\\\" /s", {"\x95\" /s"}, NoLeadBytes},
        {"lead byte then quote", "x.scr \x81\" a", {"\x81\"", "a"}},
        {"single-byte code page: quote", "x.scr \x81\" a", {"\x81 a"}, NoLeadBytes},
        {"lead byte then blank", "x.scr \x81 a", {"\x81 a"}},
        {"lead byte at end of text", "x.scr a\x81", {"a\x81"}},
        {"lead byte at end inside quotes", "x.scr \"a\x81", {"a\x81"}},
        {"half-width kana is no lead byte",
         "x.scr \xB1\"b c\"",
         {"\xB1"
          "b c"}},
        {"two double-byte characters", "x.scr \x95\\\x8E\\", {"\x95\\\x8E\\"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected{programPath};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(SplitCommandLine(c.text, programPath, c.isLeadByte), expected) << c.name;
    }
}

TEST(SplitCommandLine, ElementZeroIsNeverTakenFromText)
{
    const std::vector<std::string> arguments =
        SplitCommandLine("\"D:\\other.scr\" /s", "C:\\real.scr", IsCp932LeadByte);
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(arguments[0], "C:\\real.scr");
}

TEST(CommandLine, FromRawTextToOutcome)
{
    struct Case {
        std::string_view text;
        TCommandLine expected;
    };
    const Case cases[] = {
        {"x.scr", settings},
        {"x.scr   ", settings},
        {"x.scr \"\"", settings},
        {"x.scr \"\" /s", settings},
        {"x.scr /s", saver},
        {"\"C:\\My Savers\\x.scr\"/s", saver},
        {"x.scr /c:1234", settings},
        {"x.scr /c 1234", settings},
        {"\"C:\\My Savers\\x.scr\" /p 1234", Preview(1234)},
        {"\"C:\\My Savers\\x.scr\"/p 1234", Preview(1234)},
        {"x.scr \t/P\t\t1234  ", Preview(1234)},
        {"x.scr \"/p\" \"1234\"", Preview(1234)},
        {"x.scr /p \"12\"34", Preview(1234)},
        {"x.scr /p \"  +42\"", Preview(42)},
        {"x.scr /p 4294967295", Preview(0xFFFFFFFF)},
        {"x.scr /p \"\"", Preview(0)},
        {"x.scr /p", rejected},
        {"x.scr /p ", rejected},
        {"x.scr /p 1234 5", rejected},
        {"x.scr /p:1234", rejected},
        {"x.scr /p \"1234 5\"", Preview(1234)},
        {"x.scr /a", Password()},
        {"x.scr -a 5678", Password(5678)},
        {"x.scr /a 1 2", Password()},
        {"x.scr /?", rejected},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> arguments = SplitCommandLine(c.text, programPath, IsCp932LeadByte);
        EXPECT_EQ(ParseCommandLine(arguments), c.expected) << "command line: " << c.text;
    }
}

TEST(WindowHandleValue, SignExtendsLikeA32BitHandle)
{
    struct Case {
        uint32_t windowNumber;
        int64_t expected;
    };
    const Case cases[] = {
        {0, 0}, {1234, 1234}, {0x7FFFFFFF, 0x7FFFFFFF}, {0x80000000, -0x80000000LL}, {0xFFFFFFFF, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int64_t>(WindowHandleValue(c.windowNumber)), c.expected)
            << "window number 0x" << std::hex << c.windowNumber;
    }
}

} // namespace
