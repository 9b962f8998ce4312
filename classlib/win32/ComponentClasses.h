#pragma once
// The component classes that a form layout may name.
#include <string_view>

class TComponent;

// A new component of the named class owned by owner, or null for a class
// the library does not know.
TComponent* CreateComponentOfClass(std::string_view className, TComponent& owner);
