// The raw command line as the system hands it over, cut into arguments with
// the code page 932 lead bytes and then read as switches.
// Input: an optional program path, a zero byte, then the command-line text;
// without a zero byte all of it is the command line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace {

bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string programPath = "C:\\Windows\\PORTENA.SCR";
    if (const size_t zero = input.find('\0'); zero != std::string_view::npos) {
        programPath = input.substr(0, zero);
        input.remove_prefix(zero + 1);
    }

    const std::vector<std::string> arguments = SplitCommandLine(input, programPath, IsCp932LeadByte);
    Check(!arguments.empty() && arguments[0] == programPath);

    // Each argument in a heap block of its own size and the vector exactly
    // argumentCount long, with no terminating null: a read past either is
    // caught by AddressSanitizer, which a std::string's inline buffer hides.
    const size_t count = std::min<size_t>(arguments.size(), 8);
    std::vector<std::unique_ptr<char[]>> copies;
    for (size_t i = 0; i < count; ++i) {
        copies.emplace_back(new char[arguments[i].size() + 1]);
        std::copy(arguments[i].c_str(), arguments[i].c_str() + arguments[i].size() + 1, copies[i].get());
    }
    for (size_t n = 0; n <= count; ++n) {
        const std::unique_ptr<const char*[]> pointers(new const char*[n == 0 ? 1 : n]);
        for (size_t i = 0; i < n; ++i)
            pointers[i] = copies[i].get();
        const TCommandLine result = ParseCommandLine(static_cast<int>(n), n == 0 ? nullptr : pointers.get());
        Check(!result.Rejected || !result.WindowNumber);
        Check(result.Mode >= smPreview && result.Mode <= smPassword);
        // Only /p and /a take a window number, and /p needs one.
        if (!result.Rejected)
            Check(result.WindowNumber ? result.Mode == smPreview || result.Mode == smPassword
                                      : result.Mode != smPreview);
        if (n == arguments.size())
            Check(result == ParseCommandLine(arguments));
    }
    return 0;
}
