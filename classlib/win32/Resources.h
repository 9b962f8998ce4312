#pragma once
// The resources of a module, by name.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>

// The bytes of the resource of that type and name; a missing one raises
// EResNotFound with "%s リソースが見つかりません".
std::span<const uint8_t> ResourceData(HINSTANCE instance, std::string_view name, LPCWSTR type);
