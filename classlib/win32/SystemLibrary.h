#pragma once
// Loads a library of the system from the system folder only. A bare name
// would be looked for beside the program and in the current folder first,
// where a planted file of that name would run inside us.
#include "Handles.h"

TModuleHandle LoadSystemLibrary(const char* fileName);
