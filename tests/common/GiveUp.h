#pragma once
// How long a test waits for what must happen (a window, a focus, a frame, a
// message box, an exit) before it fails: long enough that only a stall gets
// there, however busy the machine is. A wait for what must not happen is
// short, and says where it is why a busy machine cannot make it lie.
#include <chrono>
#include <string>

inline constexpr std::chrono::seconds GiveUp{60};

// The end of the message of a wait that reached the give-up: "after 60 s".
inline std::string AfterGiveUp()
{
    return "after " + std::to_string(GiveUp.count()) + " s";
}
