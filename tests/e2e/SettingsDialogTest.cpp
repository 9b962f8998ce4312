// The settings mode from outside: the dialog of the built module, driven by
// keyboard and mouse input, storing into and removing from the real registry
// of the current user, its error boxes when that registry refuses, and the
// exit code.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DesignedLayout.h"
#include "Harness.h"
#include "Input.h"
#include "Screen.h"
#include "classlib/win32/Handles.h"
#include "program/Product.h"

namespace {

using namespace std::literals;

const wchar_t Maker[] = L"" PORTENA_MAKER_KEY;
const wchar_t Settings[] = L"" PORTENA_SETTINGS_KEY;

// The window that has the keyboard focus in the thread of window.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// The centre of the dialog's child window with this caption, on the screen.
std::optional<POINT> CentreOf(HWND dialog, const std::wstring& caption)
{
    for (const TWindowInfo& child : ChildWindows(dialog))
        if (child.Caption == caption && child.Visible)
            return POINT{(child.WindowRect.left + child.WindowRect.right) / 2,
                         (child.WindowRect.top + child.WindowRect.bottom) / 2};
    return std::nullopt;
}

// Waits until the dialog has taken every message posted to it so far, and
// what taking them posted in turn; false if it went first. A thread takes its
// posted messages in order: its slider, moved by a position posted after
// them and moved back by another, shows each once they are taken (a position
// set so is told to nobody). What must not follow is looked for after this,
// not after a while.
bool CaughtUp(HWND dialog)
{
    HWND slider = nullptr;
    for (const TWindowInfo& child : ChildWindows(dialog))
        if (child.ClassName == L"msctls_trackbar32")
            slider = child.Handle;
    const auto ask = [&](UINT message) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(slider, message, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
        return static_cast<LRESULT>(answer);
    };
    if (!slider)
        return false;
    const LRESULT position = ask(TBM_GETPOS);
    for (const LRESULT marker : {position > ask(TBM_GETRANGEMIN) ? position - 1 : position + 1, position})
        if (!PostMessageW(slider, TBM_SETPOS, TRUE, marker) ||
            !WaitUntil([&] { return !IsWindow(slider) || ask(TBM_GETPOS) == marker; }) || !IsWindow(slider))
            return false;
    return true;
}

// The program's keys are the only ones these tests touch; each test starts
// and ends without them.
class SettingsMode : public testing::Test {
protected:
    void SetUp() override { RemoveMakerKey(); }
    void TearDown() override { RemoveMakerKey(); }

