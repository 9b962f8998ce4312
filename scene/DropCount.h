#pragma once
// The drop count as every front takes it from outside (the X11 program's
// --count, the page's address and the wallpaper programs' settings): one rule
// for all of them.
#include <optional>
#include <string_view>

// A number in decimal, with or without a fraction or an exponent (12, 5.5,
// .5, 1e9, -3), blanks around it allowed, rounded half up and clamped to
// FewestDrops..MaxDrops. Empty where the text is not such a number (a word,
// hex, nothing): the caller then takes DefaultDropCount. Exact for any
// length of digits and any exponent: no floating point.
std::optional<int> ReadDropCount(std::string_view text);
