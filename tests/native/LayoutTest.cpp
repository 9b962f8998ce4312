#include "classlib/portable/Layout.h"

#include "classlib/portable/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TKind = TLayoutValue::TKind;
using namespace std::string_literals;

const std::string SampleLayout = "# main window\n"
                                 "object Form1: TForm1\n"
                                 "  BorderStyle = bsNone\n"
                                 "  Caption = \"ポルテナV1.0\"\n"
                                 "  Top = 603\n"
                                 "\n"
                                 "  ClientWidth = 116\n"
                                 "  KeyPreview = True\n"
                                 "  BorderIcons = [biSystemMenu, biMinimize]\n"
                                 "  Font.Name = \"ＭＳ Ｐゴシック\"\n"
                                 "  Font.Height = -12\n"
                                 "  OnShow = FormShow\n"
                                 "  object Image1: TImage\n"
                                 "    Left = 0\n"
                                 "    OnMouseMove = Image1MouseMove\n"
                                 "  end\n"
                                 "  object Timer1: TTimer\n"
                                 "    Interval = 100\n"
                                 "  end\n"
                                 "end\n";

// Parses text expected to fail and returns the message ("" when it did not).
std::string ParseError(const std::string& text)
{
    try {
        ParseLayout(text, "TFORM1");
    } catch (const Exception& error) {
        return error.Message();
    }
    return "";
}

std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "object O" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";
    return text;
}

void ExpectSameTree(const TLayoutObject& expected, const TLayoutObject& actual)
{
    EXPECT_EQ(expected.Name, actual.Name);
    EXPECT_EQ(expected.ClassName, actual.ClassName);
    EXPECT_EQ(expected.Line, actual.Line);
    ASSERT_EQ(expected.Properties.size(), actual.Properties.size());
    for (size_t i = 0; i < expected.Properties.size(); ++i) {
        const auto& e = expected.Properties[i];
        const auto& a = actual.Properties[i];
        EXPECT_EQ(e.Name, a.Name);
        EXPECT_EQ(e.Line, a.Line);
        EXPECT_EQ(e.Value.Kind, a.Value.Kind);
        EXPECT_EQ(e.Value.Integer, a.Value.Integer);
        EXPECT_EQ(e.Value.Text, a.Value.Text);
        EXPECT_EQ(e.Value.Items, a.Value.Items);
    }
    ASSERT_EQ(expected.Children.size(), actual.Children.size());
    for (size_t i = 0; i < expected.Children.size(); ++i)
        ExpectSameTree(expected.Children[i], actual.Children[i]);
}

