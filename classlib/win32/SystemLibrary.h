#pragma once
// Loads a library of the system from the system folder only. A bare name
// would be looked for beside the program and in the current folder first,
// where a planted file of that name would run inside us.
#include "Handles.h"

TModuleHandle LoadSystemLibrary(const char* fileName);

// A function of a loaded library as the type TFunction, or null when the
// library is not loaded or has no such function (an older Windows).
template <typename TFunction> TFunction SystemFunction(HMODULE library, const char* name)
{
    return library ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}
