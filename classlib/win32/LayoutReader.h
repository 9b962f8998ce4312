#pragma once
// Builds components from a parsed form layout.
#include <string>
#include <string_view>

#include "Component.h"
#include "LayoutContext.h"

// The text of an RT_RCDATA resource of the program's module; a missing one
// raises EResNotFound.
std::string_view ResourceText(std::string_view name);

// Sets object's properties on component and creates its children, owned by
// owner and placed in component when it is a windowed control.
void ReadComponentLayout(TComponent& component, const TLayoutObject& object, const TLayoutContext& context,
                         TComponent& owner);
