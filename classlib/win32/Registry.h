#pragma once
// TRegistry: one open key at a time below a root key, always opened with full
// access. Paths and value names are UTF-8.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Component.h"
#include "Handles.h"

class TRegistry : public TObject {
public:
    TRegistry() = default;
    ~TRegistry() override = default; // the open key closes with its owner

    HKEY RootKey() const { return FRootKey; }
    // Closes the open key: its path meant something only below the old root.
    void SetRootKey(HKEY rootKey);
    REGSAM Access() const { return FAccess; }
    HKEY CurrentKey() const { return FCurrentKey.Get(); }

    // A Key beginning with "\" is a path from the root key, any other a path
    // below the open key. With CanCreate, the key and its missing parents are
    // created. On success the key replaces the open one; on failure the open
    // key stays as it was.
    bool OpenKey(std::string_view Key, bool CanCreate);
    void CloseKey();

    // Deletes Key (same path rule as OpenKey) with every subkey, depth first,
    // and its values; true when Key itself went. Raises nothing.
    bool DeleteKey(std::string_view Key);
    bool HasSubKeys() const;
    bool ValueExists(std::string_view Name) const;

    // A REG_DWORD of at most 4 bytes, read back as signed; ERegistryException
    // otherwise: a failed read for more than 4 bytes or no value, a wrong type
    // for up to 4 bytes of any other type. Strings count in the bytes the
    // system stores for an ANSI program on a Japanese system (code page 932,
    // terminators included), not in UTF-16.
    int32_t ReadInteger(std::string_view Name) const;
    // Stores Value as REG_DWORD, replacing a value of any type; ERegistryException
    // when the registry refuses, always so with no key open.
    void WriteInteger(std::string_view Name, int32_t Value);

private:
    // The key a path starts from, and the path without its leading backslash.
    HKEY BaseKey(std::string_view& path) const;

    HKEY FRootKey = HKEY_CURRENT_USER;
    REGSAM FAccess = KEY_ALL_ACCESS;
    TRegistryKeyHandle FCurrentKey;
};
