#pragma once
// UTF-8 texts of the program as the UTF-16 that the wide APIs take.
#include <string>
#include <string_view>

#include "classlib/portable/Utf8.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows has 16-bit wchar_t");

// Never throws, so that it is safe inside error reporting: text that is not
// valid UTF-8 (only ever a fault of ours) shows as U+FFFD characters.
inline std::wstring Wide(std::string_view utf8)
{
    if (const auto text = TryUtf8ToUtf16(utf8))
        return std::wstring(text->begin(), text->end());
    return std::wstring(utf8.size(), L'\uFFFD');
}

inline std::string Narrow(std::wstring_view utf16)
{
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
}
