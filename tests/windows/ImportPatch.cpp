/*
 * Walks the executable's own import table in memory to the slot that holds an imported function's
 * address, and swaps that address. The constructor saves the old value before writing the
 * replacement, and the destructor writes it back. Calls that other modules make go through their
 * own tables and don't change.
 */
#include "ImportPatch.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

void WriteSlot(void** slot, void* value)
{
    DWORD protection;
    // The slot's page may be read-only, so it is made writable just for the store.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

// The import address table entry of function from dll in the program's own module.
void** FindSlot(const char* dll, const char* function)
{
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0)
            continue;
        // The loader has put addresses in the FirstThunk array, so the names come from
        // OriginalFirstThunk; both pointers advance together to stay on the same import.
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(name->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    throw std::runtime_error(std::string("the program does not import ") + function + " from " + dll);
}

} // namespace

// FSlot is declared first, so it is set before FOriginal reads through it.
TImportPatch::TImportPatch(const char* dll, const char* function, void* replacement)
    : FSlot(FindSlot(dll, function)), FOriginal(*FSlot)
{
    WriteSlot(FSlot, replacement);
}

TImportPatch::~TImportPatch()
{
    WriteSlot(FSlot, FOriginal);
}
