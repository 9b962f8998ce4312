#pragma once
// The texts of the class library's messages.
#include <string>
#include <string_view>

// Replaces the first "%s" of pattern with argument, as the library's message
// texts expect ("%s リソースが見つかりません").
std::string FormatText(std::string_view pattern, std::string_view argument);

// The text of the standard error box: the message with a full stop added when
// its last character sorts after ".".
std::string ErrorBoxText(std::string_view message);
