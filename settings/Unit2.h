#pragma once
// TForm2: the settings dialog.
#include "classlib/win32/Form.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* Owner);

    // Published event handlers, named by the layout.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);

private:
    TPublishedMethods PublishedMethods();
};

extern TForm2* Form2;
