// The settings dialog, driven in-process as a user would: real keyboard and
// mouse input, its registry inside a sandbox, its message boxes captured.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <vector>

#include "Input.h"
#include "MessageBoxCapture.h"
#include "classlib/win32/Wide.h"
#include "SettingsDialogFixture.h"
#include "program/Product.h"

namespace {

void ClickMouse(POINT screen, int clicks)
{
    SetCursorPos(screen.x, screen.y);
    std::vector<INPUT> inputs;
    for (int i = 0; i < clicks; ++i)
        for (DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flag;
            inputs.push_back(input);
        }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Click(TButton* button)
{
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
}

void ClickLabel(TLabel* label, int clicks)
{
    POINT centre{label->Left() + label->Width() / 2, label->Top() + label->Height() / 2};
    ClientToScreen(Form2->Handle(), &centre);
    ClickMouse(centre, clicks);
}

struct TStoredCase {
    const char* Name;
    std::optional<int32_t> Stored;
    int Shown;
};

void PrintTo(const TStoredCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StoredCount : public SettingsDialogTest, public testing::WithParamInterface<TStoredCase> {};

TEST_P(StoredCount, TheSliderShowsItClampedAndOkStoresWhatItShows)
{
    const TStoredCase& c = GetParam();
    if (c.Stored)
        Registry.SetInteger(Settings, Sweat, *c.Stored);
    TMessageBoxCapture boxes;
    Open();
    EXPECT_EQ(Form2->TrackBar1->Position(), c.Shown);
    EXPECT_EQ(SendMessageW(Form2->TrackBar1->Handle(), TBM_GETPOS, 0, 0), c.Shown);
    EXPECT_EQ(Stored(), c.Stored); // opening writes nothing back

    Click(Form2->Button1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Stored(), c.Shown);
    EXPECT_TRUE(boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, StoredCount,
                         testing::Values(TStoredCase{"FirstRun", std::nullopt, 4}, TStoredCase{"Ten", 10, 10},
                                         TStoredCase{"One", 1, 1}, TStoredCase{"ThirtyTwo", 32, 32},
                                         TStoredCase{"Zero", 0, 1}, TStoredCase{"MinusThree", -3, 1},
                                         TStoredCase{"Fifty", 50, 32}),
                         [](const testing::TestParamInfo<TStoredCase>& info) { return info.param.Name; });

struct TCloseCase {
    const char* Name;
    std::function<void()> Close;
};

void PrintTo(const TCloseCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ClosingWithoutOk : public SettingsDialogTest, public testing::WithParamInterface<TCloseCase> {};

TEST_P(ClosingWithoutOk, EndsTheProgramAndWritesNothing)
{
    Registry.SetInteger(Settings, Sweat, 10);
    Open();
    Form2->TrackBar1->SetPosition(20);
    GetParam().Close();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Stored(), 10);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingWithoutOk,
                         testing::Values(TCloseCase{"CancelButton", [] { Click(Form2->Button2); }},
                                         TCloseCase{"CloseBox",
                                                    [] { PostMessageW(Form2->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                                         TCloseCase{"WmClose", [] { PostMessageW(Form2->Handle(), WM_CLOSE, 0, 0); }},
                                         TCloseCase{"AltF4", [] { Press(VK_F4, {VK_MENU}); }},
                                         TCloseCase{"SpaceOnCancel",
                                                    [] {
                                                        Press(VK_TAB);
                                                        Press(VK_SPACE);
                                                    }},
                                         TCloseCase{"EnterOnCancel",
                                                    [] {
                                                        Press(VK_TAB);
                                                        Press(VK_RETURN);
                                                    }}),
                         [](const testing::TestParamInfo<TCloseCase>& info) { return info.param.Name; });

TEST_F(SettingsDialogTest, EnterRightAfterOpeningPressesOk)
{
    Open();
    Press(VK_RETURN);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Stored(), 4);
}

TEST_F(SettingsDialogTest, TabAndShiftTabMoveTheFocusInTabOrderPastTheHiddenButton)
{
    Open();
    struct TStep {
        bool Shift;
        TWinControl* Focused;
    } steps[] = {{false, Form2->Button2},  {false, Form2->TrackBar1}, {false, Form2->Button1},
                 {true, Form2->TrackBar1}, {true, Form2->Button2},    {true, Form2->Button1}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].Shift)
            Press(VK_TAB, {VK_SHIFT});
        else
            Press(VK_TAB);
        EXPECT_TRUE(PumpUntil([&] { return steps[i].Focused->Focused(); })) << "step " << i;
        // A focused button never turns into a default button.
        for (TButton* button : {Form2->Button1, Form2->Button2, Form2->Button3})
            EXPECT_EQ(GetWindowLongW(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON)
                << button->Name() << " at step " << i;
    }
    EXPECT_FALSE(Application->Terminated());
}

struct TIdleKeyCase {
    const char* Name;
    int Tabs; // from OK: 0 OK, 1 Cancel, 2 the slider
    WORD Key;
};

void PrintTo(const TIdleKeyCase& c, std::ostream* os)
{
    *os << c.Name;
}

class KeyThatDoesNothing : public SettingsDialogTest, public testing::WithParamInterface<TIdleKeyCase> {};

// A Tab after the key shows that the key was handled before it, and that the
// dialog is still open with the focus where it was.
TEST_P(KeyThatDoesNothing, LeavesTheDialogOpenAndWritesNothing)
{
    const TIdleKeyCase& c = GetParam();
    Open();
    for (int i = 0; i < c.Tabs; ++i)
        Press(VK_TAB);
    Press(c.Key);
    Press(VK_TAB);
    TWinControl* order[] = {Form2->Button1, Form2->Button2, Form2->TrackBar1};
    EXPECT_TRUE(PumpUntil([&] { return order[(c.Tabs + 1) % 3]->Focused(); }));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(IsWindowVisible(Form2->Handle()));
    EXPECT_FALSE(Registry.KeyExists(Maker));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyThatDoesNothing,
                         testing::Values(TIdleKeyCase{"EscapeOnOk", 0, VK_ESCAPE},
                                         TIdleKeyCase{"EscapeOnCancel", 1, VK_ESCAPE},
                                         TIdleKeyCase{"EscapeOnTheSlider", 2, VK_ESCAPE},
                                         TIdleKeyCase{"EnterOnTheSlider", 2, VK_RETURN}),
                         [](const testing::TestParamInfo<TIdleKeyCase>& info) { return info.param.Name; });

struct TSliderKeyCase {
    const char* Name;
    WORD Key;
    int Position; // from 10
};

void PrintTo(const TSliderKeyCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SliderKey : public SettingsDialogTest, public testing::WithParamInterface<TSliderKeyCase> {};

TEST_P(SliderKey, MovesTheFocusedSliderByTheDefaultStepsAndOkStoresIt)
{
    Registry.SetInteger(Settings, Sweat, 10);
    Open();
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_TRUE(PumpUntil([] { return Form2->TrackBar1->Focused(); }));
    Press(GetParam().Key);
    EXPECT_TRUE(PumpUntil([] { return Form2->TrackBar1->Position() == GetParam().Position; }))
        << "position " << Form2->TrackBar1->Position();
    Click(Form2->Button1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Stored(), GetParam().Position);
}

INSTANTIATE_TEST_SUITE_P(Steps, SliderKey,
                         testing::Values(TSliderKeyCase{"Right", VK_RIGHT, 11}, TSliderKeyCase{"Left", VK_LEFT, 9},
                                         TSliderKeyCase{"Down", VK_DOWN, 11}, TSliderKeyCase{"Up", VK_UP, 9},
                                         TSliderKeyCase{"PageDown", VK_NEXT, 12}, TSliderKeyCase{"PageUp", VK_PRIOR, 8},
                                         TSliderKeyCase{"Home", VK_HOME, 1}, TSliderKeyCase{"End", VK_END, 32}),
                         [](const testing::TestParamInfo<TSliderKeyCase>& info) { return info.param.Name; });

void ExpectRemovalPrompt(const TCapturedBox& box)
{
    EXPECT_EQ(box.Caption, L"" PORTENA_INTERNAL_NAME);
    EXPECT_EQ(box.Text, L"" PORTENA_REMOVAL_QUESTION);
    EXPECT_EQ(box.ButtonIds, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(box.Icon, LoadIconW(nullptr, IDI_WARNING));
    EXPECT_EQ(box.Owner, Application->Handle());
}

TEST_F(SettingsDialogTest, ASingleClickOnTheNoticeAndClicksOnTheAddressDoNothing)
{
    Registry.SetInteger(Settings, Sweat, 10);
    TMessageBoxCapture boxes({IDNO});
    Open();
    ClickLabel(Form2->Label5, 1);
    ClickLabel(Form2->Label2, 2);
    Press(VK_TAB); // handled after the clicks
    EXPECT_TRUE(PumpUntil([] { return Form2->Button2->Focused(); }));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(SettingsDialogTest, RemovalAnsweredNoChangesNothingAndALaterOkStillWrites)
{
    Registry.SetInteger(Settings, Sweat, 10);
    TMessageBoxCapture boxes({IDNO});
    Open();
    ClickLabel(Form2->Label5, 2);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Boxes().size() == 1; }));
    ExpectRemovalPrompt(boxes.Boxes()[0]);
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Stored(), 10);
    EXPECT_TRUE(IsWindowEnabled(Form2->Handle()));

    Form2->TrackBar1->SetPosition(6);
    Click(Form2->Button1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Stored(), 6);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

class RemovalAnsweredYes : public SettingsDialogTest, public testing::WithParamInterface<bool> {};

TEST_P(RemovalAnsweredYes, RemovesTheKeysReportsCompletionAndEnds)
{
    const bool stored = GetParam();
    if (stored)
        Registry.SetInteger(Settings, Sweat, 10);
    TMessageBoxCapture boxes({IDYES, IDOK});
    Open();
    ClickLabel(Form2->Label5, 2);
    EXPECT_TRUE(Ended());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    ExpectRemovalPrompt(boxes.Boxes()[0]);
    const TCapturedBox& done = boxes.Boxes()[1];
    EXPECT_EQ(done.Caption, L"" PORTENA_INTERNAL_NAME);
    EXPECT_EQ(done.Text, L"完了しました");
    EXPECT_EQ(done.ButtonIds, std::vector<int>{IDOK});
    EXPECT_EQ(done.Icon, LoadIconW(nullptr, IDI_INFORMATION));
    EXPECT_FALSE(Registry.KeyExists(Maker)); // and the slider's position was not written
}

INSTANTIATE_TEST_SUITE_P(Stored, RemovalAnsweredYes, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "CountStored" : "NothingStored";
});

TEST_F(SettingsDialogTest, TheHiddenButtonRunsTheRemovalToo)
{
    TMessageBoxCapture boxes({IDNO});
    Open();
    EXPECT_FALSE(IsWindowVisible(Form2->Button3->Handle()));
    Click(Form2->Button3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectRemovalPrompt(boxes.Boxes()[0]);
}

void ExpectErrorBox(const TCapturedBox& box, const wchar_t* text)
{
    EXPECT_EQ(box.Text, text);
    EXPECT_EQ(box.Caption, Wide(Application->Title()));
    EXPECT_EQ(box.ButtonIds, std::vector<int>{IDOK});
    EXPECT_EQ(box.Icon, LoadIconW(nullptr, IDI_HAND));
}

struct TReadFailureCase {
    const char* Name;
    std::optional<TRawValue> Stored;
    const wchar_t* Text;
};

void PrintTo(const TReadFailureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ReadFailure : public SettingsDialogTest, public testing::WithParamInterface<TReadFailureCase> {};

TEST_P(ReadFailure, ShowsTheErrorBoxThenOpensWithTheSliderAtOne)
{
    Registry.CreateKey(Settings);
    if (GetParam().Stored)
        Registry.SetValue(Settings, Sweat, GetParam().Stored->Type, GetParam().Stored->Data);
    TMessageBoxCapture boxes;
    Open();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectErrorBox(boxes.Boxes()[0], GetParam().Text);
    EXPECT_EQ(Form2->TrackBar1->Position(), 1);
    Click(Form2->Button2);
    EXPECT_TRUE(Ended());
}

INSTANTIATE_TEST_SUITE_P(Values, ReadFailure,
                         testing::Values(TReadFailureCase{"NoValue", std::nullopt, L"'SWEAT' の取得に失敗しました."},
                                         TReadFailureCase{"LongString", TRawValue{REG_SZ, StringData(L"twelve")},
                                                          L"'SWEAT' の取得に失敗しました."},
                                         TReadFailureCase{"OneCharacterString", TRawValue{REG_SZ, StringData(L"9")},
                                                          L"'SWEAT' のデータ型が不正です."}),
                         [](const testing::TestParamInfo<TReadFailureCase>& info) { return info.param.Name; });

// A settings key that the user may read but not change: it cannot be opened
// with full access, so the dialog opens at 4 and OK cannot store.
TEST_F(SettingsDialogTest, AFailedWriteShowsTheErrorBoxAndTheDialogStaysOpen)
{
    Registry.SetInteger(Settings, Sweat, 9);
    Registry.MakeReadOnly(Settings);
    TMessageBoxCapture boxes;
    Open();
    EXPECT_EQ(Form2->TrackBar1->Position(), 4);
    EXPECT_TRUE(boxes.Boxes().empty());

    Click(Form2->Button1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectErrorBox(boxes.Boxes()[0], L"'SWEAT' の設定に失敗しました.");
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(IsWindowVisible(Form2->Handle()));
    EXPECT_EQ(Form2->TrackBar1->Position(), 4);
    EXPECT_EQ(Registry.Value(Settings, Sweat)->Data, IntegerData(9));

    Click(Form2->Button2);
    EXPECT_TRUE(Ended());
}

// Left, top, width and height in the parent's client pixels.
std::array<LONG, 4> PlaceOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256];
    return std::wstring(text, GetWindowTextW(window, text, 256));
}

TEST_F(SettingsDialogTest, TheWindowsTakeTheLayoutsPlacesSizesTextsAndFont)
{
    Open();
    HWND form = Form2->Handle();
    EXPECT_EQ(TextOf(form), L"ポルテナV1.1");
    EXPECT_EQ(GetWindow(form, GW_OWNER), Application->Handle());
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 336);
    EXPECT_EQ(client.bottom, 131);
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    RECT window;
    GetWindowRect(form, &window);
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);

    struct TWindowCase {
        TWinControl* Control;
        const wchar_t* ClassName;
        std::array<LONG, 4> Place;
        const wchar_t* Text; // or null for a control without text, which keeps no font
        bool Visible;
    } windows[] = {
        {Form2->TrackBar1, L"msctls_trackbar32", {64, 24, 241, 25}, nullptr, true},
        {Form2->Button3, L"Button", {64, 64, 75, 25}, L"Button3", false},
        {Form2->Button1, L"Button", {152, 64, 75, 25}, L"OK", true},
        {Form2->Button2, L"Button", {232, 64, 75, 25}, L"キャンセル", true},
    };
    LOGFONTW font{};
    GetObjectW(Form2->Font().Handle(), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    for (const TWindowCase& c : windows) {
        HWND control = c.Control->Handle();
        wchar_t className[64];
        GetClassNameW(control, className, 64);
        EXPECT_STREQ(className, c.ClassName);
        EXPECT_EQ(PlaceOf(control), c.Place) << c.Control->Name();
        EXPECT_EQ(IsWindowVisible(control) != FALSE, c.Visible) << c.Control->Name();
        if (!c.Text)
            continue;
        EXPECT_EQ(TextOf(control), c.Text);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), Form2->Font().Handle())
            << c.Control->Name();
    }

    HWND slider = Form2->TrackBar1->Handle();
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), 1);
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 32);
    EXPECT_EQ(SendMessageW(slider, TBM_GETLINESIZE, 0, 0), 1);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPAGESIZE, 0, 0), 2);
    EXPECT_EQ(SendMessageW(slider, TBM_GETTHUMBLENGTH, 0, 0), 10);
    EXPECT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 32); // one at every value
    EXPECT_EQ(SendMessageW(slider, TBM_GETSELSTART, 0, 0), 0);
    EXPECT_EQ(SendMessageW(slider, TBM_GETSELEND, 0, 0), 0);
    const LONG sliderStyle = GetWindowLongW(slider, GWL_STYLE);
    EXPECT_EQ(sliderStyle & (TBS_AUTOTICKS | TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS | TBS_FIXEDLENGTH |
                             TBS_ENABLESELRANGE | WS_TABSTOP),
              TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP);
}

