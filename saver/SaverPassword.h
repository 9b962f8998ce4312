#pragma once
// The system's screen-saver password, in one place: whether the system asks
// for it when a full-screen run ends, its verifier, and its change. Both
// libraries come from the system folder only.
#include <windows.h>

#include "classlib/win32/Handles.h"

class TSaverPassword {
public:
    // True where the system asks for the password: ScreenSaveUsePassword
    // under HKEY_USERS\.Default\Control Panel\Desktop is the integer 1.
    static bool Asked();
    // Asks the system to change the password (MPR.DLL's PwdChangePasswordA)
    // with owner as the parent of its dialog; nothing where there is none.
    static void Change(HWND owner);
};

// The system's verifier (PASSWORD.CPL's VerifyScreenSavePwd), loaded while
// the object lives.
class TSaverPasswordVerifier {
public:
    TSaverPasswordVerifier();
    bool Available() const { return FVerify != nullptr; }
    // The verifier's own dialog, owned by owner; true when it lets the run end.
    bool Verify(HWND owner) const { return FVerify(owner) != FALSE; }

private:
    using TVerifyScreenSavePwd = BOOL(WINAPI*)(HWND);
    TModuleHandle FLibrary;
    TVerifyScreenSavePwd FVerify = nullptr;
};