TEST(LayoutTest, ParsesSampleIntoTreeWithValuesAndLines)
{
    const TLayoutObject form = ParseLayout(SampleLayout, "TFORM1");
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.Line, 2);

    struct TExpected {
        const char* Name;
        int Line;
        TKind Kind;
        int32_t Integer;
        const char* Text;
        std::vector<std::string> Items;
    };
    const TExpected expected[] = {
        {"BorderStyle", 3, TKind::Identifier, 0, "bsNone", {}},
        {"Caption", 4, TKind::String, 0, "ポルテナV1.0", {}},
        {"Top", 5, TKind::Integer, 603, "", {}},
        {"ClientWidth", 7, TKind::Integer, 116, "", {}},
        {"KeyPreview", 8, TKind::Identifier, 0, "True", {}},
        {"BorderIcons", 9, TKind::Set, 0, "", {"biSystemMenu", "biMinimize"}},
        {"Font.Name", 10, TKind::String, 0, "ＭＳ Ｐゴシック", {}},
        {"Font.Height", 11, TKind::Integer, -12, "", {}},
        {"OnShow", 12, TKind::Identifier, 0, "FormShow", {}},
    };
    ASSERT_EQ(form.Properties.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TLayoutProperty& property = form.Properties[i];
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(property.Name, expected[i].Name);
        EXPECT_EQ(property.Line, expected[i].Line);
        EXPECT_EQ(property.Value.Kind, expected[i].Kind);
        EXPECT_EQ(property.Value.Integer, expected[i].Integer);
        EXPECT_EQ(property.Value.Text, expected[i].Text);
        EXPECT_EQ(property.Value.Items, expected[i].Items);
    }

    ASSERT_EQ(form.Children.size(), 2u);
    const TLayoutObject& image = form.Children[0];
    EXPECT_EQ(image.Name, "Image1");
    EXPECT_EQ(image.ClassName, "TImage");
    EXPECT_EQ(image.Line, 13);
    ASSERT_EQ(image.Properties.size(), 2u);
    EXPECT_EQ(image.Properties[0].Name, "Left");
    EXPECT_EQ(image.Properties[0].Value.Kind, TKind::Integer);
    EXPECT_EQ(image.Properties[0].Value.Integer, 0);
    EXPECT_EQ(image.Properties[1].Name, "OnMouseMove");
    EXPECT_EQ(image.Properties[1].Value.Text, "Image1MouseMove");
    EXPECT_EQ(image.Properties[1].Line, 15);
    EXPECT_TRUE(image.Children.empty());

    const TLayoutObject& timer = form.Children[1];
    EXPECT_EQ(timer.Name, "Timer1");
    EXPECT_EQ(timer.ClassName, "TTimer");
    EXPECT_EQ(timer.Line, 17);
    ASSERT_EQ(timer.Properties.size(), 1u);
    EXPECT_EQ(timer.Properties[0].Value.Integer, 100);
}

