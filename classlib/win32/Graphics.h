#pragma once
// Colours and fonts.
#include <windows.h>

#include <cstdint>
#include <string>

#include "Handles.h"

class TLayoutContext;
struct TLayoutProperty;

// An RGB colour with red in the lowest byte, or, with the top bit set, a
// system colour index (clBtnFace follows the user's colour scheme).
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0x80000000u | COLOR_BTNFACE);
constexpr TColor clWindow = static_cast<TColor>(0x80000000u | COLOR_WINDOW);
constexpr TColor clWindowText = static_cast<TColor>(0x80000000u | COLOR_WINDOWTEXT);

COLORREF ColorToRGB(TColor color);
TColor ReadColor(const TLayoutProperty& property, const TLayoutContext& context);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFont {
public:
    const std::string& Name() const { return FName; }
    void SetName(std::string name);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    BYTE Charset() const { return FCharset; }
    void SetCharset(BYTE charset);
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    unsigned Style() const { return FStyle; }
    void SetStyle(unsigned style);

    // The GDI font, made on first use and kept until a property changes.
    HFONT Handle();
    // Hands the GDI font over to the caller, who keeps it while windows
    // still hold it; the next Handle makes another.
    TFontHandle DetachHandle() { return std::move(FHandle); }

    // Reads "Font.Name" and its siblings; false for any other property.
    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context);

private:
    std::string FName = "MS UI Gothic";
    int FHeight = -12;
    BYTE FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    unsigned FStyle = 0;
    TFontHandle FHandle;
};
