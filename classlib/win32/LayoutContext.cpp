#include "LayoutContext.h"

void TLayoutContext::Fail(const TLayoutProperty& property, std::string_view what) const
{
    throw Exception(LayoutError(FSource, property.Line, property.Name + ": " + std::string(what)));
}

int32_t TLayoutContext::Integer(const TLayoutProperty& property) const
{
    if (property.Value.Kind != TLayoutValue::TKind::Integer)
        Fail(property, "expected an integer");
    return property.Value.Integer;
}

bool TLayoutContext::Boolean(const TLayoutProperty& property) const
{
    return Enumeration<bool>(property, {{"True", true}, {"False", false}});
}

const std::string& TLayoutContext::String(const TLayoutProperty& property) const
{
    if (property.Value.Kind != TLayoutValue::TKind::String)
        Fail(property, "expected a string");
    return property.Value.Text;
}

const std::string& TLayoutContext::Identifier(const TLayoutProperty& property) const
{
    if (property.Value.Kind != TLayoutValue::TKind::Identifier)
        Fail(property, "expected a name");
    return property.Value.Text;
}
