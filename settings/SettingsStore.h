#pragma once
// TSettingsStore: where and how the drop counts live in the current user's
// registry, and the three things the program does with them.
#include <cstdint>
#include <string_view>

#include "program/Product.h"
#include "scene/Drops.h"

class TSettingsStore {
public:
    static constexpr std::string_view MakerKey = "\\" PORTENA_MAKER_KEY;
    static constexpr std::string_view SettingsKey = "\\" PORTENA_SETTINGS_KEY;
    // The count when SettingsKey cannot be opened.
    static constexpr int32_t DefaultCount = DefaultDropCount;

    // The count stored under Name, unchecked, or DefaultCount when SettingsKey
    // cannot be opened with full access; creates nothing. ERegistryException
    // when the key opens but the value is no 32-bit integer.
    static int32_t ReadCount(std::string_view Name);
    // Stores Value under Name, creating SettingsKey as needed; ERegistryException
    // when it cannot be stored.
    static void WriteCount(std::string_view Name, int32_t Value);
    // Deletes SettingsKey, then MakerKey when nothing else lives under it.
    // Reports nothing: a key that cannot go simply stays.
    static void RemoveKeys();
};
