// ParseLayout either returns a tree or throws Exception with a
// "SOURCE line N: ..." message; any other way out is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "classlib/portable/Exception.h"
#include "classlib/portable/Layout.h"

namespace {

int Depth(const TLayoutObject& object)
{
    int deepest = 0;
    for (const TLayoutObject& child : object.Children) {
        const int depth = Depth(child);
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TLayoutObject root = ParseLayout(text, "fuzz");
        if (Depth(root) > LayoutMaxDepth)
            std::abort();
    } catch (const Exception& e) {
        if (!e.Message().starts_with("fuzz line "))
            std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
