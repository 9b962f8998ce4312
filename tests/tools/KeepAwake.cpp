// A stand-in module that asks the system to keep the display on, as no
// screen saver may: tools/check-module must refuse it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    return 0;
}
