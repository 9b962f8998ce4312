#pragma once
// X errors arrive asynchronously and Xlib's own handler ends the process. A
// display mode draws on windows that others own and may destroy at any time,
// so errors are recorded instead, and the code that cares asks.
#include <X11/Xlib.h>

struct TXErrorRecord {
    int Count = 0;
    unsigned char LastCode = 0;
    XID LastResource = 0;
};

// Replaces Xlib's handler for the rest of the process.
void RecordXErrors();

// The errors since the last call, and a fresh record.
TXErrorRecord TakeXErrors();
