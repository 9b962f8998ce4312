#pragma once
// TForm2: the settings dialog. The drop count lives in the slider until OK
// stores it; a double click on the maker's notice removes the program's keys.
#include "classlib/win32/Button.h"
#include "classlib/win32/Form.h"
#include "classlib/win32/Label.h"
#include "classlib/win32/TrackBar.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* Owner);

    TButton* Button1; // OK
    TButton* Button2; // Cancel
    TButton* Button3; // the removal, never shown
    TTrackBar* TrackBar1;
    TLabel* Label1;
    TLabel* Label5; // the maker's notice
    TLabel* Label2; // the maker's web address

    // Published event handlers, named by the layout.
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Button3Click(TObject* Sender);
    void FormShow(TObject* Sender);

private:
    TPublishedMethods PublishedMethods();
};

extern TForm2* Form2;
