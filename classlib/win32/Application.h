#pragma once
// The application object: its hidden window that owns every form, the main
// form, the message loop and the standard error box.
#include <windows.h>

#include <exception>
#include <new>
#include <string>

#include "Component.h"
#include "Events.h"
#include "Resources.h"
#include "WindowObject.h"

// Our MessageBox is a member of TApplication; the macro of windows.h would rename it.
#undef MessageBox

class TCustomForm;

class TApplication : public TComponent, public TWindowObject {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title);

    // The hidden window that owns every form, made on first use.
    HWND Handle();
    HICON Icon() const { return ProgramIcon(); }

    TCustomForm* MainForm() const { return FMainForm; }

    // Creates a form owned by the application. The reference designates the
    // new form before its constructor runs (the constructor may read it) and
    // is null again if the constructor fails. The first form created becomes
    // the main form and gets its window at once.
    template <class T> void CreateForm(T*& Reference);

    // Shows the main form and runs the message loop until the application
    // terminates; returns at once without a main form.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the messages waiting in the queue, then returns.
    void ProcessMessages();

    TMessageEvent OnMessage;

    // The standard error box: the message with its full stop, the title as
    // caption, the error icon and one OK button.
    void ShowException(const std::exception& E);
    // Shows the exception being handled; called inside a catch block.
    void HandleException(TObject* Sender);

    // A message box owned by the application's window, with the program's
    // other windows disabled while it is up. Texts are UTF-8.
    int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags);

protected:
    void WndProc(TMessage& Message) override;
    TObject* EventSender() override { return this; }

private:
    friend class TCustomForm;
    void FormCreated(TCustomForm* form);
    void FormFreed(TCustomForm* form);
    // One message of the loop: the message filter, the keys that the form
    // handles before dispatch, then the window's own procedure.
    void ProcessMessage(MSG& message);

    std::string FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
};

// The program's application object; it exists before WinMain runs and is
// freed, with the forms it owns, after WinMain returns.
extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& Reference)
{
    void* storage = ::operator new(sizeof(T));
    Reference = static_cast<T*>(storage);
    T* form;
    try {
        form = ::new (storage) T(this);
    } catch (...) {
        Reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    FormCreated(form);
}
