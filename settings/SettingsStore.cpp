#include "settings/SettingsStore.h"

#include "classlib/win32/Registry.h"

static_assert(TSettingsStore::SettingsKey.starts_with(TSettingsStore::MakerKey) &&
                  TSettingsStore::SettingsKey[TSettingsStore::MakerKey.size()] == '\\',
              "the removal relies on MakerKey being the parent of SettingsKey");

// Each operation has its own registry object (its root is HKEY_CURRENT_USER),
// so no key stays open between operations.

int32_t TSettingsStore::ReadCount(std::string_view Name)
{
    TRegistry registry;
    if (!registry.OpenKey(SettingsKey, false))
        return DefaultCount;
    return registry.ReadInteger(Name);
}

void TSettingsStore::WriteCount(std::string_view Name, int32_t Value)
{
    TRegistry registry;
    // A key that can be neither opened nor created leaves none open, and the
    // write below then fails with the message that names the value.
    registry.OpenKey(SettingsKey, true);
    registry.WriteInteger(Name, Value);
}

void TSettingsStore::RemoveKeys()
{
    TRegistry registry;
    registry.DeleteKey(SettingsKey);
    if (!registry.OpenKey(MakerKey, false))
        return;
    // The maker's other programs may keep their keys here.
    const bool shared = registry.HasSubKeys();
    registry.CloseKey();
    if (!shared)
        registry.DeleteKey(MakerKey);
}
