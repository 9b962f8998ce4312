#pragma once
// The mouse cursor hidden for as long as the owner lives: one step down the
// system's display count, given back on every path, the error paths included.
#include <windows.h>

class THiddenCursor {
public:
    THiddenCursor() { ShowCursor(FALSE); }
    ~THiddenCursor() { ShowCursor(TRUE); }
    THiddenCursor(const THiddenCursor&) = delete;
    THiddenCursor& operator=(const THiddenCursor&) = delete;
};
