#pragma once
// What a component needs while it reads its properties from a form layout:
// typed access to values, errors that name the line, and the form's methods.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "PublishedMethods.h"
#include "classlib/portable/Exception.h"
#include "classlib/portable/Layout.h"

class TLayoutContext {
public:
    TLayoutContext(std::string_view source, const TPublishedMethods& methods) : FSource(source), FMethods(methods) {}

    [[noreturn]] void Fail(const TLayoutProperty& property, std::string_view what) const;

    int32_t Integer(const TLayoutProperty& property) const;
    bool Boolean(const TLayoutProperty& property) const;
    const std::string& String(const TLayoutProperty& property) const;
    const std::string& Identifier(const TLayoutProperty& property) const;

    // An identifier that names one of the values of an enumeration.
    template <class T>
    T Enumeration(const TLayoutProperty& property, std::initializer_list<std::pair<const char*, T>> values) const
    {
        const std::string& name = Identifier(property);
        for (const auto& [valueName, value] : values)
            if (name == valueName)
                return value;
        Fail(property, "unknown value " + name);
    }

    // A set of identifiers, as the bits of the values it names.
    template <class T>
    unsigned Set(const TLayoutProperty& property, std::initializer_list<std::pair<const char*, T>> values) const
    {
        if (property.Value.Kind != TLayoutValue::TKind::Set)
            Fail(property, "expected a set [...]");
        unsigned bits = 0;
        for (const std::string& item : property.Value.Items) {
            bool known = false;
            for (const auto& [valueName, value] : values)
                if (item == valueName) {
                    bits |= 1u << static_cast<unsigned>(value);
                    known = true;
                }
            if (!known)
                Fail(property, "unknown set member " + item);
        }
        return bits;
    }

    // Binds an event property to the form's published method it names.
    template <class Event> Event Method(const TLayoutProperty& property) const
    {
        Event event;
        const std::string& name = Identifier(property);
        switch (FMethods.Find(name, event)) {
        case TPublishedMethods::TLookup::Found:
            return event;
        case TPublishedMethods::TLookup::WrongSignature:
            Fail(property, name + " does not fit the event " + property.Name);
        case TPublishedMethods::TLookup::Missing:
            break;
        }
        Fail(property, "the form publishes no method " + name);
    }

    std::string_view Source() const { return FSource; }

private:
    std::string_view FSource;
    const TPublishedMethods& FMethods;
};
