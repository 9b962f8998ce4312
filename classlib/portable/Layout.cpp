#include "Layout.h"

#include "Exception.h"
#include "Utf8.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}

std::string HexByte(unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// An object still waiting for its "end".
struct TOpenObject {
    TLayoutObject Object;
    std::unordered_map<std::string, int> PropertyLines; // name -> first line
};

// Line-based: every construct of the format fits on one line, so each line is
// parsed on its own against a stack of open objects. The stack (rather than
// recursion) keeps hostile nesting from exhausting the native stack; the depth
// limit also bounds the recursion of the finished tree's destructor.
class TLayoutParser {
public:
    explicit TLayoutParser(std::string_view sourceName) : FSourceName(sourceName) {}

    TLayoutObject Parse(std::string_view text)
    {
        // Line numbers are int; a layout resource is nowhere near this size.
        if (text.size() >= static_cast<size_t>(INT_MAX)) {
            FLineNumber = 1;
            Fail("layout text is too large");
        }
        if (text.starts_with(ByteOrderMark))
            text.remove_prefix(ByteOrderMark.size());

        size_t start = 0;
        while (start < text.size()) {
            const size_t newline = text.find('\n', start);
            const size_t stop = newline == std::string_view::npos ? text.size() : newline;
            std::string_view line = text.substr(start, stop - start);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            ++FLineNumber;
            ParseLine(line);
            start = stop + 1;
        }

        if (!FOpen.empty()) {
            const TLayoutObject& unclosed = FOpen.back().Object;
            FLineNumber = unclosed.Line;
            Fail("object '" + unclosed.Name + "' has no matching 'end'");
        }
        if (!FRoot) {
            FLineNumber = std::max(FLineNumber, 1);
            Fail("no object");
        }
        return std::move(*FRoot);
    }

private:
    std::string_view FSourceName;
    int FLineNumber = 0;
    std::string_view FLine; // the line being parsed, without its line end
    size_t FPos = 0;

    std::vector<TOpenObject> FOpen;
    std::optional<TLayoutObject> FRoot;
    std::unordered_map<std::string, int> FObjectLines; // every object name -> line

    [[noreturn]] void Fail(std::string_view what) const
    {
        throw Exception(LayoutError(FSourceName, FLineNumber, what));
    }

    bool AtEnd() const { return FPos >= FLine.size(); }
    char Peek() const { return AtEnd() ? '\0' : FLine[FPos]; }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(FLine[FPos]))
            ++FPos;
    }

    // What stands at the current position, for "expected X, found Y".
    std::string DescribeNext() const
    {
        if (AtEnd())
            return "end of line";
        const auto byte = static_cast<unsigned char>(FLine[FPos]);
        if (byte > 0x20 && byte < 0x7F)
            return std::string("'") + FLine[FPos] + "'";
        if (byte >= 0x80) {
            // Quote a whole valid character (a full-width letter, say); a
            // stray byte is shown in hex.
            const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (FPos + length <= FLine.size()) {
                const std::string_view character = FLine.substr(FPos, length);
                if (TryUtf8ToUtf16(character))
                    return "'" + std::string(character) + "'";
            }
        }
        return "byte " + HexByte(byte);
    }

    [[noreturn]] void FailExpected(std::string_view what) const
    {
        Fail("expected " + std::string(what) + ", found " + DescribeNext());
    }

    std::optional<std::string_view> TryReadIdentifier()
    {
        if (!IsIdentifierStart(Peek()))
            return std::nullopt;
        const size_t start = FPos;
        while (!AtEnd() && IsIdentifierChar(FLine[FPos]))
            ++FPos;
        return FLine.substr(start, FPos - start);
    }

    std::string_view ReadIdentifier(std::string_view what)
    {
        const auto identifier = TryReadIdentifier();
        if (!identifier)
            FailExpected(what);
        return *identifier;
    }

    void ExpectLineEnd(std::string_view after)
    {
        SkipBlanks();
        if (!AtEnd())
            Fail("unexpected " + DescribeNext() + " after " + std::string(after));
    }

    void ParseLine(std::string_view line)
    {
        FLine = line;
        FPos = 0;
        SkipBlanks();
        if (AtEnd() || Peek() == '#')
            return;
        if (FRoot)
            Fail("text after the final 'end'");

        const size_t wordStart = FPos;
        const auto word = TryReadIdentifier();
        if (!word)
            FailExpected("'object', 'end' or a property name");
        if (*word == "object") {
            ParseObjectHeader();
        } else if (*word == "end") {
            ExpectLineEnd("'end'");
            CloseObject();
        } else {
            FPos = wordStart;
            ParseProperty();
        }
    }

    void ParseObjectHeader()
    {
        SkipBlanks();
        TLayoutObject object;
        object.Line = FLineNumber;
        object.Name = ReadIdentifier("an object name after 'object'");
        SkipBlanks();
        if (Peek() != ':')
            FailExpected("':' after the object name");
        ++FPos;
        SkipBlanks();
        object.ClassName = ReadIdentifier("a class name after ':'");
        ExpectLineEnd("the class name");

        if (FOpen.size() >= static_cast<size_t>(LayoutMaxDepth))
            Fail("objects nested too deeply (at most " + std::to_string(LayoutMaxDepth) + " levels)");
        const auto [existing, added] = FObjectLines.emplace(object.Name, FLineNumber);
        if (!added)
            Fail("duplicate object name '" + object.Name + "' (first used on line " + std::to_string(existing->second) +
                 ")");
        FOpen.push_back({std::move(object), {}});
    }

    void CloseObject()
    {
        if (FOpen.empty())
            Fail("'end' without a matching 'object'");
        TLayoutObject finished = std::move(FOpen.back().Object);
        FOpen.pop_back();
        if (FOpen.empty())
            FRoot = std::move(finished);
        else
            FOpen.back().Object.Children.push_back(std::move(finished));
    }

    void ParseProperty()
    {
        std::string name(ReadIdentifier("a property name"));
        while (Peek() == '.') {
            ++FPos;
            name += '.';
            name += ReadIdentifier("an identifier after '.' in the property name");
        }
        if (FOpen.empty())
            Fail("property '" + name + "' outside of an object");
        SkipBlanks();
        if (Peek() != '=')
            FailExpected("'=' after property name");
        ++FPos;
        SkipBlanks();
        TLayoutValue value = ParseValue();
        ExpectLineEnd("the value");

        TOpenObject& owner = FOpen.back();
        const auto [existing, added] = owner.PropertyLines.emplace(name, FLineNumber);
        if (!added)
            Fail("duplicate property '" + name + "' (first set on line " + std::to_string(existing->second) + ")");
        owner.Object.Properties.push_back({std::move(name), std::move(value), FLineNumber});
    }

    TLayoutValue ParseValue()
    {
        const char first = Peek();
        if (first == '"')
            return ParseString();
        if (first == '[')
            return ParseSet();
        if (first == '-' || first == '+' || IsDigit(first))
            return ParseInteger();
        if (IsIdentifierStart(first)) {
            TLayoutValue value;
            value.Kind = TLayoutValue::TKind::Identifier;
            value.Text = *TryReadIdentifier();
            return value;
        }
        FailExpected("a value after '='");
    }

    TLayoutValue ParseInteger()
    {
        bool negative = false;
        if (Peek() == '-' || Peek() == '+') {
            negative = Peek() == '-';
            ++FPos;
        }
        if (!IsDigit(Peek()))
            FailExpected("digits after the sign");
        // Accumulated in 64 bits and frozen once past the limit, so any number
        // of digits is safe.
        const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
        int64_t magnitude = 0;
        bool outOfRange = false;
        while (IsDigit(Peek())) {
            if (!outOfRange) {
                magnitude = magnitude * 10 + (Peek() - '0');
                outOfRange = magnitude > limit;
            }
            ++FPos;
        }
        if (IsIdentifierChar(Peek()) || Peek() == '.')
            Fail("invalid integer: unexpected " + DescribeNext() + " after the digits");
        if (outOfRange)
            Fail("integer out of range (must be between -2147483648 and 2147483647)");

        TLayoutValue value;
        value.Kind = TLayoutValue::TKind::Integer;
        value.Integer = static_cast<int32_t>(negative ? -magnitude : magnitude);
        return value;
    }

    TLayoutValue ParseString()
    {
        ++FPos; // opening quote
        TLayoutValue value;
        value.Kind = TLayoutValue::TKind::String;
        for (;;) {
            if (AtEnd())
                Fail("unterminated string (no closing '\"' on the line)");
            const char c = FLine[FPos];
            if (c == '"') {
                ++FPos;
                break;
            }
            if (c == '\\') {
                ++FPos;
                if (AtEnd())
                    Fail("unterminated string (no closing '\"' on the line)");
                const char escaped = FLine[FPos];
                if (escaped != '"' && escaped != '\\')
                    Fail("invalid escape in string: backslash followed by " + DescribeNext() +
                         " (only \\\" and \\\\ are allowed)");
                value.Text += escaped;
                ++FPos;
                continue;
            }
            // A control character in a caption is never intended (and a NUL
            // would cut the text short at the wide APIs).
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F)
                Fail("control character " + HexByte(byte) + " in string");
            value.Text += c;
            ++FPos;
        }
        if (!TryUtf8ToUtf16(value.Text))
            Fail("invalid UTF-8 in string");
        return value;
    }

    TLayoutValue ParseSet()
    {
        ++FPos; // '['
        TLayoutValue value;
        value.Kind = TLayoutValue::TKind::Set;
        std::unordered_set<std::string_view> seen;
        SkipBlanks();
        if (Peek() == ']') {
            ++FPos;
            return value;
        }
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail("unterminated set (no closing ']' on the line)");
            const std::string_view item = ReadIdentifier("an identifier in the set");
            if (!seen.insert(item).second)
                Fail("'" + std::string(item) + "' appears twice in the set");
            value.Items.emplace_back(item);
            SkipBlanks();
            if (AtEnd())
                Fail("unterminated set (no closing ']' on the line)");
            if (Peek() == ']') {
                ++FPos;
                return value;
            }
            if (Peek() != ',')
                FailExpected("',' or ']' in the set");
            ++FPos;
        }
    }
};

} // namespace

TLayoutObject ParseLayout(std::string_view text, std::string_view sourceName)
{
    return TLayoutParser(sourceName).Parse(text);
}

std::string LayoutError(std::string_view source, int line, std::string_view what)
{
    std::string message(source);
    message += " line ";
    message += std::to_string(line);
    message += ": ";
    message += what;
    return message;
}

std::string_view LayoutKindName(TLayoutValue::TKind kind)
{
    switch (kind) {
    case TLayoutValue::TKind::Integer:
        return "integer";
    case TLayoutValue::TKind::String:
        return "string";
    case TLayoutValue::TKind::Identifier:
        return "identifier";
    case TLayoutValue::TKind::Set:
        return "set";
    }
    return "value";
}
