#include "Registry.h"

#include <cstring>
#include <optional>
#include <vector>

#include "Wide.h"
#include "classlib/portable/Exception.h"
#include "classlib/portable/MessageText.h"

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

// An ANSI program made for Japanese systems sees string values in code page
// 932; sizes follow that code page whatever the machine's own one is.
constexpr UINT StoredCodePage = 932;

bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The size of UTF-16 string data, terminators included, as the code page's
// bytes: what the ANSI API gives for it on a Japanese system.
std::optional<DWORD> AnsiSize(const std::vector<BYTE>& data)
{
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    if (text.empty())
        return 0;
    const int size = WideCharToMultiByte(StoredCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0)
        return std::nullopt;
    return static_cast<DWORD>(size);
}

// The type and the size of a value as this program sees them, or nullopt when
// it cannot be read. Strings are sized in ANSI bytes, all else as stored.
std::optional<DWORD> StoredSize(HKEY key, const std::wstring& name, DWORD& type)
{
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // A string is read whole, whatever its length; one that grows between the
    // calls is asked for again.
    std::vector<BYTE> data;
    while (IsStringType(type)) {
        data.resize(size);
        const LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (status == ERROR_SUCCESS) {
            data.resize(size);
            return IsStringType(type) ? AnsiSize(data) : size;
        }
        if (status != ERROR_MORE_DATA)
            return std::nullopt;
    }
    return size;
}

ERegistryException ReadFailure(std::string_view name)
{
    return ERegistryException(FormatText("'%s' の取得に失敗しました", name));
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
    const std::wstring name = Wide(Name);
    DWORD type = REG_NONE;
    const std::optional<DWORD> size = FCurrentKey ? StoredSize(FCurrentKey.Get(), name, type) : std::nullopt;
    if (!size || *size > sizeof(uint32_t))
        throw ReadFailure(Name);
    if (type != REG_DWORD)
        throw ERegistryException(FormatText("'%s' のデータ型が不正です", Name));
    uint32_t data = 0;
    DWORD read = sizeof data;
    if (RegQueryValueExW(FCurrentKey.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &read) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        throw ReadFailure(Name);
    return static_cast<int32_t>(data);
}

void TRegistry::WriteInteger(std::string_view Name, int32_t Value)
{
    const uint32_t data = static_cast<uint32_t>(Value);
    if (!FCurrentKey || RegSetValueExW(FCurrentKey.Get(), Wide(Name).c_str(), 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&data), sizeof data) != ERROR_SUCCESS)
        throw ERegistryException(FormatText("'%s' の設定に失敗しました", Name));
}
