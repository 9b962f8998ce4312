#include "ComponentClasses.h"

#include "Component.h"
#include "Image.h"
#include "Timer.h"

namespace {
template <class T>
TComponent* Make(TComponent& owner)
{
    return new T(&owner);
}

struct TComponentClass {
    std::string_view Name;
    TComponent* (*Create)(TComponent& owner);
};

// One line per class; the classes' headers are included above.
const TComponentClass componentClasses[] = {
    {"TImage", Make<TImage>},
    {"TTimer", Make<TTimer>},
};
} // namespace

TComponent* CreateComponentOfClass(std::string_view className, TComponent& owner)
{
    for (const TComponentClass& componentClass : componentClasses)
        if (componentClass.Name == className)
            return componentClass.Create(owner);
    return nullptr;
}
