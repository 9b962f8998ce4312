#pragma once
// Input as a person gives it, through the system's input queue: shared by the
// in-process tests and the end-to-end harness.
#include <windows.h>

#include <initializer_list>

void SendKey(WORD key, bool down);
// Presses key with the modifiers held down.
void Press(WORD key, std::initializer_list<WORD> modifiers = {});
void PressMouseButton(DWORD downFlag, DWORD upFlag);
// A left click at that point of the screen.
void ClickAt(POINT screen);
void DoubleClick(POINT screen);