// The edges of each kind of value, and the free layout of a line.
TEST(LayoutTest, ParsesValueForms)
{
    struct TCase {
        const char* Line;
        TKind Kind;
        int32_t Integer;
        std::string Text;
        std::vector<std::string> Items;
    };
    const TCase cases[] = {
        {"P = 2147483647", TKind::Integer, 2147483647, "", {}},
        {"P = -2147483648", TKind::Integer, INT32_MIN, "", {}},
        {"P = +7", TKind::Integer, 7, "", {}},
        {"P = 007", TKind::Integer, 7, "", {}},
        {"P = 00000000000000000000042", TKind::Integer, 42, "", {}},
        {"P = \"\"", TKind::String, 0, "", {}},
        {R"(P = "say \"hi\" \\ ok")", TKind::String, 0, R"(say "hi" \ ok)", {}},
        {"P = \"#not a comment = [x]\"", TKind::String, 0, "#not a comment = [x]", {}},
        {"P = \"😀\"", TKind::String, 0, "😀", {}},
        {"P = _under_score9", TKind::Identifier, 0, "_under_score9", {}},
        {"P = []", TKind::Set, 0, "", {}},
        {"P = [ ]", TKind::Set, 0, "", {}},
        {"P = [a]", TKind::Set, 0, "", {"a"}},
        {"P = [ a ,b,\tc ]", TKind::Set, 0, "", {"a", "b", "c"}},
        {"\t P\t=\t5 \t", TKind::Integer, 5, "", {}},
        {"P=5", TKind::Integer, 5, "", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::string text = std::string("object F: T\n") + c.Line + "\nend\n";
        try {
            const TLayoutObject form = ParseLayout(text, "TEST");
            ASSERT_EQ(form.Properties.size(), 1u);
            const TLayoutValue& value = form.Properties[0].Value;
            EXPECT_EQ(value.Kind, c.Kind);
            EXPECT_EQ(value.Integer, c.Integer);
            EXPECT_EQ(value.Text, c.Text);
            EXPECT_EQ(value.Items, c.Items);
        } catch (const Exception& error) {
            ADD_FAILURE() << error.Message();
        }
    }
}

TEST(LayoutTest, RejectsMalformedTextNamingSourceAndLine)
{
    struct TCase {
        const char* Name;
        std::string Text;
        int Line;
        const char* Fragment; // part of the description that must appear
    };
    const TCase cases[] = {
        {"empty text", "", 1, "no object"},
        {"only comments", "# a\n\n# b\n", 3, "no object"},
        {"missing end", "object F: T\n  object A: TA\n  end\n", 1, "no matching 'end'"},
        {"missing inner end", "object F: T\n  object A: TA\n", 2, "object 'A' has no matching 'end'"},
        {"stray end", "end\n", 1, "without a matching 'object'"},
        {"property outside object", "Left = 1\n", 1, "outside of an object"},
        {"missing '='", "object F: T\n  Left 1\nend\n", 2, "expected '=' after property name"},
        {"missing value", "object F: T\n  Left =\nend\n", 2, "expected a value"},
        {"missing colon", "object F T\nend\n", 1, "expected ':'"},
        {"missing class name", "object F:\nend\n", 1, "expected a class name"},
        {"name starts with digit", "object 1F: T\nend\n", 1, "expected an object name after 'object', found '1'"},
        {"name with hyphen", "object F-1: T\nend\n", 1, "found '-'"},
        {"non-ASCII name", "object フォーム: T\nend\n", 1, "found 'フ'"},
        {"dotted object name", "object F.G: T\nend\n", 1, "expected ':'"},
        {"empty name segment", "object F: T\n  Font..Name = 1\nend\n", 2, "after '.'"},
        {"trailing dot", "object F: T\n  Font. = 1\nend\n", 2, "after '.'"},
        {"dotted value", "object F: T\n  P = a.b\nend\n", 2, "unexpected '.'"},
        {"text after value", "object F: T\n  P = 1 2\nend\n", 2, "after the value"},
        {"text after end", "object F: T\nend x\n", 2, "after 'end'"},
        {"trailing comment", "object F: T\n  P = 1 # c\nend\n", 2, "after the value"},
        {"unterminated string", "object F: T\n  P = \"abc\nend\n", 2, "unterminated string"},
        {"string ends in backslash", "object F: T\n  P = \"abc\\\nend\n", 2, "unterminated string"},
        {"bad escape", "object F: T\n  P = \"a\\nb\"\nend\n", 2, "invalid escape"},
        {"invalid UTF-8 in string", "object F: T\n  P = \"\xE3\x83\"\nend\n", 2, "invalid UTF-8"},
        {"surrogate in string", "object F: T\n  P = \"\xED\xA0\x80\"\nend\n", 2, "invalid UTF-8"},
        {"NUL in string", "object F: T\n  P = \"a\0b\"\nend\n"s, 2, "control character 0x00"},
        {"NUL in line", "object F: T\n\0\nend\n"s, 2, "byte 0x00"},
        {"NUL after value", "object F: T\n  P = 1\0\nend\n"s, 2, "byte 0x00"},
        {"lone CR", "object F: T\n  P = 1\r2\nend\n", 2, "byte 0x0D"},
        {"overflow", "object F: T\n  P = 2147483648\nend\n", 2, "out of range"},
        {"negative overflow", "object F: T\n  P = -2147483649\nend\n", 2, "out of range"},
        {"huge number", "object F: T\n  P = " + std::string(400, '9') + "\nend\n", 2, "out of range"},
        {"sign without digits", "object F: T\n  P = -\nend\n", 2, "digits"},
        {"letters after digits", "object F: T\n  P = 12px\nend\n", 2, "invalid integer"},
        {"decimal fraction", "object F: T\n  P = 1.5\nend\n", 2, "invalid integer"},
        {"unterminated set", "object F: T\n  P = [a, b\nend\n", 2, "unterminated set"},
        {"unterminated empty set", "object F: T\n  P = [\nend\n", 2, "unterminated set"},
        {"set trailing comma", "object F: T\n  P = [a,]\nend\n", 2, "identifier in the set"},
        {"set missing comma", "object F: T\n  P = [a b]\nend\n", 2, "',' or ']'"},
        {"set with number", "object F: T\n  P = [1]\nend\n", 2, "identifier in the set"},
        {"set repeats item", "object F: T\n  P = [a, a]\nend\n", 2, "twice"},
        {"duplicate property", "object F: T\n  P = 1\n  Q = 2\n  P = 3\nend\n", 4,
         "duplicate property 'P' (first set on line 2)"},
        {"duplicate child", "object F: T\n  object A: TA\n  end\n  object A: TB\n  end\nend\n", 4,
         "duplicate object name 'A' (first used on line 2)"},
        {"duplicate in other branch",
         "object F: T\n  object A: TA\n    object X: TX\n    end\n  end\n"
         "  object B: TB\n    object X: TX\n    end\n  end\nend\n",
         7, "duplicate object name 'X'"},
        {"child named as root", "object F: T\n  object F: T\n  end\nend\n", 2, "duplicate object"},
        {"text after final end", "object F: T\nend\n\nLeft = 1\n", 4, "after the final 'end'"},
        {"second top-level object", "object F: T\nend\nobject G: T\nend\n", 3, "after the final 'end'"},
        {"nesting too deep", Nested(LayoutMaxDepth + 1), LayoutMaxDepth + 1, "nested too deeply"},
        {"BOM not at start", "\n\xEF\xBB\xBFobject F: T\nend\n", 2, "found '\xEF\xBB\xBF'"},
        {"keyword is case-sensitive", "object F: T\n  Object G: T\n  end\nend\n", 2, "expected '='"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string message = ParseError(c.Text);
        const std::string prefix = "TFORM1 line " + std::to_string(c.Line) + ": ";
        EXPECT_TRUE(message.starts_with(prefix)) << message;
        EXPECT_NE(message.find(c.Fragment), std::string::npos) << message;
    }
}

TEST(LayoutTest, AcceptsNestingUpToTheLimit)
{
    const TLayoutObject root = ParseLayout(Nested(LayoutMaxDepth), "TEST");
    const TLayoutObject* deepest = &root;
    int depth = 1;
    while (!deepest->Children.empty()) {
        deepest = &deepest->Children.front();
        ++depth;
    }
    EXPECT_EQ(depth, LayoutMaxDepth);
    EXPECT_EQ(deepest->Line, LayoutMaxDepth);
}

TEST(LayoutTest, AcceptsCrLfAndByteOrderMark)
{
    const TLayoutObject expected = ParseLayout(SampleLayout, "TFORM1");
    std::string crlf;
    for (const char c : SampleLayout) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    struct TCase {
        const char* Name;
        std::string Text;
    };
    const TCase cases[] = {
        {"CRLF", crlf},
        {"BOM", "\xEF\xBB\xBF" + SampleLayout},
        {"BOM and CRLF", "\xEF\xBB\xBF" + crlf},
        {"no final line end", SampleLayout.substr(0, SampleLayout.size() - 1)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ExpectSameTree(expected, ParseLayout(c.Text, "TFORM1"));
        } catch (const Exception& error) {
            ADD_FAILURE() << error.Message();
        }
    }
}

// Every prefix of a valid layout either parses or throws Exception; under the
// sanitizers this also shows that no cut point reads past the text.
TEST(LayoutTest, TruncatedTextNeverFailsOtherwise)
{
    const std::string text = "\xEF\xBB\xBF" + SampleLayout;
    for (size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        try {
            ParseLayout(std::string_view(text).substr(0, length), "TFORM1");
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().starts_with("TFORM1 line ")) << error.Message();
        }
    }
}

TEST(LayoutTest, ConsumerMessagesUseTheSameForm)
{
    EXPECT_EQ(LayoutError("TFORM2", 7, "unknown property 'Colour'"), "TFORM2 line 7: unknown property 'Colour'");
    EXPECT_EQ(LayoutKindName(TKind::Set), "set");
}

} // namespace
