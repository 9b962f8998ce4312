// The settings dialog at the display's scale: its layout is the designed one
// (96 pixels per inch) scaled by the window's pixels per inch, at creation and
// again when the window goes to another scale.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <functional>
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

namespace {

// Scale messages that the system never sends: made up by another program,
// posted, or with a rectangle that points nowhere or places the dialog
// nowhere. The dialog lives through each; it keeps its layout, or takes a
// valid scale about its centre, and stays on a monitor; Enter on OK still
// stores the count.
enum class TRectangle { None, Unmapped, Absurd, Suggested };
constexpr WPARAM TheOtherScale = ~WPARAM(0); // a valid scale other than the session's, in both words
struct THostileScaleCase {
    const char* Name;
    bool Posted;
    WPARAM WParam;
    TRectangle Rectangle;
};

void PrintTo(const THostileScaleCase& c, std::ostream* os)
{
    *os << c.Name;
}

class HostileScaleMessage : public DialogScale, public testing::WithParamInterface<THostileScaleCase> {};

TEST_P(HostileScaleMessage, LeavesTheDialogWholeOnScreenAndWorking)
{
    const THostileScaleCase& c = GetParam();
    const int start = SessionPixelsPerInch();
    Open();
    const int other = start == 144 ? 192 : 144;
    const bool valid = c.WParam == TheOtherScale;
    const WPARAM wParam = valid ? MAKEWPARAM(other, other) : c.WParam;
    const int expected = valid ? other : start;
    RECT before{};
    GetWindowRect(Form2->Handle(), &before);

    // An address of this process where nothing is mapped, as another
    // process's pointer is here.
    void* unmapped = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(unmapped, nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(Form2->Handle(), GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(Form2->Handle(), GWL_EXSTYLE));
    RECT expectedSize = WindowRectForClient(
        {0, 0, Scaled(Design.Client.cx, expected), Scaled(Design.Client.cy, expected)}, style, exStyle, expected);
    RECT suggested = expectedSize;
    OffsetRect(&suggested, 40 - suggested.left, 30 - suggested.top);
    RECT absurd{32767, 0, 32883, 27};
    const LPARAM lParam = c.Rectangle == TRectangle::Unmapped    ? reinterpret_cast<LPARAM>(unmapped)
                          : c.Rectangle == TRectangle::Absurd    ? reinterpret_cast<LPARAM>(&absurd)
                          : c.Rectangle == TRectangle::Suggested ? reinterpret_cast<LPARAM>(&suggested)
                                                                 : 0;
    if (c.Posted)
        PostMessageW(Form2->Handle(), DpiChangedMessage, wParam, lParam);
    else
        SendMessageW(Form2->Handle(), DpiChangedMessage, wParam, lParam);
    for (int round = 0; round < 10; ++round) { // the posted one taken, and whatever it caused
        Application->ProcessMessages();
        Sleep(10);
    }
    VirtualFree(unmapped, 0, MEM_RELEASE);

    ASSERT_FALSE(Application->Terminated());
    EXPECT_EQ(Form2->PixelsPerInch(), expected);
    ExpectLaidOutFor(expected, Design);
    RECT placed{};
    GetWindowRect(Form2->Handle(), &placed);
    EXPECT_EQ(placed.right - placed.left, expectedSize.right - expectedSize.left);
    EXPECT_EQ(placed.bottom - placed.top, expectedSize.bottom - expectedSize.top);
    EXPECT_NEAR((placed.left + placed.right) / 2, (before.left + before.right) / 2, 1) << "not about its centre";
    EXPECT_NEAR((placed.top + placed.bottom) / 2, (before.top + before.bottom) / 2, 1) << "not about its centre";
    EXPECT_NE(MonitorFromRect(&placed, MONITOR_DEFAULTTONULL), nullptr);
    Press(VK_RETURN);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Stored(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileScaleMessage,
    testing::Values(THostileScaleCase{"PostedWithoutRectangle", true, TheOtherScale, TRectangle::None},
                    THostileScaleCase{"PostedWithARealRectangle", true, TheOtherScale, TRectangle::Suggested},
                    THostileScaleCase{"SentWithoutRectangle", false, TheOtherScale, TRectangle::None},
                    THostileScaleCase{"SentWithAnUnmappedAddress", false, TheOtherScale, TRectangle::Unmapped},
                    THostileScaleCase{"SentWithARectangleOffScreen", false, TheOtherScale, TRectangle::Absurd},
                    THostileScaleCase{"ScaleZero", false, 0, TRectangle::Suggested},
                    THostileScaleCase{"ScaleOneInTheLowWord", false, 1, TRectangle::Suggested},
                    THostileScaleCase{"ScaleInTheLowWordOnly", false, 65535, TRectangle::Suggested},
                    THostileScaleCase{"ScaleInTheHighWordOnly", false, 0xFFFF0000u, TRectangle::Suggested},
                    THostileScaleCase{"UnequalWords", false, MAKEWPARAM(96, 144), TRectangle::Suggested},
                    THostileScaleCase{"AScaleOfNoMonitor", false, MAKEWPARAM(4000, 4000), TRectangle::Suggested}),
    [](const testing::TestParamInfo<THostileScaleCase>& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// The work area of the monitor that the window lies on.
RECT WorkAreaOf(HWND window)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// Runs the message loop until done holds, for a minute at most.
bool PumpUntilWithinAMinute(const std::function<bool()>& done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 60000)
            return false;
        Application->ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Round trips through scales far larger than the monitor, as the system's
// messages (in the dialog's own thread, with a suggested rectangle) and as
// another program's posted ones: after each change the dialog lies wholly on
// the work area of its monitor, as large as its layout at that scale where
// the area has room, and back at the session's scale it is that scale's
// dialog again, whatever the large scales cut off.
enum class TSuggestion { None, AtTheWindowsTopLeft, EndingAtTheWindowsBottomRight };
struct TRoundTripCase {
    const char* Name;
    bool Posted;
    TSuggestion Suggestion;
    int Large[2]; // each followed by the session's scale
};

void PrintTo(const TRoundTripCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DialogRoundTrip : public DialogScale, public testing::WithParamInterface<TRoundTripCase> {
protected:
    // The window's size that the layout gives at a scale, before any monitor cuts it.
    SIZE FullSize(int pixelsPerInch) const
    {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(Form2->Handle(), GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(Form2->Handle(), GWL_EXSTYLE));
        const RECT rect = WindowRectForClient(
            {0, 0, Scaled(Design.Client.cx, pixelsPerInch), Scaled(Design.Client.cy, pixelsPerInch)}, style, exStyle,
            pixelsPerInch);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }
    void ChangeScale(int pixelsPerInch, TSuggestion suggestion, bool posted)
    {
        RECT window{};
        GetWindowRect(Form2->Handle(), &window);
        const SIZE size = FullSize(pixelsPerInch);
        RECT suggested{window.left, window.top, window.left + size.cx, window.top + size.cy};
        if (suggestion == TSuggestion::EndingAtTheWindowsBottomRight)
            OffsetRect(&suggested, window.right - suggested.right, window.bottom - suggested.bottom);
        const WPARAM wParam = MAKEWPARAM(pixelsPerInch, pixelsPerInch);
        const LPARAM lParam = suggestion == TSuggestion::None ? 0 : reinterpret_cast<LPARAM>(&suggested);
        if (posted)
            PostMessageW(Form2->Handle(), DpiChangedMessage, wParam, lParam);
        else
            SendMessageW(Form2->Handle(), DpiChangedMessage, wParam, lParam);
        EXPECT_TRUE(PumpUntilWithinAMinute([&] { return Form2->PixelsPerInch() == pixelsPerInch; }))
            << "the dialog did not take " << pixelsPerInch << " pixels per inch within 60 s";
    }
};

TEST_P(DialogRoundTrip, KeepsTheDialogWhollyOnTheWorkAreaAtTheSizeOfEachScale)
{
    const TRoundTripCase& c = GetParam();
    const int start = SessionPixelsPerInch();
    Open();
    for (const int large : c.Large)
        for (const int pixelsPerInch : {large, start}) {
            SCOPED_TRACE("at " + std::to_string(pixelsPerInch) + " dpi, after " + std::to_string(large));
            ChangeScale(pixelsPerInch, c.Suggestion, c.Posted);
            RECT placed{};
            GetWindowRect(Form2->Handle(), &placed);
            const RECT work = WorkAreaOf(Form2->Handle());
            EXPECT_TRUE(Inside(placed, work))
                << "the dialog lies at " << Describe(placed) << ", not wholly on the work area " << Describe(work);
            const SIZE full = FullSize(pixelsPerInch);
            EXPECT_EQ(placed.right - placed.left, std::min(full.cx, work.right - work.left)) << Describe(placed);
            EXPECT_EQ(placed.bottom - placed.top, std::min(full.cy, work.bottom - work.top)) << Describe(placed);
        }
    ExpectClientFor(start, Design);
    ExpectLaidOutFor(start, Design);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogRoundTrip,
    testing::Values(TRoundTripCase{"Posted", true, TSuggestion::None, {480, 576}},
                    TRoundTripCase{"SentAtTheWindowsTopLeft", false, TSuggestion::AtTheWindowsTopLeft, {480, 960}},
                    TRoundTripCase{"SentEndingAtTheWindowsBottomRight",
                                   false,
                                   TSuggestion::EndingAtTheWindowsBottomRight,
                                   {480, 960}}),
    [](const testing::TestParamInfo<TRoundTripCase>& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// The bounds of a scale, for what the system gives as it stands: an int from
// GetDeviceCaps, a UINT from GetDpiForWindow, whatever the user's setting.
TEST(DisplayScaleBounds, OnlyTheScalesThatWindowsOffersAreScales)
{
    for (const long long value : {48LL, 96LL, 480LL, 960LL})
        EXPECT_TRUE(IsPixelsPerInch(value)) << value;
    for (const long long value : {static_cast<long long>(INT_MIN), static_cast<long long>(0x80000000u), -1LL, 0LL, 47LL,
                                  961LL, 100000LL, static_cast<long long>(UINT_MAX)})
        EXPECT_FALSE(IsPixelsPerInch(value)) << value;
}

} // namespace
