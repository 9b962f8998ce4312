#pragma once
// The resources of a module, by name, and the program's own module.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>

// The program's own module, where every resource is looked up.
extern HINSTANCE HInstance;

// The program's icon (MAINICON), or the system's default one where the module
// has none: the icon of every window class the library registers.
HICON ProgramIcon();

// The bytes of the resource of that type and name; a missing one raises
// EResNotFound with "%s リソースが見つかりません".
std::span<const uint8_t> ResourceData(HINSTANCE instance, std::string_view name, LPCWSTR type);
