#include "Registry.h"

#include <vector>

#include "Wide.h"
#include "classlib/portable/Exception.h"

namespace {

bool DeleteTree(HKEY parent, const std::wstring& path, REGSAM access);

// Names first, deletions after: deleting while enumerating would skip keys.
void DeleteSubKeys(HKEY key, REGSAM access)
{
    std::vector<std::wstring> names;
    wchar_t name[256]; // a key name has at most 255 characters
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    for (const std::wstring& subKey : names)
        DeleteTree(key, subKey, access);
}

// A key with subkeys cannot be deleted, so the tree goes depth first.
bool DeleteTree(HKEY parent, const std::wstring& path, REGSAM access)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, access, &opened) == ERROR_SUCCESS) {
        TRegistryKeyHandle key(opened);
        DeleteSubKeys(key.Get(), access);
    }
    return RegDeleteKeyW(parent, path.c_str()) == ERROR_SUCCESS;
}

} // namespace

void TRegistry::SetRootKey(HKEY rootKey)
{
    CloseKey();
    FRootKey = rootKey;
}

HKEY TRegistry::BaseKey(std::string_view& path) const
{
    if (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
        return FRootKey;
    }
    return FCurrentKey ? FCurrentKey.Get() : FRootKey;
}

bool TRegistry::OpenKey(std::string_view Key, bool CanCreate)
{
    HKEY base = BaseKey(Key);
    const std::wstring path = Wide(Key);
    HKEY opened = nullptr;
    const LSTATUS status = CanCreate ? RegCreateKeyExW(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, FAccess,
                                                       nullptr, &opened, nullptr)
                                     : RegOpenKeyExW(base, path.c_str(), 0, FAccess, &opened);
    if (status != ERROR_SUCCESS)
        return false;
    FCurrentKey.Reset(opened);
    return true;
}

void TRegistry::CloseKey()
{
    FCurrentKey.Reset();
}

bool TRegistry::DeleteKey(std::string_view Key)
{
    HKEY base = BaseKey(Key);
    return DeleteTree(base, Wide(Key), FAccess);
}

bool TRegistry::HasSubKeys() const
{
    DWORD subKeys = 0;
    return FCurrentKey &&
           RegQueryInfoKeyW(FCurrentKey.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subKeys > 0;
}

bool TRegistry::ValueExists(std::string_view Name) const
{
    return FCurrentKey &&
           RegQueryValueExW(FCurrentKey.Get(), Wide(Name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int32_t TRegistry::ReadInteger(std::string_view Name) const
{
    DWORD type = REG_NONE;
    uint32_t data = 0;
    DWORD size = sizeof data; // longer data does not fit and fails the read
    if (!FCurrentKey || RegQueryValueExW(FCurrentKey.Get(), Wide(Name).c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS)
        throw ERegistryException(FormatText("'%s' の取得に失敗しました", Name));
    if (type != REG_DWORD)
        throw ERegistryException(FormatText("'%s' のデータ型が不正です", Name));
    return static_cast<int32_t>(data);
}

void TRegistry::WriteInteger(std::string_view Name, int32_t Value)
{
    const uint32_t data = static_cast<uint32_t>(Value);
    if (!FCurrentKey || RegSetValueExW(FCurrentKey.Get(), Wide(Name).c_str(), 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&data), sizeof data) != ERROR_SUCCESS)
        throw ERegistryException(FormatText("'%s' の設定に失敗しました", Name));
}
