#pragma once
// What the process was started to do: the run mode that the command line
// names. Portable, below everything that reads it.
#include <cstdint>

enum TSaverMode : int32_t { smPreview = 0, smConfig = 1, smSaver = 2, smPassword = 3 };
