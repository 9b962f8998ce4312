#include "scene/DropCount.h"

#include <algorithm>
#include <string>

#include "scene/Drops.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<int> ReadDropCount(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);

    size_t at = 0;
    const auto next = [&] { return at < text.size() ? text[at] : '\0'; };
    bool negative = false;
    if (next() == '+' || next() == '-')
        negative = text[at++] == '-';

    // The digits without their point, and where the point falls among them.
    std::string digits;
    size_t before = 0;
    while (IsDigit(next()))
        digits += text[at++];
    before = digits.size();
    if (next() == '.') {
        ++at;
        while (IsDigit(next()))
            digits += text[at++];
    }
    if (digits.empty())
        return std::nullopt;

    // The exponent, saturated far beyond what any count can need.
    constexpr long ExponentCap = 1'000'000;
    long exponent = 0;
    if (next() == 'e' || next() == 'E') {
        ++at;
        bool exponentNegative = false;
        if (next() == '+' || next() == '-')
            exponentNegative = text[at++] == '-';
        if (!IsDigit(next()))
            return std::nullopt;
        while (IsDigit(next()))
            exponent = std::min(exponent * 10 + (text[at++] - '0'), ExponentCap);
        if (exponentNegative)
            exponent = -exponent;
    }
    if (at != text.size())
        return std::nullopt;

    // value = 0.digits x 10^point, with the leading zeros gone.
    long point = long(before) + exponent;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos || negative)
        return FewestDrops; // zero, or below it: every such value rounds to 0 or less
    digits.erase(0, first);
    point -= long(first);
    if (point > 2)
        return MaxDrops; // 100 or more
    // The whole part (at most two digits) and the first digit after it.
    long whole = 0;
    for (long i = 0; i < point; ++i)
        whole = whole * 10 + (size_t(i) < digits.size() ? digits[size_t(i)] - '0' : 0);
    const bool roundsUp = point >= 0 && size_t(point) < digits.size() && digits[size_t(point)] >= '5';
    return int(std::clamp<long>(whole + (roundsUp ? 1 : 0), FewestDrops, MaxDrops));
}