TEST_F(SettingsDialogTest, TheLabelsAreSizedToTheirTextsAndTheMakersEndAt324)
{
    Open();
    struct TLabelCase {
        TLabel* Label;
        const wchar_t* Text;
        int Left; // or -1 where the right edge is fixed
        int Right;
        int Top;
    } labels[] = {
        {Form2->Label1, L"汗の数", 8, -1, 24},
        {Form2->Label5, L"" PORTENA_COPYRIGHT, -1, 324, 96},
        {Form2->Label2, L"" PORTENA_HOMEPAGE, -1, 324, 111},
    };
    TWindowDC dc(Form2->Handle());
    TSelectObject font(dc.Get(), Form2->Font().Handle());
    for (const TLabelCase& c : labels) {
        const std::wstring text = c.Text;
        EXPECT_EQ(Wide(c.Label->Caption()), text);
        SIZE extent;
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        EXPECT_EQ(c.Label->Width(), extent.cx) << c.Label->Name();
        EXPECT_EQ(c.Label->Height(), extent.cy) << c.Label->Name();
        EXPECT_EQ(c.Label->Top(), c.Top) << c.Label->Name();
        if (c.Left >= 0)
            EXPECT_EQ(c.Label->Left(), c.Left) << c.Label->Name();
        else
            EXPECT_EQ(c.Label->Left() + c.Label->Width(), c.Right) << c.Label->Name();
        EXPECT_GE(c.Label->Left(), 0) << c.Label->Name();
    }
    // Only the notice reacts, and only to a double click.
    EXPECT_TRUE(Form2->Label5->OnDblClick);
    EXPECT_FALSE(Form2->Label5->OnClick);
    for (TLabel* label : {Form2->Label1, Form2->Label2})
        EXPECT_FALSE(label->OnClick || label->OnDblClick || label->OnMouseDown || label->OnMouseUp) << label->Name();
}

