#include "ComponentClasses.h"

#include "Button.h"
#include "Component.h"
#include "Image.h"
#include "Label.h"
#include "Timer.h"
#include "TrackBar.h"

namespace {
template <class T> TComponent* Make(TComponent& owner)
{
    return new T(&owner);
}

struct TComponentClass {
    std::string_view Name;
    TComponent* (*Create)(TComponent& owner);
};

// One line per class; the classes' headers are included above.
const TComponentClass componentClasses[] = {
    {"TButton", Make<TButton>}, {"TImage", Make<TImage>},       {"TLabel", Make<TLabel>},
    {"TTimer", Make<TTimer>},   {"TTrackBar", Make<TTrackBar>},
};
} // namespace

TComponent* CreateComponentOfClass(std::string_view className, TComponent& owner)
{
    for (const TComponentClass& componentClass : componentClasses)
        if (componentClass.Name == className)
            return componentClass.Create(owner);
    return nullptr;
}
