#include "mode/RunMode.h"

TSaverMode SaverMode = smPreview;
HWND HostWindow = nullptr;
