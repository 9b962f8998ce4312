#include "app/RunMode.h"

TSaverMode SaverMode = smPreview;
HWND HostWindow = nullptr;
