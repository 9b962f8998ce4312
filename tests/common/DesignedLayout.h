#pragma once
// A layout's designed numbers, and what they become at a display's scale.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "classlib/portable/Layout.h"

// The scale that the test's session was made with: PORTENA_EXPECTED_DPI,
// 96 when unset. A test compares it with what the display reports, so that a
// prefix whose setting did not take fails instead of passing at 96.
inline int SessionPixelsPerInch()
{
    char value[16] = "";
    const DWORD length = GetEnvironmentVariableA("PORTENA_EXPECTED_DPI", value, sizeof value);
    return length > 0 && length < sizeof value ? std::stoi(value) : 96;
}

// A designed number (at 96 pixels per inch) at another scale.
inline int Scaled(int designed, int pixelsPerInch)
{
    return MulDiv(designed, pixelsPerInch, 96);
}

inline int LayoutInteger(const TLayoutObject& object, const char* name)
{
    for (const TLayoutProperty& property : object.Properties)
        if (property.Name == name)
            return property.Value.Integer;
    ADD_FAILURE() << object.Name << " has no " << name;
    return 0;
}

// Where the layout puts a control, in its parent's client area.
inline RECT LayoutBounds(const TLayoutObject& object)
{
    const int left = LayoutInteger(object, "Left"), top = LayoutInteger(object, "Top");
    return {left, top, left + LayoutInteger(object, "Width"), top + LayoutInteger(object, "Height")};
}
