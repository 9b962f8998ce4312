#include "RegistrySandbox.h"

#include <sddl.h>
#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {
const wchar_t SandboxParent[] = L"Software\\PortenaTests";
const wchar_t SandboxPath[] = L"Software\\PortenaTests\\Sandbox";

void Check(LSTATUS status, const char* what)
{
    if (status != ERROR_SUCCESS)
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(status));
}

TRegistryKeyHandle Open(HKEY root, const wchar_t* path, REGSAM access)
{
    HKEY key = nullptr;
    Check(RegOpenKeyExW(root, path, 0, access, &key), "RegOpenKeyExW");
    return TRegistryKeyHandle(key);
}
} // namespace

TRegistrySandbox::TRegistrySandbox()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, SandboxPath); // left by a run that crashed
    HKEY root = nullptr;
    Check(RegCreateKeyExW(HKEY_CURRENT_USER, SandboxPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &root, nullptr),
          "RegCreateKeyExW");
    FRoot.Reset(root);
    Check(RegOverridePredefKey(HKEY_CURRENT_USER, FRoot.Get()), "RegOverridePredefKey");
}

TRegistrySandbox::~TRegistrySandbox()
{
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeW(FRoot.Get(), nullptr);
    FRoot.Reset();
    RegDeleteKeyW(HKEY_CURRENT_USER, SandboxPath);
    RegDeleteKeyW(HKEY_CURRENT_USER, SandboxParent);
}

bool TRegistrySandbox::KeyExists(const wchar_t* path) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(FRoot.Get(), path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    TRegistryKeyHandle owned(key);
    return true;
}

void TRegistrySandbox::CreateKey(const wchar_t* path) const
{
    HKEY key = nullptr;
    Check(
        RegCreateKeyExW(FRoot.Get(), path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        "RegCreateKeyExW");
    TRegistryKeyHandle owned(key);
}

void TRegistrySandbox::SetValue(const wchar_t* path, const wchar_t* name, DWORD type,
                                const std::vector<BYTE>& data) const
{
    CreateKey(path);
    const TRegistryKeyHandle key = Open(FRoot.Get(), path, KEY_SET_VALUE);
    Check(RegSetValueExW(key.Get(), name, 0, type, data.data(), static_cast<DWORD>(data.size())), "RegSetValueExW");
}

void TRegistrySandbox::SetInteger(const wchar_t* path, const wchar_t* name, int32_t value) const
{
    SetValue(path, name, REG_DWORD, IntegerData(value));
}

std::optional<TRawValue> TRegistrySandbox::Value(const wchar_t* path, const wchar_t* name) const
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(FRoot.Get(), path, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const TRegistryKeyHandle key(opened);
    TRawValue value;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), name, nullptr, &value.Type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.Data.resize(size);
    Check(RegQueryValueExW(key.Get(), name, nullptr, &value.Type, value.Data.data(), &size), "RegQueryValueExW");
    return value;
}

int TRegistrySandbox::SubKeyCount(const wchar_t* path) const
{
    const TRegistryKeyHandle key = Open(FRoot.Get(), path, KEY_READ);
    DWORD count = 0;
    Check(RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
          "RegQueryInfoKeyW");
    return static_cast<int>(count);
}

void TRegistrySandbox::MakeReadOnly(const wchar_t* path) const
{
    // Everyone: KEY_READ | DELETE | WRITE_DAC, and nothing is inherited.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;0x00070019;;;WD)", SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        throw std::runtime_error("cannot build the security descriptor");
    const TLocalMemory<PSECURITY_DESCRIPTOR> owned(descriptor);
    const TRegistryKeyHandle key = Open(FRoot.Get(), path, WRITE_DAC);
    Check(RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor), "RegSetKeySecurity");
}

std::vector<BYTE> StringData(const wchar_t* text)
{
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    std::vector<BYTE> data(bytes);
    std::memcpy(data.data(), text, bytes);
    return data;
}

std::vector<BYTE> IntegerData(int32_t value)
{
    std::vector<BYTE> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    return data;
}

namespace {
// SystemHandleInformation: one entry per handle of every process. The process
// id field is 16 bits wide on Windows (Wine keeps 32, the same low half).
struct THandleEntry {
    USHORT ProcessId;
    USHORT BackTraceIndex;
    UCHAR ObjectType;
    UCHAR Attributes;
    USHORT Value;
    PVOID Object;
    ULONG Access;
};
struct THandleTable {
    ULONG Count;
    THandleEntry Entries[1];
};
using TNtQuerySystemInformation = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
constexpr ULONG HandleInformationClass = 16; // SystemHandleInformation
constexpr NTSTATUS StatusInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
} // namespace

int OpenHandleCount()
{
    const auto query = reinterpret_cast<TNtQuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        throw std::runtime_error("no NtQuerySystemInformation");
    std::vector<BYTE> buffer(1 << 16);
    NTSTATUS status;
    ULONG length = 0;
    while ((status = query(HandleInformationClass, buffer.data(), static_cast<ULONG>(buffer.size()), &length)) ==
           StatusInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        throw std::runtime_error("NtQuerySystemInformation failed");
    const ULONG entryCount = reinterpret_cast<const THandleTable*>(buffer.data())->Count;
    const auto* entries = reinterpret_cast<const THandleEntry*>(buffer.data() + offsetof(THandleTable, Entries));
    const USHORT self = static_cast<USHORT>(GetCurrentProcessId());
    int count = 0;
    for (ULONG i = 0; i < entryCount; ++i)
        if (entries[i].ProcessId == self)
            ++count;
    return count;
}
