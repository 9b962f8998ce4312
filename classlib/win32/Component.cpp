#include "Component.h"

#include <algorithm>

#include "LayoutContext.h"

TComponent::TComponent(TComponent* Owner) : FOwner(Owner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty())
        Free(FComponents.back()); // removes itself from the list
}

void TComponent::Free(TComponent* component)
{
    if (!component)
        return;
    component->BeforeDestruction();
    delete component;
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    for (TComponent* component : FComponents)
        if (component->Name() == name)
            return component;
    return nullptr;
}

bool TComponent::ReadProperty(const TLayoutProperty&, const TLayoutContext&)
{
    return false; // a component's only stored property, its name, comes from the object header
}
