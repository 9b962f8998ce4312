#pragma once
// For one test, the process's HKEY_CURRENT_USER is a fresh key of its own, so
// that the store's fixed paths land there and the user's own keys are never
// touched; the key and all below it go at the end. Raw registry helpers read
// and write below it without the class library.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "TestHandles.h"

struct TRawValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;
};

class TRegistrySandbox {
public:
    TRegistrySandbox();
    ~TRegistrySandbox();
    TRegistrySandbox(const TRegistrySandbox&) = delete;
    TRegistrySandbox& operator=(const TRegistrySandbox&) = delete;

    // Paths are below the sandbox, without a leading backslash.
    bool KeyExists(const wchar_t* path) const;
    void CreateKey(const wchar_t* path) const;
    void SetValue(const wchar_t* path, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) const;
    void SetInteger(const wchar_t* path, const wchar_t* name, int32_t value) const;
    std::optional<TRawValue> Value(const wchar_t* path, const wchar_t* name) const;
    int SubKeyCount(const wchar_t* path) const;
    // Anyone may read the key, delete it and change its permissions, but not
    // open it with full access: the store counts it as one it cannot open.
    void MakeReadOnly(const wchar_t* path) const;

private:
    TRegistryKeyHandle FRoot;
};

std::vector<BYTE> StringData(const wchar_t* text); // with its terminator, as REG_SZ keeps it
std::vector<BYTE> IntegerData(int32_t value);

// Every handle this process holds, of any kind: a key left open shows here.
int OpenHandleCount();
