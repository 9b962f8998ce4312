#pragma once
// Event types of the class library's components.
#include <windows.h>

#include <functional>

class TObject;

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// The keys and buttons held down during an input event.
class TShiftState {
public:
    TShiftState() = default;
    TShiftState& operator<<(TShiftStateFlag flag)
    {
        FBits |= 1u << flag;
        return *this;
    }
    bool Contains(TShiftStateFlag flag) const { return FBits & (1u << flag); }
    bool operator==(const TShiftState&) const = default;

    static TShiftState FromMouseKeys(WPARAM keys);
    static TShiftState FromKeyboard();

private:
    unsigned FBits = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