TEST_F(SettingsDialogTest, TheLabelsAreDrawnOnTheFormsBackground)
{
    Open();
    UpdateWindow(Form2->Handle());
    const COLORREF background = ColorToRGB(clBtnFace);
    TWindowDC dc(Form2->Handle());
    for (TLabel* label : {Form2->Label1, Form2->Label5, Form2->Label2}) {
        int ink = 0;
        const int area = label->Width() * label->Height();
        for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
            for (int x = label->Left(); x < label->Left() + label->Width(); ++x)
                ink += GetPixel(dc.Get(), x, y) != background;
        // Strokes of text on the form's own colour: neither empty nor a filled box.
        EXPECT_GT(ink, label->Width() / 2) << label->Name();
        EXPECT_LT(ink, area / 2) << label->Name();
    }
}

struct TClampCase {
    const char* Name;
    std::function<void(TTrackBar&)> Set;
    int Min, Max, Position;
};

void PrintTo(const TClampCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TrackBarClamp : public SettingsDialogTest, public testing::WithParamInterface<TClampCase> {};

TEST_P(TrackBarClamp, KeepsThePositionInsideTheRangeBeforeAndAfterItsWindowExists)
{
    const TClampCase& c = GetParam();
    Open();
    auto* bar = new TTrackBar(Form2); // freed with the form
    c.Set(*bar);
    EXPECT_FALSE(bar->HandleAllocated());
    EXPECT_EQ(std::make_tuple(bar->Min(), bar->Max(), bar->Position()), std::make_tuple(c.Min, c.Max, c.Position));
    bar->SetParent(Form2);
    HWND window = bar->Handle();
    EXPECT_EQ(SendMessageW(window, TBM_GETRANGEMIN, 0, 0), c.Min);
    EXPECT_EQ(SendMessageW(window, TBM_GETRANGEMAX, 0, 0), c.Max);
    EXPECT_EQ(SendMessageW(window, TBM_GETPOS, 0, 0), c.Position);
    // And once it exists, the same rule.
    bar->SetPosition(c.Max + 1);
    EXPECT_EQ(SendMessageW(window, TBM_GETPOS, 0, 0), c.Max);
    bar->SetPosition(c.Min - 1);
    EXPECT_EQ(bar->Position(), c.Min);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TrackBarClamp,
                         testing::Values(TClampCase{"Inside",
                                                    [](TTrackBar& b) {
                                                        b.SetMin(1);
                                                        b.SetMax(32);
                                                        b.SetPosition(17);
                                                    },
                                                    1, 32, 17},
                                         TClampCase{"BelowMin",
                                                    [](TTrackBar& b) {
                                                        b.SetMin(1);
                                                        b.SetMax(32);
                                                        b.SetPosition(0);
                                                    },
                                                    1, 32, 1},
                                         TClampCase{"AboveMax",
                                                    [](TTrackBar& b) {
                                                        b.SetMin(1);
                                                        b.SetMax(32);
                                                        b.SetPosition(50);
                                                    },
                                                    1, 32, 32},
                                         TClampCase{"MinRaisedPastThePosition",
                                                    [](TTrackBar& b) {
                                                        b.SetMax(32);
                                                        b.SetPosition(5);
                                                        b.SetMin(8);
                                                    },
                                                    8, 32, 8},
                                         TClampCase{"MaxLoweredBelowThePosition",
                                                    [](TTrackBar& b) {
                                                        b.SetMax(32);
                                                        b.SetPosition(20);
                                                        b.SetMax(10);
                                                    },
                                                    0, 10, 10},
                                         TClampCase{"MinAboveTheMax", [](TTrackBar& b) { b.SetMin(40); }, 40, 40, 40}),
                         [](const testing::TestParamInfo<TClampCase>& info) { return info.param.Name; });

TEST_F(SettingsDialogTest, ALabelKeepsTheEdgeOfItsAlignmentWhenItsTextChanges)
{
    Open();
    struct TCase {
        TLabel* Label;
        const char* Caption;
    } cases[] = {{Form2->Label5, "(C) 2026"},
                 {Form2->Label2, "http://nevlaworks.example/portena/"},
                 {Form2->Label1, "汗の数を選ぶ"}};
    for (const TCase& c : cases) {
        const int left = c.Label->Left(), width = c.Label->Width();
        c.Label->SetCaption(c.Caption);
        EXPECT_NE(c.Label->Width(), width) << c.Caption;
        if (c.Label->Alignment() == taRightJustify)
            EXPECT_EQ(c.Label->Left() + c.Label->Width(), left + width) << c.Caption;
        else
            EXPECT_EQ(c.Label->Left(), left) << c.Caption;
    }
}

} // namespace
