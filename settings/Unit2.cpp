#include "settings/Unit2.h"

#include "classlib/win32/Application.h"

TForm2* Form2 = nullptr;

TPublishedMethods TForm2::PublishedMethods()
{
    return TPublishedMethods().Add("FormCreate", this, &TForm2::FormCreate).Add("FormShow", this, &TForm2::FormShow);
}

TForm2::TForm2(TComponent* Owner) : TForm(Owner, "TFORM2", PublishedMethods())
{
    // Asking for the handle creates the window, still hidden.
    SetForegroundWindow(Form2->Handle());
}

void TForm2::FormCreate(TObject*) {}

void TForm2::FormShow(TObject*)
{
    ShowWindow(Application->Handle(), SW_HIDE);
}
