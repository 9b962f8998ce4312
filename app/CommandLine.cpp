#include "CommandLine.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The C locale's white space; bytes from 0x80 up are never white space,
// whatever the code page.
bool IsWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// ASCII only: tolower on a byte from 0x80 up is undefined for a signed char.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position just past the program name, which the system puts at the head of
// the text. Text right after a closing quote is left for the first argument.
size_t SkipProgramName(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos < text.size() && text[pos] == '"') {
        const size_t closingQuote = text.find('"', pos + 1);
        return closingQuote == std::string_view::npos ? text.size() : closingQuote + 1;
    }
    while (pos < text.size() && !IsBlank(text[pos]))
        ++pos;
    return pos;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine, std::string programPath,
                                          TLeadBytePredicate isLeadByte)
{
    std::vector<std::string> arguments;
    arguments.push_back(std::move(programPath));

    size_t pos = SkipProgramName(commandLine);
    for (;;) {
        while (pos < commandLine.size() && IsBlank(commandLine[pos]))
            ++pos;
        if (pos == commandLine.size())
            break;

        // Reaching here means the argument exists, even if its quotes leave
        // it empty.
        std::string argument;
        bool quoted = false;
        while (pos < commandLine.size() && (quoted || !IsBlank(commandLine[pos]))) {
            const char c = commandLine[pos];
            const bool hasNext = pos + 1 < commandLine.size();
            if (c == '\\' && hasNext && commandLine[pos + 1] == '"') {
                argument += '"';
                pos += 2;
            } else if (c == '"') {
                quoted = !quoted;
                ++pos;
            } else if (hasNext && isLeadByte(static_cast<unsigned char>(c))) {
                // The second byte of a double-byte character may equal a
                // backslash (0x5C in code page 932); it is never one.
                argument.append(commandLine.substr(pos, 2));
                pos += 2;
            } else {
                argument += c;
                ++pos;
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

uint32_t ParseWindowNumber(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsWhiteSpace(text[pos]))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Unsigned arithmetic: the host's handle may use all 32 bits, and the
    // wrap-around must be defined.
    uint32_t value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
        ++pos;
    }
    return negative ? 0u - value : value;
}

TCommandLine ParseCommandLine(int argumentCount, const char* const* arguments)
{
    constexpr TCommandLine settings{false, smConfig, std::nullopt};
    constexpr TCommandLine rejected{true, smPreview, std::nullopt};

    if (argumentCount < 2)
        return settings;

    const char* const switchArgument = arguments[1];
    if (switchArgument[0] != '/' && switchArgument[0] != '-')
        return settings;

    // A window number counts only as the one argument after the switch.
    const std::optional<uint32_t> number =
        argumentCount == 3 ? std::optional(ParseWindowNumber(arguments[2])) : std::nullopt;

    // switchArgument[1] exists: at worst it is the terminating zero, which
    // matches no letter. Anything after it is ignored ("/screen", "/c:1234").
    switch (LowerAscii(switchArgument[1])) {
    case 's':
        return {false, smSaver, std::nullopt};
    case 'c':
        return settings;
    case 'a':
        // Without a number the caller takes the foreground window.
        return {false, smPassword, number};
    case 'p':
        // A preview without the host's window has nowhere to draw.
        if (!number)
            return rejected;
        return {false, smPreview, number};
    default:
        return rejected;
    }
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    std::vector<const char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    pointers.push_back(nullptr); // as in a C argument vector
    return ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
}

intptr_t WindowHandleValue(uint32_t windowNumber)
{
    // Reinterpreting as int32_t is modular in C++20; widening then extends the sign.
    return static_cast<intptr_t>(static_cast<int32_t>(windowNumber));
}
