// Every door through which the library fires an event keeps an exception
// inside: the standard error box shows it once, and the message loop goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ApplicationFixture.h"
// after windows.h, which it needs
#include <commctrl.h>
#include "MessageBoxCapture.h"
#include "classlib/portable/Exception.h"
#include "classlib/win32/Button.h"
#include "classlib/win32/Form.h"
#include "classlib/win32/Timer.h"
#include "classlib/win32/Wide.h"

namespace {

class TGuardForm : public TForm {
public:
    explicit TGuardForm(TComponent* Owner)
        : TForm(Owner, "TGUARDFORM",
                TPublishedMethods()
                    .Add("FormKeyDown", this, &TGuardForm::FormKeyDown)
                    .Add("FormCloseQuery", this, &TGuardForm::FormCloseQuery)
                    .Add("Button1Click", this, &TGuardForm::Button1Click)),
          Button1(Child<TButton>("Button1"))
    {
    }
    TButton* Button1;
    std::string Raise; // the event that raises, once
    std::vector<std::string> Events;

    // Records the event; the one named by Raise throws the first time.
    void Fire(const std::string& event)
    {
        Events.push_back(event);
        if (event == Raise) {
            Raise.clear();
            throw Exception(event + " failed");
        }
    }
    void FormKeyDown(TObject*, WORD& Key, TShiftState) { Fire("key " + std::to_string(Key)); }
    void FormCloseQuery(TObject*, bool&) { Fire("close query"); }
    void Button1Click(TObject*) { Fire("click"); }
};
TGuardForm* GuardForm = nullptr;

struct TDoorCase {
    const char* Door;
    const char* Raises;
    // Sets the door up and posts what opens it; the run then ends with a
    // granted close, which the door's own case posts after the failure.
    std::function<void(TGuardForm&)> Open;
};

void PrintTo(const TDoorCase& c, std::ostream* os)
{
    *os << c.Door;
}

void PostClose(TGuardForm& form)
{
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
}

class EventGuard : public ApplicationTest, public testing::WithParamInterface<TDoorCase> {};

TEST_P(EventGuard, ShowsTheErrorOnceAndTheLoopGoesOn)
{
    const TDoorCase& c = GetParam();
    Application->CreateForm(GuardForm);
    GuardForm->Raise = c.Raises;
    GuardForm->Show();
    GuardForm->Button1->SetFocus();
    c.Open(*GuardForm);
    TMessageBoxCapture boxes;
    {
        const TGiveUpTimer giveUp;
        EXPECT_NO_THROW(Application->Run()) << c.Door;
        EXPECT_FALSE(giveUp.Fired()) << c.Door << ": the loop had not reached the close " << AfterGiveUp();
    }

    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.Door;
    EXPECT_EQ(boxes.Boxes()[0].Text, Wide(std::string(c.Raises) + " failed.")) << c.Door;
    EXPECT_EQ(boxes.Boxes()[0].Caption, L"windows_tests") << c.Door;
    // The loop went on to the close that came after the failure, and granted it.
    ASSERT_FALSE(GuardForm->Events.empty());
    EXPECT_EQ(GuardForm->Events.back(), "close query") << c.Door;
    EXPECT_TRUE(GuardForm->Raise.empty()) << c.Door << ": the failing event never ran";
    GuardForm = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Doors, EventGuard,
    testing::Values(TDoorCase{"a timer made in code", "tick",
                              [](TGuardForm& form) {
                                  auto* timer = new TTimer(&form); // never loaded from a layout: it starts at once
                                  timer->SetInterval(10);
                                  timer->OnTimer = [&form](TObject*) {
                                      form.Fire("tick");
                                      PostClose(form); // the second tick
                                  };
                              }},
                    TDoorCase{"KeyPreview's OnKeyDown", "key 75",
                              [](TGuardForm& form) {
                                  PostMessageW(form.Button1->Handle(), WM_KEYDOWN, 'K', 0);
                                  PostClose(form);
                              }},
                    TDoorCase{"Enter on the focused button", "click",
                              [](TGuardForm& form) {
                                  form.SetKeyPreview(false);
                                  PostMessageW(form.Button1->Handle(), WM_KEYDOWN, VK_RETURN, 0);
                                  PostClose(form);
                              }},
                    TDoorCase{"the message filter", "filter",
                              [](TGuardForm& form) {
                                  Application->OnMessage = [&form](MSG& Msg, bool&) {
                                      if (Msg.message == WM_APP)
                                          form.Fire("filter");
                                  };
                                  PostMessageW(form.Handle(), WM_APP, 0, 0);
                                  PostClose(form);
                              }},
                    TDoorCase{"the close query", "close query",
                              [](TGuardForm& form) {
                                  PostClose(form); // refused by its failure
                                  PostClose(form);
                              }},
                    TDoorCase{"a click on the button", "click",
                              [](TGuardForm& form) {
                                  PostMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                                               reinterpret_cast<LPARAM>(form.Button1->Handle()));
                                  PostClose(form);
                              }}),
    [](const testing::TestParamInfo<TDoorCase>& info) { return "case" + std::to_string(info.index); });

// Someone else's subclass of one of our controls sees its messages beside
// ours, up to the window's destruction by our object.
struct TForeignSubclassLog {
    int Texts = 0;
    int Destroys = 0;
};

LRESULT CALLBACK ForeignSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR log)
{
    auto* seen = reinterpret_cast<TForeignSubclassLog*>(log);
    if (message == WM_SETTEXT)
        ++seen->Texts;
    if (message == WM_DESTROY)
        ++seen->Destroys;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, ForeignSubclass, 7);
    return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(ApplicationTest, AnotherSubclassOfAControlChainsWithOurs)
{
    Application->CreateForm(GuardForm);
    HWND button = GuardForm->Button1->Handle();
    TForeignSubclassLog seen;
    ASSERT_TRUE(SetWindowSubclass(button, ForeignSubclass, 7, reinterpret_cast<DWORD_PTR>(&seen)));
    GuardForm->Button1->SetCaption("はい");
    EXPECT_EQ(seen.Texts, 1);
    EXPECT_EQ(TWinControl::FromHandle(button), GuardForm->Button1);
    SendMessageW(GuardForm->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(GuardForm->Events, std::vector<std::string>{"click"});
    TComponent::Free(GuardForm->Button1);
    EXPECT_FALSE(IsWindow(button));
    EXPECT_EQ(seen.Destroys, 1);
    GuardForm = nullptr;
}

} // namespace
