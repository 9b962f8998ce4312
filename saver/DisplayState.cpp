#include "saver/DisplayState.h"

#include <cstddef>
#include <cstring>

#include "classlib/win32/MessageMemory.h"

namespace {

bool WindowsEightOrLater()
{
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwMajorVersion = 6;
    version.dwMinorVersion = 2;
    const ULONGLONG condition = VerSetConditionMask(VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL),
                                                    VER_MINORVERSION, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION, condition) != FALSE;
}

bool Same(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

TPowerNotifyHandle RegisterForDisplayState(HWND window)
{
    const GUID& setting = WindowsEightOrLater() ? ConsoleDisplayState : MonitorPowerOn;
    return TPowerNotifyHandle(RegisterPowerSettingNotification(window, &setting, DEVICE_NOTIFY_WINDOW_HANDLE));
}

bool ReadDisplayState(WPARAM wParam, LPARAM lParam, TDisplayState& state)
{
    // A posted copy from another program points anywhere: only our own memory is read.
    constexpr size_t size = offsetof(POWERBROADCAST_SETTING, Data) + sizeof(DWORD);
    if (wParam != PBT_POWERSETTINGCHANGE)
        return false;
    const auto* setting = static_cast<const POWERBROADCAST_SETTING*>(ReadableMessageData(lParam, size));
    if (!setting ||
        !(Same(setting->PowerSetting, ConsoleDisplayState) || Same(setting->PowerSetting, MonitorPowerOn)) ||
        setting->DataLength < sizeof(DWORD))
        return false;
    DWORD value;
    std::memcpy(&value, setting->Data, sizeof value);
    state = value == 0 ? TDisplayState::Off : value == 2 ? TDisplayState::Dimmed : TDisplayState::On;
    return true;
}
