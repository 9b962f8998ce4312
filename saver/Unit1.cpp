#include "saver/Unit1.h"

#include <algorithm>
#include <ctime>

#include "classlib/portable/Exception.h"
#include "classlib/win32/Application.h"
#include "program/RunMode.h"
#include "saver/SaverPassword.h"
#include "settings/SettingsStore.h"

TForm1* Form1 = nullptr;

namespace {
constexpr int32_t PreviewCount = 1;
} // namespace

TPublishedMethods TForm1::PublishedMethods()
{
    return TPublishedMethods()
        .Add("FormKeyDown", this, &TForm1::FormKeyDown)
        .Add("FormCloseQuery", this, &TForm1::FormCloseQuery)
        .Add("FormDestroy", this, &TForm1::FormDestroy)
        .Add("Timer1Timer", this, &TForm1::Timer1Timer)
        .Add("Image1MouseDown", this, &TForm1::Image1MouseDown)
        .Add("Image1MouseMove", this, &TForm1::Image1MouseMove)
        .Add("FormShow", this, &TForm1::FormShow);
}

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner, "TFORM1", PublishedMethods()), Timer1(Child<TTimer>("Timer1")), Image1(Child<TImage>("Image1"))
{
    SetTop(0);
    SetLeft(0);
    LoadSpriteStrips();
    FPicture = std::make_unique<TBitmap>();
    FPicture->LoadFromResourceName(HInstance, "BACKGROUND");
    if (SaverMode == smSaver) {
        CoverEveryMonitor();
        GetCursorPos(&FCursorPos);
        // A failure from here on ends the run with an error box, which wants
        // a cursor to click on: the owner gives it back as the failure unwinds.
        FHiddenCursor.emplace();
        for (int k = 0; k < SpriteKindCount; ++k)
            FKinds[k].Count = TSettingsStore::ReadCount(SpriteKindNames[k]);
    } else {
        // Nobody sees more of a host than the screens show: a frame of any
        // host's size could take gigabytes and seconds to build.
        RECT host{};
        GetWindowRect(HostWindow, &host);
        SetWidth(std::clamp<long long>((long long)host.right - host.left, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN)));
        SetHeight(std::clamp<long long>((long long)host.bottom - host.top, 0, GetSystemMetrics(SM_CYVIRTUALSCREEN)));
        FMonitors = {TPixelRect{0, 0, Width(), Height()}}; // the host's window is the preview's only screen
        for (int k = 0; k < SpriteKindCount; ++k)
            FKinds[k].Count = PreviewCount;
    }
    std::array<TConstPixelView, SpriteKindCount> strips;
    std::array<int32_t, SpriteKindCount> counts;
    for (int k = 0; k < SpriteKindCount; ++k) {
        strips[size_t(k)] = FKinds[k].Strip->View();
        counts[size_t(k)] = FKinds[k].Count;
    }
    FScene.emplace(FPicture->View(), strips, counts, static_cast<uint32_t>(std::time(nullptr)));
    StartFrame();
    // Asking for the handle creates the window.
    SetForegroundWindow(Form1->Handle());
    if (SaverMode == smSaver)
        FDisplayNotification = RegisterForDisplayState(Handle());
}

void TForm1::LoadSpriteStrips()
{
    for (int k = 0; k < SpriteKindCount; ++k) {
        FKinds[k].Strip = std::make_unique<TBitmap>();
        FKinds[k].Strip->LoadFromResourceName(HInstance, SpriteKindNames[k]);
    }
}

// The picture shows the frame itself, so that the window has it from its
// first paint: the background, with no drop drawn yet.
void TForm1::StartFrame()
{
    FBuffer = std::make_unique<TBitmap>();
    FBuffer->SetWidth(Width());
    FBuffer->SetHeight(Height());
    FScene->Resize(FMonitors, Left(), Top(), FBuffer->MutableView());
    Image1->Picture()->Link(FBuffer.get());
}

namespace {
BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM monitors)
{
    reinterpret_cast<std::vector<TPixelRect>*>(monitors)->push_back(
        TPixelRect{rect->left, rect->top, rect->right, rect->bottom});
    return TRUE;
}
} // namespace

void TForm1::CoverEveryMonitor()
{
    FMonitors.clear();
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&FMonitors));
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (FMonitors.size() <= 1) {
        // One monitor: the primary display, maximized, exactly as ever.
        SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        FMonitors = {TPixelRect{0, 0, Width(), Height()}};
        SetWindowState(wsMaximized);
    } else {
        // A maximized window would cover one monitor only.
        SetBounds(left, top, width, height);
        SetWindowState(wsNormal);
    }
}

