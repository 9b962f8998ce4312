#pragma once
// What a message's lParam points to, read only where reading cannot fault.
// A message that the system sends carries a pointer into this process; the
// same message posted or sent by another program carries whatever number it
// chose.
#include <windows.h>

#include <cstddef>

// The lParam as a pointer to size bytes of this process's readable memory,
// or null.
const void* ReadableMessageData(LPARAM lParam, size_t size);
