#pragma once
// TForm1: the saver window, full-screen or as the live preview inside the host's window.
#include <windows.h>

#include <memory>

#include "classlib/win32/Bitmap.h"
#include "classlib/win32/Form.h"
#include "classlib/win32/Image.h"
#include "classlib/win32/Timer.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    TTimer* Timer1;
    TImage* Image1;

    void AppMessage(MSG& Msg, bool& Handled);

    // Published event handlers, named by the layout.
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormDestroy(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void FormShow(TObject* Sender);

    // The frame as last composed, for those who look at what the window shows.
    const TBitmap* Buffer() const { return FBuffer.get(); }
    const TBitmap* Background() const { return FBackground.get(); }

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TPublishedMethods PublishedMethods();
    void ScaleBackgroundToWindow();

    POINT FCursorPos{};
    std::unique_ptr<TBitmap> FBackground; // the picture scaled to the window, once
    std::unique_ptr<TBitmap> FBuffer;     // the frame being composed
};

extern TForm1* Form1;