    static void RemoveMakerKey()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, Maker);
        RegDeleteKeyW(HKEY_CURRENT_USER, Maker);
    }
    static void Store(int32_t count)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, Settings, L"SWEAT", REG_DWORD, &count, sizeof count),
                  ERROR_SUCCESS);
    }
    static std::optional<int32_t> Stored()
    {
        int32_t count = 0;
        DWORD size = sizeof count;
        if (RegGetValueW(HKEY_CURRENT_USER, Settings, L"SWEAT", RRF_RT_REG_DWORD, nullptr, &count, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return count;
    }
    static bool KeyExists(const wchar_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        TRegistryKeyHandle owned(key);
        return true;
    }

    // Starts the settings mode and waits until its dialog is in front with
    // the focus on OK, as a user finds it.
    TWindowInfo StartDialog(TSaverProcess& saver)
    {
        const auto dialog = saver.WaitForWindow(L"TForm2");
        if (!dialog) {
            ADD_FAILURE() << "no dialog " << (saver.Running() ? AfterGiveUp() : "before the program ended");
            return {};
        }
        const bool ready = WaitUntil([&] {
            HWND focus = FocusOf(dialog->Handle);
            return GetForegroundWindow() == dialog->Handle && focus && DescribeWindow(focus).Caption == L"OK";
        });
        EXPECT_TRUE(ready) << "the dialog was not in front with the focus on OK " << AfterGiveUp();
        return *dialog;
    }

    const std::wstring FSaver = ArtifactPath(L"PORTENA_SAVER");
};

TEST_F(SettingsMode, EnterOnAFirstRunStoresTheDefaultAndEndsWithZero)
{
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    StartDialog(saver);
    Press(VK_RETURN);
    EXPECT_EQ(saver.WaitForExit(), 0u);
    EXPECT_EQ(Stored(), 4);
}

// Changes of scale sent or posted by another program: a scale that is none
// changes nothing, a valid one lays the dialog out again about its centre
// (the rectangle named in another process is never read), and Enter on OK
// still stores the count.
TEST_F(SettingsMode, ScaleMessagesFromAnotherProgramLeaveTheDialogWhole)
{
    constexpr UINT ScaleChangedMessage = 0x02E0; // WM_DPICHANGED
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    const TWindowInfo dialog = StartDialog(saver);
    RECT suggestion{32767, 0, 32883, 27}; // in this process's memory
    for (const WPARAM wParam : {WPARAM(0), WPARAM(1), WPARAM(65535), WPARAM(0xFFFF0000)})
        for (const LPARAM lParam : {LPARAM(0), reinterpret_cast<LPARAM>(&suggestion)}) {
            SendMessageW(dialog.Handle, ScaleChangedMessage, wParam, lParam);
            PostMessageW(dialog.Handle, ScaleChangedMessage, wParam, lParam);
        }
    ASSERT_TRUE(CaughtUp(dialog.Handle)) << "the dialog did not take the scales that are none " << AfterGiveUp();
    ASSERT_TRUE(saver.Running());
    const TWindowInfo unchanged = DescribeWindow(dialog.Handle);
    EXPECT_TRUE(EqualRect(&unchanged.WindowRect, &dialog.WindowRect)) << "a scale that is none moved the dialog";

    const int start = SessionPixelsPerInch(), other = start == 144 ? 192 : 144;
    SendMessageW(dialog.Handle, ScaleChangedMessage, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggestion));
    ASSERT_TRUE(CaughtUp(dialog.Handle)) << "the dialog did not take a valid scale " << AfterGiveUp();
    const TWindowInfo scaled = DescribeWindow(dialog.Handle);
    // Within the borders and caption, which Wine keeps at the system's size.
    const int width = MulDiv(dialog.ClientRect.right, other, start);
    const int height = MulDiv(dialog.ClientRect.bottom, other, start);
    EXPECT_NEAR(scaled.ClientRect.right, width, width / 20);
    EXPECT_NEAR(scaled.ClientRect.bottom, height, height / 20);
    EXPECT_NE(MonitorFromRect(&scaled.WindowRect, MONITOR_DEFAULTTONULL), nullptr);
    const auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    EXPECT_NEAR(centre(scaled.WindowRect).x, centre(dialog.WindowRect).x, 1) << "not about its centre";
    EXPECT_NEAR(centre(scaled.WindowRect).y, centre(dialog.WindowRect).y, 1) << "not about its centre";
    Press(VK_RETURN);
    EXPECT_EQ(saver.WaitForExit(), 0u);
    EXPECT_EQ(Stored(), 4);
}

TEST_F(SettingsMode, TheSliderMovedAndOkPressedByKeyboardStoresTheNewCount)
{
    Store(10);
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    StartDialog(saver);
    Press(VK_TAB);   // Cancel
    Press(VK_TAB);   // the slider
    Press(VK_RIGHT); // 11
    Press(VK_NEXT);  // 13
    Press(VK_TAB, {VK_SHIFT});
    Press(VK_TAB, {VK_SHIFT}); // back on OK
    Press(VK_SPACE);
    EXPECT_EQ(saver.WaitForExit(), 0u);
    EXPECT_EQ(Stored(), 13);
}

TEST_F(SettingsMode, ADoubleClickOnTheNoticeRemovesTheKeysAfterAskingAndEndsWithZero)
{
    Store(10);
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    const TWindowInfo dialog = StartDialog(saver);
    // The notice ends at x = 324 on the line at y = 96, as designed.
    const int pixelsPerInch = SessionPixelsPerInch();
    POINT notice{Scaled(318, pixelsPerInch), Scaled(101, pixelsPerInch)};
    ClientToScreen(dialog.Handle, &notice);
    // The dialog is active (StartDialog): the first double click is the dialog's.
    DoubleClick(notice);
    const auto prompt = WaitForMessageBox(saver.Id());
    ASSERT_TRUE(prompt) << "no question " << AfterGiveUp();
    EXPECT_EQ(prompt->Caption, L"" PORTENA_INTERNAL_NAME);
    EXPECT_EQ(prompt->Text, L"" PORTENA_REMOVAL_QUESTION);
    EXPECT_EQ(prompt->ButtonIds, (std::vector<int>{IDYES, IDNO}));
    EXPECT_TRUE(KeyExists(Settings)); // nothing goes before the answer
    PressButton(*prompt, IDYES);

    std::optional<TMessageBoxInfo> done;
    const bool answered = WaitUntil([&] {
        done = WaitForMessageBox(saver.Id(), 0ms);
        return done && done->Handle != prompt->Handle;
    });
    ASSERT_TRUE(answered) << "no box after the question " << AfterGiveUp();
    EXPECT_EQ(done->Text, L"完了しました");
    EXPECT_EQ(done->ButtonIds, std::vector<int>{IDOK});
    EXPECT_FALSE(KeyExists(Maker));
    PressButton(*done, IDOK);
    EXPECT_EQ(saver.WaitForExit(), 0u);
    EXPECT_FALSE(KeyExists(Maker));
}

