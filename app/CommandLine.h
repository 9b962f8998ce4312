#pragma once
// The screen-saver switches: turning the process's command-line text into
// arguments, and the arguments into the run mode and the host's window.
// Pure logic, no platform calls, so it is tested natively.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/SaverMode.h"

// The ANSI code page's lead-byte test (IsDBCSLeadByte on Windows), passed in
// so that double-byte code pages can be tested without the system.
using TLeadBytePredicate = bool (*)(unsigned char);

// Element 0 is programPath; the program name at the head of commandLine is
// skipped and the rest cut into arguments at spaces and tabs outside double
// quotes. Backslash-quote is a literal quote; every other backslash is kept.
std::vector<std::string> SplitCommandLine(std::string_view commandLine, std::string programPath,
                                          TLeadBytePredicate isLeadByte);

// Reads a window number as atol would, but in 32 bits with wrap-around:
// "-1" and "4294967295" both give all bits set. Never fails; no digit gives 0.
uint32_t ParseWindowNumber(std::string_view text);

struct TCommandLine {
    bool Rejected = false;                // the program ends with exit code -1
    TSaverMode Mode = smPreview;          // meaningless when Rejected
    std::optional<uint32_t> WindowNumber; // the host's window, when given

    bool operator==(const TCommandLine&) const = default;
};

// arguments[0] is the program and is not looked at; argumentCount counts it.
// Only the first argument's first two characters and, for /p and /a, the
// second argument matter.
TCommandLine ParseCommandLine(int argumentCount, const char* const* arguments);
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A 32-bit window number as a handle value: sign-extended, as Windows widens a
// 32-bit handle on 64-bit systems, so 0xFFFFFFFF stays -1.
intptr_t WindowHandleValue(uint32_t windowNumber);
