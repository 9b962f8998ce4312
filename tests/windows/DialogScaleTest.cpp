// The settings dialog at the display's scale: its layout is the designed one
// (96 pixels per inch) scaled by the window's pixels per inch, at creation and
// again when the window goes to another scale.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "DesignedLayout.h"
#include "Input.h"
#include "SettingsDialogFixture.h"
#include "classlib/portable/Layout.h"
#include "classlib/win32/DisplayScale.h"
#include "classlib/win32/LayoutReader.h"
#include "classlib/win32/Wide.h"

namespace {

bool RightAligned(const TLayoutObject& object)
{
    for (const TLayoutProperty& property : object.Properties)
        if (property.Name == "Alignment")
            return property.Value.Text == "taRightJustify";
    return false;
}

// The dialog as its layout designs it.
struct TDesign {
    SIZE Client;
    int FontHeight;
    int ThumbLength;
    std::vector<TLayoutObject> Controls;
};

TDesign DesignedDialog()
{
    const TLayoutObject form = ParseLayout(ResourceText("TFORM2"), "TFORM2");
    EXPECT_EQ(LayoutInteger(form, "PixelsPerInch"), DefaultPixelsPerInch);
    int thumbLength = 0;
    for (const TLayoutObject& control : form.Children)
        if (control.Name == "TrackBar1")
            thumbLength = LayoutInteger(control, "ThumbLength");
    return {{LayoutInteger(form, "ClientWidth"), LayoutInteger(form, "ClientHeight")},
            LayoutInteger(form, "Font.Height"),
            thumbLength,
            form.Children};
}

RECT ClientRectOf(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// A child window's rectangle in the dialog's client area.
RECT PlaceOf(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, Form2->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE TextExtent(const std::wstring& text, HFONT font)
{
    HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return extent;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Every control where the design puts it at this scale (each edge within a
// pixel of rounding; a label, which takes its text's size, by the edge its
// alignment anchors), in a font of the scaled height, and every text inside
// its control.
void ExpectLaidOutFor(int pixelsPerInch, const TDesign& design)
{
    const int fontHeight = Scaled(design.FontHeight, pixelsPerInch);
    EXPECT_EQ(Form2->Font().Height(), fontHeight);
    for (const TLayoutObject& designed : design.Controls) {
        SCOPED_TRACE(designed.Name + " at " + std::to_string(pixelsPerInch) + " dpi");
        const auto [left, top, right, bottom] = LayoutBounds(designed);
        auto* control = dynamic_cast<TControl*>(Form2->FindComponent(designed.Name));
        ASSERT_NE(control, nullptr);
        if (auto* label = dynamic_cast<TLabel*>(control)) {
            const RECT place = label->BoundsRect();
            if (RightAligned(designed))
                EXPECT_NEAR(place.right, Scaled(right, pixelsPerInch), 1);
            else
                EXPECT_NEAR(place.left, Scaled(left, pixelsPerInch), 1);
            EXPECT_NEAR(place.top, Scaled(top, pixelsPerInch), 1);
            const SIZE text = TextExtent(Wide(label->Caption()), Form2->Font().Handle());
            EXPECT_LE(text.cx, place.right - place.left);
            EXPECT_LE(text.cy, place.bottom - place.top);
            EXPECT_GE(text.cy, -fontHeight);
            continue;
        }
        HWND window = dynamic_cast<TWinControl*>(control)->Handle();
        const RECT place = PlaceOf(window);
        EXPECT_NEAR(place.left, Scaled(left, pixelsPerInch), 1);
        EXPECT_NEAR(place.top, Scaled(top, pixelsPerInch), 1);
        EXPECT_NEAR(place.right, Scaled(right, pixelsPerInch), 1);
        EXPECT_NEAR(place.bottom, Scaled(bottom, pixelsPerInch), 1);
        if (dynamic_cast<TButton*>(control)) {
            const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
            LOGFONTW logical{};
            ASSERT_TRUE(font && GetObjectW(font, sizeof logical, &logical));
            EXPECT_EQ(logical.lfHeight, fontHeight);
            // Inside the button's frame of two edges on each side.
            const SIZE text = TextExtent(WindowText(window), font);
            const RECT inner = ClientRectOf(window);
            EXPECT_LE(text.cx + 4 * GetSystemMetrics(SM_CXEDGE), inner.right);
            EXPECT_LE(text.cy + 4 * GetSystemMetrics(SM_CYEDGE), inner.bottom);
        } else { // the slider, which shows no text
            EXPECT_NEAR(SendMessageW(window, TBM_GETTHUMBLENGTH, 0, 0), Scaled(design.ThumbLength, pixelsPerInch), 1);
            RECT thumb{};
            SendMessageW(window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
            EXPECT_GE(thumb.top, 0);
            EXPECT_LE(thumb.bottom, ClientRectOf(window).bottom);
        }
    }
}

void ExpectClientFor(int pixelsPerInch, const TDesign& design)
{
    const RECT client = ClientRectOf(Form2->Handle());
    EXPECT_NEAR(client.right, Scaled(design.Client.cx, pixelsPerInch), 1);
    EXPECT_NEAR(client.bottom, Scaled(design.Client.cy, pixelsPerInch), 1);
}

class DialogScale : public SettingsDialogTest {
protected:
    const TDesign Design = DesignedDialog();
};

TEST_F(DialogScale, TheDialogIsTheDesignScaledToTheDisplay)
{
    const int pixelsPerInch = SessionPixelsPerInch();
    Open();
    ASSERT_EQ(WindowPixelsPerInch(Form2->Handle()), pixelsPerInch) << "the session's display has another scale";
    EXPECT_EQ(Form2->PixelsPerInch(), pixelsPerInch);
    ExpectClientFor(pixelsPerInch, Design);
    ExpectLaidOutFor(pixelsPerInch, Design);
    if (pixelsPerInch == DefaultPixelsPerInch) {
        const RECT client = ClientRectOf(Form2->Handle());
        EXPECT_EQ(client.right, Design.Client.cx);
        EXPECT_EQ(client.bottom, Design.Client.cy);
    }
}

TEST_F(DialogScale, AnotherScaleTakesTheSuggestedRectangleLaysTheDialogOutAgainAndKeepsTheKeys)
{
    const int start = SessionPixelsPerInch();
    Open();
    const int other = start == 144 ? 192 : 144;
    for (const int pixelsPerInch : {other, start}) {
        SCOPED_TRACE(pixelsPerInch);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(Form2->Handle(), GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(Form2->Handle(), GWL_EXSTYLE));
        RECT suggested = WindowRectForClient(
            {0, 0, Scaled(Design.Client.cx, pixelsPerInch), Scaled(Design.Client.cy, pixelsPerInch)}, style, exStyle,
            pixelsPerInch);
        OffsetRect(&suggested, 40 - suggested.left, 30 - suggested.top);
        SendMessageW(Form2->Handle(), DpiChangedMessage, MAKEWPARAM(pixelsPerInch, pixelsPerInch),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT placed{};
        GetWindowRect(Form2->Handle(), &placed);
        EXPECT_TRUE(EqualRect(&placed, &suggested));
        EXPECT_EQ(Form2->PixelsPerInch(), pixelsPerInch);
        ExpectLaidOutFor(pixelsPerInch, Design);
    }
    // The keys as ever: Escape does nothing, Tab goes round OK, Cancel and the
    // slider, Enter on OK stores the count and ends.
    Press(VK_ESCAPE);
    Press(VK_TAB);
    EXPECT_TRUE(PumpUntil([] { return Form2->Button2->Focused(); }));
    Press(VK_TAB);
    Press(VK_TAB);
    EXPECT_TRUE(PumpUntil([] { return Form2->Button1->Focused(); }));
    EXPECT_FALSE(Application->Terminated());
    Press(VK_RETURN);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Stored(), 4);
}

} // namespace