// The user's scale setting as programs read it, of any size.
int ScaleSetting()
{
    const TWindowDC screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

// The dialog's own layout, from the module.
TLayoutObject DesignedDialog()
{
    const std::vector<uint8_t> text = SaverResource(RT_RCDATA, L"TFORM2");
    return ParseLayout(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), "TFORM2");
}

// The user's scale setting reaches programs as it stands, of any size: one
// that is no scale leaves the dialog as designed, at 96, on screen and
// working. (Wine draws the caption and borders at such a setting as it
// stands, so only the window's outer size is the dialog's to keep.)
TEST_F(SettingsMode, ASettingThatIsNoScaleLaysTheDialogOutAsAt96)
{
    const int setting = ScaleSetting();
    const int pixelsPerInch = setting >= 48 && setting <= 960 ? setting : 96;
    const TLayoutObject design = DesignedDialog();
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    const TWindowInfo dialog = StartDialog(saver);
    ASSERT_TRUE(dialog.Handle) << "at a setting of " << setting;
    const int width = Scaled(LayoutInteger(design, "ClientWidth"), pixelsPerInch);
    const int height = Scaled(LayoutInteger(design, "ClientHeight"), pixelsPerInch);
    const RECT& outer = dialog.WindowRect;
    EXPECT_GE(outer.right - outer.left, width);
    EXPECT_LE(outer.right - outer.left, width + 40) << "wider than its layout";
    EXPECT_GE(outer.bottom - outer.top, height);
    EXPECT_LE(outer.bottom - outer.top, height + 80) << "taller than its layout";
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, inside{};
    EXPECT_TRUE(IntersectRect(&inside, &screen, &dialog.WindowRect) && EqualRect(&inside, &dialog.WindowRect))
        << "the dialog is not wholly on the screen";
    Press(VK_RETURN);
    EXPECT_EQ(saver.WaitForExit(), 0u);
    EXPECT_EQ(Stored(), 4);
}

