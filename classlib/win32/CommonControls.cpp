#include "CommonControls.h"

#include "SystemLibrary.h"
#include "classlib/portable/Exception.h"

namespace {

struct TLoaded {
    // Never let go: windows of its classes, and our subclasses of them, run
    // its code until the process has ended, after every destructor of ours.
    HMODULE Library = LoadSystemLibrary("COMCTL32.DLL").Release();
    TCommonControls Functions;

    TLoaded()
    {
        const auto initialize = SystemFunction<decltype(&::InitCommonControlsEx)>(Library, "InitCommonControlsEx");
        Functions = {SystemFunction<decltype(&::SetWindowSubclass)>(Library, "SetWindowSubclass"),
                     SystemFunction<decltype(&::RemoveWindowSubclass)>(Library, "RemoveWindowSubclass"),
                     SystemFunction<decltype(&::DefSubclassProc)>(Library, "DefSubclassProc")};
        if (!initialize || !Functions.SetWindowSubclass || !Functions.RemoveWindowSubclass ||
            !Functions.DefSubclassProc)
            throw Exception("コモンコントロールを読み込めません");
        const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        initialize(&controls);
    }
};

} // namespace

const TCommonControls& CommonControls()
{
    static const TLoaded loaded;
    return loaded.Functions;
}