// Covering the monitors builds a whole frame, which takes a while at the
// size of several: a flood of changes, each covered at once, held back the
// key that ends the run for as long as they took. So the first change since
// they were last covered asks for the paint that covers them, and the rest
// add nothing: the system moves the cursor, if at all, as the monitors
// change, and the paint follows a real change within milliseconds (asking
// for the cursor costs Wine a trip to the X server each time).
void TForm1::DisplayChanged()
{
    if (FMonitorsChanged)
        return;
    FMonitorsChanged = true;
    Invalidate();
    // The cursor may have moved with the monitors; only a move from here on ends the run.
    GetCursorPos(&FCursorPos);
}

void TForm1::CoverChangedMonitors()
{
    if (!FMonitorsChanged)
        return;
    FMonitorsChanged = false;
    CoverEveryMonitor();
    if (HandleAllocated() && WindowState() == wsMaximized)
        ShowWindow(Handle(), SW_SHOWMAXIMIZED);
    // The old frame goes first: at no time more than two frames of memory.
    Image1->Picture()->Link(nullptr);
    FBuffer.reset();
    StartFrame();
    Invalidate();
}

void TForm1::DisplayStateChanged(TDisplayState state)
{
    const bool on = state != TDisplayState::Off;
    if (on == Timer1->Enabled())
        return;
    Timer1->SetEnabled(on);
    // The frame as it was left, at once; the ticks go on from it. Painted
    // once, the window shows that very frame until the next tick, however
    // many changes come.
    if (!on || FPaintedSinceTick)
        return;
    FPaintedSinceTick = true;
    Invalidate();
    Update();
}

void TForm1::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_DISPLAYCHANGE && SaverMode == smSaver)
        DisplayChanged();
    // A paint comes only once no message waits, so all the changes before it are in.
    if (Message.Msg == WM_PAINT)
        CoverChangedMonitors();
    TDisplayState state;
    if (Message.Msg == WM_POWERBROADCAST && SaverMode == smSaver &&
        ReadDisplayState(Message.WParam, Message.LParam, state))
        DisplayStateChanged(state);
    TForm::WndProc(Message);
}

void TForm1::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    if (SaverMode == smPreview) {
        Params.WndParent = HostWindow;
        Params.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    }
    Application->OnMessage = [this](MSG& Msg, bool& Handled) { AppMessage(Msg, Handled); };
}

// The system posts these to start a saver or close a window; while the saver
// runs they would only start another one or end this one behind its back.
void TForm1::AppMessage(MSG& Msg, bool& Handled)
{
    if (Msg.message == WM_SYSCOMMAND && (Msg.wParam == SC_CLOSE || Msg.wParam == SC_SCREENSAVE))
        Handled = true;
}

// One frame: the cells of the last frame restored, each active drop drawn
// and moved on, and only what changed shown at once.
void TForm1::Timer1Timer(TObject*)
{
    CoverChangedMonitors(); // where no paint came first
    FPaintedSinceTick = false;
    Image1->RepaintParts(FScene->Tick(FBuffer->MutableView()));
    Update();
}

void TForm1::FormKeyDown(TObject*, WORD&, TShiftState)
{
    if (SaverMode == smSaver)
        Close();
}

void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    if (SaverMode == smSaver)
        Close();
}

void TForm1::Image1MouseMove(TObject*, TShiftState, int X, int Y)
{
    if (SaverMode != smSaver)
        return;
    // The window may begin left of or above the primary monitor: compare in screen pixels.
    POINT at{X + Image1->Left(), Y + Image1->Top()};
    ClientToScreen(Handle(), &at);
    if (at.x != FCursorPos.x || at.y != FCursorPos.y)
        Close();
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose)
{
    if (SaverMode != smSaver)
        return;
    if (!PasswordVerifiesClose())
        CanClose = false;
}

// True unless the system asks for the password and its verifier refuses.
bool TForm1::PasswordVerifiesClose()
{
    if (!TSaverPassword::Asked())
        return true;
    const TSaverPasswordVerifier verifier;
    if (!verifier.Available())
        return true;
    FHiddenCursor.reset();
    if (verifier.Verify(Handle()))
        return true; // the cursor stays shown as the run ends
    GetCursorPos(&FCursorPos);
    FHiddenCursor.emplace();
    return false;
}

void TForm1::FormShow(TObject*)
{
    ShowWindow(Application->Handle(), SW_HIDE);
}

void TForm1::FormDestroy(TObject*)
{
    FDisplayNotification.Reset();
    FHiddenCursor.reset();
    Image1->Picture()->Link(nullptr);
    FScene.reset();
    for (TSpriteKind& kind : FKinds)
        kind.Strip.reset();
    FPicture.reset();
    FBuffer.reset();
}
