#include "Graphics.h"

#include "LayoutContext.h"
#include "Wide.h"

COLORREF ColorToRGB(TColor color)
{
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}

TColor ReadColor(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Value.Kind == TLayoutValue::TKind::Integer)
        return property.Value.Integer;
    return context.Enumeration<TColor>(property, {{"clBlack", clBlack},
                                                  {"clWhite", clWhite},
                                                  {"clBtnFace", clBtnFace},
                                                  {"clWindow", clWindow},
                                                  {"clWindowText", clWindowText}});
}

void TFont::SetName(std::string name)
{
    FName = std::move(name);
    FHandle.Reset();
}

void TFont::SetHeight(int height)
{
    FHeight = height;
    FHandle.Reset();
}

void TFont::SetCharset(BYTE charset)
{
    FCharset = charset;
    FHandle.Reset();
}

void TFont::SetStyle(unsigned style)
{
    FStyle = style;
    FHandle.Reset();
}

HFONT TFont::Handle()
{
    if (!FHandle) {
        const std::wstring face = Wide(FName);
        FHandle.Reset(CreateFontW(FHeight, 0, 0, 0, (FStyle & (1u << fsBold)) ? FW_BOLD : FW_NORMAL,
                                  (FStyle & (1u << fsItalic)) != 0, (FStyle & (1u << fsUnderline)) != 0,
                                  (FStyle & (1u << fsStrikeOut)) != 0, FCharset, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str()));
    }
    return FHandle.Get();
}

bool TFont::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "Font.Name")
        SetName(context.String(property));
    else if (property.Name == "Font.Height")
        SetHeight(context.Integer(property));
    else if (property.Name == "Font.Charset")
        SetCharset(context.Enumeration<BYTE>(property, {{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                        {"ANSI_CHARSET", ANSI_CHARSET},
                                                        {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET}}));
    else if (property.Name == "Font.Color")
        SetColor(ReadColor(property, context));
    else if (property.Name == "Font.Style")
        SetStyle(context.Set<TFontStyle>(
            property,
            {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}));
    else
        return false;
    return true;
}
