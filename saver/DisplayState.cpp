#include "saver/DisplayState.h"

#include <cstring>

namespace {
// The settings' identifiers, as the system's headers define them.
constexpr GUID ConsoleDisplayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID MonitorPowerOn{0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};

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
    if (wParam != PBT_POWERSETTINGCHANGE || !lParam)
        return false;
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
    if (!(Same(setting->PowerSetting, ConsoleDisplayState) || Same(setting->PowerSetting, MonitorPowerOn)) ||
        setting->DataLength < sizeof(DWORD))
        return false;
    DWORD value;
    std::memcpy(&value, setting->Data, sizeof value);
    state = value == 0 ? TDisplayState::Off : value == 2 ? TDisplayState::Dimmed : TDisplayState::On;
    return true;
}
