#include "classlib/portable/Exception.h"
#include "classlib/portable/MessageText.h"
#include "classlib/portable/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

TEST(Utf8Test, ConvertsValidTextAndRejectsInvalidSequences)
{
    struct TCase {
        const char* Name;
        std::string Utf8;
        std::optional<std::u16string> Utf16; // nullopt: must be rejected
    };
    const TCase cases[] = {
        {"empty", "", u""},
        {"ASCII", "Abc 09~", u"Abc 09~"},
        {"NUL is a character", "a\0b"s, u"a\0b"s},
        {"two-byte", "\xC3\xA9", u"\u00E9"},
        {"Japanese", "ポルテナ", u"ポルテナ"},
        {"full-width", "ＭＳ Ｐゴシック", u"ＭＳ Ｐゴシック"},
        {"four-byte as surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"last before surrogates", "\xED\x9F\xBF", u"\xD7FF"},
        {"overlong slash", "\xC0\xAF", std::nullopt},
        {"overlong three-byte", "\xE0\x80\xAF", std::nullopt},
        {"overlong four-byte", "\xF0\x80\x80\xAF", std::nullopt},
        {"lone continuation", "a\x80", std::nullopt},
        {"truncated two-byte", "\xC3", std::nullopt},
        {"truncated three-byte", "ab\xE3\x83", std::nullopt},
        {"truncated then ASCII", "\xE3\x83z", std::nullopt},
        {"surrogate code point", "\xED\xA0\x80", std::nullopt},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", std::nullopt},
        {"byte FF", "\xFF", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TryUtf8ToUtf16(c.Utf8), c.Utf16);
        if (c.Utf16) {
            EXPECT_EQ(Utf16ToUtf8(*c.Utf16), c.Utf8);
            EXPECT_EQ(Utf8ToUtf16(c.Utf8), *c.Utf16);
        } else {
            EXPECT_THROW(Utf8ToUtf16(c.Utf8), Exception);
        }
    }
}

TEST(Utf8Test, UnpairedSurrogateBecomesReplacementCharacter)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct TCase {
        const char* Name;
        std::u16string Utf16;
        std::string Utf8;
    };
    const TCase cases[] = {
        {"lone high",
         u"a\xD83D"
         "b",
         "a" + replacement + "b"},
        {"lone low", u"\xDE00", replacement},
        {"high at end", u"x\xD83D", "x" + replacement},
        {"reversed pair", u"\xDE00\xD83D", replacement + replacement},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8);
    }
}

TEST(Utf8Test, LastCodePoint)
{
    struct TCase {
        const char* Name;
        std::string Utf8;
        char32_t Expected;
    };
    const TCase cases[] = {
        {"empty", "", 0},
        {"ASCII", "abc", U'c'},
        {"Japanese", "見つかりません", U'ん'},
        {"four-byte", "x\xF0\x9F\x98\x80", U'\U0001F600'},
        {"full stop", "ends.", U'.'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LastCodePoint(c.Utf8), c.Expected);
    }
}

TEST(MessageTextTest, ErrorBoxTextAddsFullStopAfterCharactersSortingAfterIt)
{
    struct TCase {
        const char* Message;
        const char* Expected;
    };
    const TCase cases[] = {
        {"BACKGROUND リソースが見つかりません", "BACKGROUND リソースが見つかりません."},
        {"abc", "abc."},
        {"ends.", "ends."},
        {"ends!", "ends!"}, // '!' sorts before '.'
        {"count 9", "count 9."},
        {"", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(ErrorBoxText(c.Message), c.Expected);
    }
}

TEST(MessageTextTest, FormatTextReplacesFirstPlaceholder)
{
    EXPECT_EQ(FormatText("%s リソースが見つかりません", "SWEAT"), "SWEAT リソースが見つかりません");
    EXPECT_EQ(FormatText("%s and %s", "a"), "a and %s");
    EXPECT_EQ(FormatText("no placeholder", "a"), "no placeholder");
}

TEST(ExceptionTest, MessageIsKeptAsUtf8)
{
    const Exception error("ポルテナ");
    EXPECT_EQ(error.Message(), "ポルテナ");
    EXPECT_STREQ(error.what(), "ポルテナ");
}

} // namespace
