#pragma once
// The roots of the class library: objects, and components that own other
// components and free them with themselves.
#include <string>
#include <string_view>
#include <vector>

struct TLayoutProperty;
class TLayoutContext;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TPersistent : public TObject {};

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* Owner);
    // Frees the owned components, newest first.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(index); }
    TComponent* FindComponent(std::string_view name) const;

    // Runs before a component is freed by its owner, while the whole object
    // still exists (a form's OnDestroy runs here).
    virtual void BeforeDestruction() {}

    // Frees a component the way its owner would: BeforeDestruction, then delete.
    static void Free(TComponent* component);

    // Sets one property read from a form layout; false when the class has no
    // property of that name. Derived classes handle theirs and pass the rest on.
    virtual bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context);
    // After every property of the layout has been set.
    virtual void Loaded() {}
    // True while the layout reader sets the component's properties, up to Loaded.
    bool Loading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }

protected:
    void DestroyComponents();

private:
    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;
    bool FLoading = false;
};