// At every scale setting, those too large for the screen too, the dialog
// opens wholly on the work area of its monitor, as large as its layout at
// that scale where the area has room, and works.
TEST_F(SettingsMode, TheDialogOpensWhollyOnTheWorkAreaAtTheSizeOfItsScale)
{
    const int setting = ScaleSetting();
    const int pixelsPerInch = setting >= 48 && setting <= 960 ? setting : 96;
    const TLayoutObject design = DesignedDialog();
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    const TWindowInfo dialog = StartDialog(saver);
    ASSERT_TRUE(dialog.Handle) << "at a setting of " << setting;
    using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto adjust = reinterpret_cast<TAdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    ASSERT_NE(adjust, nullptr);
    RECT full{0, 0, Scaled(LayoutInteger(design, "ClientWidth"), pixelsPerInch),
              Scaled(LayoutInteger(design, "ClientHeight"), pixelsPerInch)};
    ASSERT_TRUE(adjust(&full, dialog.Style, FALSE, dialog.ExStyle, static_cast<UINT>(pixelsPerInch)));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(dialog.Handle, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT &work = monitor.rcWork, &outer = dialog.WindowRect;
    const auto describe = [](const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    SCOPED_TRACE("at a setting of " + std::to_string(setting) + ", the dialog at " + describe(outer));
    EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
                outer.bottom <= work.bottom)
        << "not wholly on the work area " << describe(work);
    EXPECT_EQ(outer.right - outer.left, std::min(full.right - full.left, work.right - work.left));
    EXPECT_EQ(outer.bottom - outer.top, std::min(full.bottom - full.top, work.bottom - work.top));
    Press(VK_RETURN);
    EXPECT_EQ(saver.WaitForExit(60s), 0u) << "the dialog did not end within 60 s of Enter";
    EXPECT_EQ(Stored(), 4);
}

// The designed rectangles of the dialog's windows at the display's scale, in
// the dialog's client area; each edge within a pixel of rounding. (The labels
// have no window; the in-process tests measure them.)
TEST_F(SettingsMode, TheDialogIsItsDesignScaledToTheDisplay)
{
    const int pixelsPerInch = SessionPixelsPerInch();
    {
        const TWindowDC screen(nullptr);
        ASSERT_EQ(GetDeviceCaps(screen.Get(), LOGPIXELSY), pixelsPerInch) << "the session's display has another scale";
    }
    const TLayoutObject design = DesignedDialog();
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    const TWindowInfo dialog = StartDialog(saver);
    ASSERT_TRUE(dialog.Handle);
    EXPECT_NEAR(dialog.ClientRect.right, Scaled(LayoutInteger(design, "ClientWidth"), pixelsPerInch), 1);
    EXPECT_NEAR(dialog.ClientRect.bottom, Scaled(LayoutInteger(design, "ClientHeight"), pixelsPerInch), 1);
    const std::vector<TWindowInfo> children = ChildWindows(dialog.Handle);
    int compared = 0;
    for (const TLayoutObject& control : design.Children) {
        if (control.ClassName == "TLabel")
            continue;
        SCOPED_TRACE(control.Name);
        std::wstring caption;
        for (const TLayoutProperty& property : control.Properties)
            if (property.Name == "Caption")
                caption = Utf8ToWide(property.Value.Text);
        const auto window = std::find_if(children.begin(), children.end(), [&](const TWindowInfo& child) {
            return control.ClassName == "TTrackBar" ? child.ClassName == L"msctls_trackbar32"
                                                    : child.ClassName == L"Button" && child.Caption == caption;
        });
        ASSERT_NE(window, children.end()) << "no window";
        RECT place = window->WindowRect;
        MapWindowPoints(HWND_DESKTOP, dialog.Handle, reinterpret_cast<POINT*>(&place), 2);
        const RECT designed = LayoutBounds(control);
        EXPECT_NEAR(place.left, Scaled(designed.left, pixelsPerInch), 1);
        EXPECT_NEAR(place.top, Scaled(designed.top, pixelsPerInch), 1);
        EXPECT_NEAR(place.right, Scaled(designed.right, pixelsPerInch), 1);
        EXPECT_NEAR(place.bottom, Scaled(designed.bottom, pixelsPerInch), 1);
        ++compared;
    }
    EXPECT_EQ(compared, 4);
    const auto cancel = CentreOf(dialog.Handle, L"キャンセル");
    ASSERT_TRUE(cancel);
    ClickAt(*cancel);
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

// A stored count that is no 32-bit integer: the settings mode reports it in
// the program's error box, then opens, and Cancel still ends with zero.
// Strings are sized as the system stores them for this ANSI program on a
// Japanese system: in code page 932 bytes with their terminators.
struct TStoredValueCase {
    const char* Name;
    DWORD Type;
    std::wstring_view Data; // with its terminators
    const wchar_t* Box;
};

void PrintTo(const TStoredValueCase& c, std::ostream* os)
{
    *os << c.Name;
}

const wchar_t WrongType[] = L"'SWEAT' のデータ型が不正です.";
const wchar_t ReadFailed[] = L"'SWEAT' の取得に失敗しました.";

class StoredString : public SettingsMode, public testing::WithParamInterface<TStoredValueCase> {};

TEST_P(StoredString, ShowsTheErrorOfItsSizeThenTheDialogWhichCancelEndsWithZero)
{
    const TStoredValueCase& c = GetParam();
    TRegistryValue value(HKEY_CURRENT_USER, Settings, L"SWEAT", c.Type, Utf16Bytes(c.Data));
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    const auto box = WaitForMessageBox(saver.Id());
    ASSERT_TRUE(box) << "no error box " << AfterGiveUp();
    EXPECT_EQ(box->Caption, L"" PORTENA_PRODUCT_NAME); // the program's title in the settings mode: its module's name
    EXPECT_EQ(box->Text, c.Box);
    EXPECT_EQ(box->ButtonIds, std::vector<int>{IDOK});
    PressButton(*box, IDOK);
    const TWindowInfo dialog = StartDialog(saver);
    const auto cancel = CentreOf(dialog.Handle, L"キャンセル");
    ASSERT_TRUE(cancel);
    ClickAt(*cancel);
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, StoredString,
    testing::Values(TStoredValueCase{"Empty1Byte", REG_SZ, L"\0"sv, WrongType},
                    TStoredValueCase{"OneLetter2Bytes", REG_SZ, L"a\0"sv, WrongType},
                    TStoredValueCase{"TwoLetters3Bytes", REG_SZ, L"ab\0"sv, WrongType},
                    TStoredValueCase{"ThreeLetters4Bytes", REG_SZ, L"abc\0"sv, WrongType},
                    TStoredValueCase{"FourLetters5Bytes", REG_SZ, L"abcd\0"sv, ReadFailed},
                    TStoredValueCase{"OneKanji3Bytes", REG_SZ, L"汗\0"sv, WrongType},
                    TStoredValueCase{"LetterAndKanji4Bytes", REG_SZ, L"a汗\0"sv, WrongType},
                    TStoredValueCase{"TwoKanji5Bytes", REG_SZ, L"汗汗\0"sv, ReadFailed},
                    TStoredValueCase{"MultiStringOneLetter3Bytes", REG_MULTI_SZ, L"a\0\0"sv, WrongType},
                    TStoredValueCase{"ExpandableTwoLetters3Bytes", REG_EXPAND_SZ, L"ab\0"sv, WrongType}),
    [](const testing::TestParamInfo<TStoredValueCase>& info) { return info.param.Name; });

// A settings key that may be read but not opened with full access: the
// dialog opens at the default, and OK, however it is pressed, reports the
// failed write once and leaves the dialog open; Cancel then ends with zero.
struct TRefusedWriteCase {
    const char* Name;
    std::function<void(HWND dialog)> PressOk;
    std::function<void(HWND dialog)> PressCancel;
};

void PrintTo(const TRefusedWriteCase& c, std::ostream* os)
{
    *os << c.Name;
}

void ClickOn(HWND dialog, const wchar_t* caption)
{
    const auto centre = CentreOf(dialog, caption);
    ASSERT_TRUE(centre) << "no button " << WideToUtf8(caption);
    ClickAt(*centre);
}

class RefusedWrite : public SettingsMode, public testing::WithParamInterface<TRefusedWriteCase> {};

TEST_P(RefusedWrite, ShowsTheErrorOnceKeepsTheDialogOpenAndCancelEndsWithZero)
{
    const TRefusedWriteCase& c = GetParam();
    TRegistryValue value = TRegistryValue::Dword(HKEY_CURRENT_USER, Settings, L"SWEAT", 9);
    TReadOnlyKey readOnly(HKEY_CURRENT_USER, Settings);
    TSaverProcess saver(FSaver, Quoted(FSaver) + " /c");
    const TWindowInfo dialog = StartDialog(saver);
    ASSERT_TRUE(dialog.Handle);
    EXPECT_FALSE(WaitForMessageBox(saver.Id(), 0ms)) << "a box before OK";

    c.PressOk(dialog.Handle);
    const auto box = WaitForMessageBox(saver.Id());
    ASSERT_TRUE(box) << "no error box " << AfterGiveUp();
    EXPECT_EQ(box->Caption, L"" PORTENA_PRODUCT_NAME);
    EXPECT_EQ(box->Text, L"'SWEAT' の設定に失敗しました.");
    EXPECT_EQ(box->ButtonIds, std::vector<int>{IDOK});
    PressButton(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->Handle) || !saver.Running(); }))
        << "the error box was still there " << AfterGiveUp();
    // The dialog has gone on from the box; a second box would be made by now.
    const bool caughtUp = CaughtUp(dialog.Handle);
    ASSERT_TRUE(saver.Running()) << "OK with a refused write ended the program";
    ASSERT_TRUE(caughtUp) << "the dialog did not take its messages " << AfterGiveUp();
    EXPECT_FALSE(HasMessageBox(saver.Id())) << "a second box";
    EXPECT_TRUE(IsWindowVisible(dialog.Handle));
    EXPECT_EQ(Stored(), 9);

    c.PressCancel(dialog.Handle);
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, RefusedWrite,
                         testing::Values(TRefusedWriteCase{"EnterThenCancelClicked", [](HWND) { Press(VK_RETURN); },
                                                           [](HWND dialog) { ClickOn(dialog, L"キャンセル"); }},
                                         TRefusedWriteCase{"SpaceThenTabAndSpace", [](HWND) { Press(VK_SPACE); },
                                                           [](HWND) {
                                                               Press(VK_TAB);
                                                               Press(VK_SPACE);
                                                           }},
                                         TRefusedWriteCase{"ClickThenCancelClicked",
                                                           [](HWND dialog) { ClickOn(dialog, L"OK"); },
                                                           [](HWND dialog) { ClickOn(dialog, L"キャンセル"); }}),
                         [](const testing::TestParamInfo<TRefusedWriteCase>& info) { return info.param.Name; });

} // namespace
