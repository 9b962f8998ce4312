#include "WindowClass.h"

#include "Resources.h"
#include "Wide.h"
#include "classlib/portable/Exception.h"
#include "classlib/portable/MessageText.h"

void RegisterOwnWindowClass(const wchar_t* name, WNDPROC procedure, UINT style, HICON icon)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(HInstance, name, &windowClass))
        return;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = HInstance;
    windowClass.hIcon = icon ? icon : ProgramIcon();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass))
        throw Exception(FormatText("ウィンドウクラス %s を登録できません", Narrow(name)));
}
