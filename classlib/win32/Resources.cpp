#include "Resources.h"

#include "Wide.h"
#include "classlib/portable/Exception.h"
#include "classlib/portable/MessageText.h"

HINSTANCE HInstance = GetModuleHandleW(nullptr);

HICON ProgramIcon()
{
    static const HICON icon = [] {
        const HICON own = LoadIconW(HInstance, L"MAINICON");
        return own ? own : LoadIconW(nullptr, IDI_APPLICATION);
    }();
    return icon;
}

std::span<const uint8_t> ResourceData(HINSTANCE instance, std::string_view name, LPCWSTR type)
{
    const std::wstring wideName = Wide(name);
    HRSRC resource = FindResourceW(instance, wideName.c_str(), type);
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw EResNotFound(FormatText("%s リソースが見つかりません", name));
    return {static_cast<const uint8_t*>(data), SizeofResource(instance, resource)};
}
