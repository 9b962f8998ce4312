#include "MessageMemory.h"

#include <cstdint>

const void* ReadableMessageData(LPARAM lParam, size_t size)
{
    constexpr DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const auto begin = static_cast<uintptr_t>(lParam);
    if (!begin || begin + size < begin)
        return nullptr;
    // The bytes may span several regions of the address space.
    for (uintptr_t at = begin; at < begin + size;) {
        MEMORY_BASIC_INFORMATION region{};
        if (!VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) || region.State != MEM_COMMIT ||
            !(region.Protect & readable) || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)))
            return nullptr;
        at = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return reinterpret_cast<const void*>(begin);
}
