#pragma once
// UTF-8 <-> UTF-16 conversion. Every text of the program is UTF-8 in the
// source; the Win32 side hands UTF-16 to the wide APIs.
#include <optional>
#include <string>
#include <string_view>

// Invalid UTF-8 (bad sequence, overlong form, surrogate, beyond U+10FFFF)
// gives nullopt.
std::optional<std::u16string> TryUtf8ToUtf16(std::string_view utf8);

// As TryUtf8ToUtf16, but invalid input throws Exception.
std::u16string Utf8ToUtf16(std::string_view utf8);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The code point of the last character of a valid UTF-8 text, 0 when empty.
char32_t LastCodePoint(std::string_view utf8);
