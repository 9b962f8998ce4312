// ParseWindowNumber takes any text; its result must equal a plain
// atol-like reading reduced modulo 2^32.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/CommandLine.h"

namespace {

// Written differently on purpose: 64-bit accumulation, masked after each digit.
uint32_t ReferenceWindowNumber(std::string_view text)
{
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    size_t pos = text.find_first_not_of(whiteSpace);
    if (pos == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[pos] == '-' || text[pos] == '+')
        negative = text[pos++] == '-';
    uint64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = (value * 10 + static_cast<uint64_t>(text[pos] - '0')) & 0xFFFFFFFFu;
    if (negative)
        value = (0x100000000u - value) & 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ParseWindowNumber(text) != ReferenceWindowNumber(text))
        std::abort();
    return 0;
}
