#include "saver/SaverPassword.h"

#include "classlib/portable/Exception.h"
#include "classlib/win32/Registry.h"
#include "classlib/win32/SystemLibrary.h"

namespace {
// Where the system keeps whether the saver asks for the password.
const char DesktopKey[] = "\\.Default\\Control Panel\\Desktop";
const char UsePasswordValue[] = "ScreenSaveUsePassword";
} // namespace

bool TSaverPassword::Asked()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_USERS);
    if (!registry.OpenKey(DesktopKey, false) || !registry.ValueExists(UsePasswordValue))
        return false;
    try {
        return registry.ReadInteger(UsePasswordValue) == 1;
    } catch (const ERegistryException&) {
        // A flag that is not a 32-bit integer does not ask for the password:
        // an error here would leave a full-screen window that nothing can close.
        return false;
    }
}

void TSaverPassword::Change(HWND owner)
{
    using TPwdChangePasswordA = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
    const TModuleHandle library = LoadSystemLibrary("MPR.DLL");
    if (const auto changePassword = SystemFunction<TPwdChangePasswordA>(library.Get(), "PwdChangePasswordA"))
        changePassword("SCRSAVE", owner, 0, 0);
}

TSaverPasswordVerifier::TSaverPasswordVerifier()
    : FLibrary(LoadSystemLibrary("PASSWORD.CPL")),
      FVerify(SystemFunction<TVerifyScreenSavePwd>(FLibrary.Get(), "VerifyScreenSavePwd"))
{
}
