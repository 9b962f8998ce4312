#include "LayoutReader.h"

#include <windows.h>

#include "ComponentClasses.h"
#include "Resources.h"
#include "Control.h"
#include "Wide.h"

namespace {

TComponent* CreateComponent(const TLayoutObject& object, const TLayoutContext& context, TComponent& owner)
{
    if (TComponent* component = CreateComponentOfClass(object.ClassName, owner))
        return component;
    throw Exception(LayoutError(context.Source(), object.Line, "unknown class " + object.ClassName));
}

} // namespace

std::string_view ResourceText(std::string_view name)
{
    const auto data = ResourceData(HInstance, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

void ReadComponentLayout(TComponent& component, const TLayoutObject& object, const TLayoutContext& context,
                         TComponent& owner)
{
    component.SetName(object.Name);
    component.SetLoading(true);
    for (const TLayoutProperty& property : object.Properties)
        if (!component.ReadProperty(property, context))
            context.Fail(property, "no such property of " + object.ClassName);
    for (const TLayoutObject& childObject : object.Children) {
        // Owned at once, so that a failure further down frees it with the form.
        TComponent* child = CreateComponent(childObject, context, owner);
        if (auto* control = dynamic_cast<TControl*>(child)) {
            auto* parent = dynamic_cast<TWinControl*>(&component);
            if (!parent)
                throw Exception(LayoutError(context.Source(), childObject.Line,
                                            childObject.Name + " cannot be placed in " + object.Name));
            control->SetParent(parent);
        }
        ReadComponentLayout(*child, childObject, context, owner);
    }
    component.SetLoading(false);
    component.Loaded();
}
