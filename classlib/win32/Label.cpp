#include "Label.h"

#include "Graphics.h"
#include "Handles.h"
#include "LayoutContext.h"
#include "Wide.h"

namespace {
UINT AlignmentFormat(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return DT_RIGHT;
    case taCenter:
        return DT_CENTER;
    case taLeftJustify:
        break;
    }
    return DT_LEFT;
}

// A label's text is shown as written: "&" marks no accelerator.
constexpr UINT TextFormat = DT_EXPANDTABS | DT_NOPREFIX;
} // namespace

void TLabel::SetCaption(std::string caption)
{
    FCaption = std::move(caption);
    AdjustBounds();
    Invalidate();
}

HFONT TLabel::FontHandle()
{
    TFont* font = TextFont();
    return font ? font->Handle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void TLabel::AdjustBounds()
{
    // While a layout is read, the size holds until Loaded.
    if (Loading() || !FAutoSize)
        return;
    // An empty caption still has the height of a line.
    const std::wstring text = FCaption.empty() ? std::wstring(L" ") : Wide(FCaption);
    TWindowDC screen(nullptr);
    RECT extent{0, 0, 0, 0};
    {
        TSelectObject font(screen.Get(), FontHandle());
        DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | TextFormat);
    }
    const int width = extent.right;
    const int height = extent.bottom;
    int left = Left();
    if (FAlignment == taRightJustify)
        left += Width() - width;
    else if (FAlignment == taCenter)
        left += (Width() - width) / 2;
    if (left != Left() || width != Width() || height != Height())
        SetBounds(left, Top(), width, height);
}

void TLabel::ChangeScale(int M, int D)
{
    TGraphicControl::ChangeScale(M, D);
    AdjustBounds();
}

void TLabel::Paint(HDC dc)
{
    TFont* font = TextFont();
    const std::wstring text = Wide(FCaption);
    RECT rect{0, 0, Width(), Height()};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(font ? font->Color() : clWindowText));
    TSelectObject selected(dc, FontHandle());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, TextFormat | AlignmentFormat(FAlignment));
}

bool TLabel::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "Caption")
        FCaption = context.String(property);
    else if (property.Name == "AutoSize")
        FAutoSize = context.Boolean(property);
    else if (property.Name == "Alignment")
        FAlignment = context.Enumeration<TAlignment>(
            property, {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}});
    else
        return TGraphicControl::ReadProperty(property, context);
    return true;
}

void TLabel::Loaded()
{
    AdjustBounds();
}
