#include "Input.h"

void SendKey(WORD key, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

void Press(WORD key, std::initializer_list<WORD> modifiers)
{
    for (WORD modifier : modifiers)
        SendKey(modifier, true);
    SendKey(key, true);
    SendKey(key, false);
    for (WORD modifier : modifiers)
        SendKey(modifier, false);
}

void PressMouseButton(DWORD downFlag, DWORD upFlag)
{
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = downFlag;
    inputs[1].mi.dwFlags = upFlag;
    SendInput(2, inputs, sizeof(INPUT));
}

void ClickAt(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    Sleep(100); // the move arrives first, so that the button goes down where the cursor rests
    PressMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

void DoubleClick(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    // Let the move arrive on its own first: a double click counts only where the first click landed.
    Sleep(100);
    INPUT inputs[4]{};
    const DWORD flags[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = flags[i];
    }
    SendInput(4, inputs, sizeof(INPUT));
}
