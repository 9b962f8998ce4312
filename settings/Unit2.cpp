#include "settings/Unit2.h"

#include "classlib/win32/Application.h"
#include "program/Product.h"
#include "scene/Drops.h"
#include "settings/SettingsStore.h"

TForm2* Form2 = nullptr;

namespace {
// The dialog counts the drops of the one sprite kind; the kind's name is the value's.
const char* const CountName = SpriteKindNames[0];
const char RemovalCaption[] = PORTENA_INTERNAL_NAME;
} // namespace

TPublishedMethods TForm2::PublishedMethods()
{
    return TPublishedMethods()
        .Add("Button1Click", this, &TForm2::Button1Click)
        .Add("Button2Click", this, &TForm2::Button2Click)
        .Add("FormCreate", this, &TForm2::FormCreate)
        .Add("Button3Click", this, &TForm2::Button3Click)
        .Add("FormShow", this, &TForm2::FormShow);
}

TForm2::TForm2(TComponent* Owner)
    : TForm(Owner, "TFORM2", PublishedMethods()), Button1(Child<TButton>("Button1")),
      Button2(Child<TButton>("Button2")), Button3(Child<TButton>("Button3")), TrackBar1(Child<TTrackBar>("TrackBar1")),
      Label1(Child<TLabel>("Label1")), Label5(Child<TLabel>("Label5")), Label2(Child<TLabel>("Label2"))
{
    // Asking for the handle creates the window, still hidden.
    SetForegroundWindow(Form2->Handle());
}

void TForm2::FormCreate(TObject*)
{
    // The slider clamps a stored count outside 1..32; nothing is written back.
    TrackBar1->SetPosition(TSettingsStore::ReadCount(CountName));
}

void TForm2::FormShow(TObject*)
{
    ShowWindow(Application->Handle(), SW_HIDE);
}

void TForm2::Button1Click(TObject*)
{
    // A failed write raises past Close: the dialog stays open to try again.
    TSettingsStore::WriteCount(CountName, TrackBar1->Position());
    Close();
}

void TForm2::Button2Click(TObject*)
{
    Close();
}

void TForm2::Button3Click(TObject*)
{
    if (Application->MessageBox(PORTENA_REMOVAL_QUESTION, RemovalCaption, MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    TSettingsStore::RemoveKeys();
    Application->MessageBox("完了しました", RemovalCaption, MB_ICONINFORMATION);
    Close();
}
