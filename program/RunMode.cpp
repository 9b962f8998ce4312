#include "program/RunMode.h"

TSaverMode SaverMode = smPreview;
HWND HostWindow = nullptr;
