#include "linux/x11/XErrors.h"

namespace {

TXErrorRecord recorded;

// Xlib calls it from inside its own calls; it may not call Xlib itself.
int Record(Display*, XErrorEvent* error)
{
    ++recorded.Count;
    recorded.LastCode = error->error_code;
    recorded.LastResource = error->resourceid;
    return 0;
}

} // namespace

void RecordXErrors()
{
    XSetErrorHandler(Record);
}

TXErrorRecord TakeXErrors()
{
    const TXErrorRecord taken = recorded;
    recorded = {};
    return taken;
}
