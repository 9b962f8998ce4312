#pragma once
// TForm1: the saver window, full-screen or as the live preview inside the
// host's window, with its sweat drops and the rules that end a full-screen run.
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "classlib/win32/Bitmap.h"
#include "classlib/win32/Form.h"
#include "classlib/win32/HiddenCursor.h"
#include "classlib/win32/Image.h"
#include "classlib/win32/Timer.h"
#include "saver/DisplayState.h"
#include "scene/DropScene.h"

// One kind of sprite: its picture strip, which the scene cuts into frames,
// and how many of its drops a tick shows.
struct TSpriteKind {
    std::unique_ptr<TBitmap> Strip;
    int32_t Count = 0;
};

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    TTimer* Timer1;
    TImage* Image1;

    void AppMessage(MSG& Msg, bool& Handled);

    // Published event handlers, named by the layout.
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormShow(TObject* Sender);

    // For those who look at what the window shows and why.
    const TBitmap* Buffer() const { return FBuffer.get(); }
    const TPlacedBackground& Background() const { return FScene->Background(); }
    const TSpriteKind& Kind(int kind) const { return FKinds[kind]; }
    const TDropScene& Scene() const { return *FScene; }
    const TDrop& Drop(int kind, int slot) const { return FScene->Drop(kind, slot); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    TPublishedMethods PublishedMethods();
    void LoadSpriteStrips();
    // A full-screen run covers every monitor: the window takes the virtual
    // screen's place and size.
    void CoverEveryMonitor();
    // A frame of the window's size, shown by Image1, made the scene's first.
    void StartFrame();
    // The monitors changed during a full-screen run: they are covered anew
    // before the next paint or tick, once however many changes came.
    void DisplayChanged();
    void CoverChangedMonitors();
    // Nobody sees a display that is off: no tick runs until it is back.
    void DisplayStateChanged(TDisplayState state);
    bool PasswordVerifiesClose();

    POINT FCursorPos{};                         // screen pixels
    std::vector<TPixelRect> FMonitors;          // where the window's monitors lie, screen pixels
    std::optional<THiddenCursor> FHiddenCursor; // in a full-screen run, while no box asks for input
    std::unique_ptr<TBitmap> FPicture;          // the background picture as loaded
    std::unique_ptr<TBitmap> FBuffer;           // the frame, composed in place by the scene and shown by Image1
    TSpriteKind FKinds[SpriteKindCount];
    std::optional<TDropScene> FScene;        // the picture placed on the monitors, the drops and their tick
    TPowerNotifyHandle FDisplayNotification; // a full-screen run's, for the display's state
    bool FPaintedSinceTick = false;          // the display came back and the whole frame was painted
    bool FMonitorsChanged = false;           // since they were last covered
};

extern TForm1* Form1;
