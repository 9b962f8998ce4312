#pragma once
// TForm1: the saver window, full-screen or as the live preview inside the host's window.
#include <windows.h>

#include "classlib/win32/Form.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    void AppMessage(MSG& Msg, bool& Handled);

    // Published event handlers, named by the layout.
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TPublishedMethods PublishedMethods();

    POINT FCursorPos{};
};

extern TForm1* Form1;
