#pragma once
// Input as a person gives it, through the system's input queue: shared by the
// in-process tests and the end-to-end harness.
#include <windows.h>

#include <initializer_list>

void SendKey(WORD key, bool down);
// Presses key with the modifiers held down.
void Press(WORD key, std::initializer_list<WORD> modifiers = {});
void PressMouseButton(DWORD downFlag, DWORD upFlag);
void DoubleClick(POINT screen);
