#include "MessageText.h"

#include "Utf8.h"

std::string FormatText(std::string_view pattern, std::string_view argument)
{
    std::string text(pattern);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && LastCodePoint(text) > U'.')
        text += '.';
    return text;
}
