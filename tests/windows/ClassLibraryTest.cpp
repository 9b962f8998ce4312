// The class library's core under Wine: form creation, events bound by name,
// the exception boundary and the standard error box, closing, shutdown.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ApplicationFixture.h"
#include "MessageBoxCapture.h"
#include "classlib/portable/Exception.h"
#include "classlib/win32/Form.h"

namespace {

struct TEventLog {
    std::vector<std::string> Events;
    bool ThrowInCreate = false;
    bool ThrowInKeyDown = false;
    bool RefuseClose = false;
};
TEventLog* eventLog = nullptr;

class TTestForm : public TForm {
public:
    TTestForm(TComponent* Owner, const char* layout = "TTESTFORM") : TForm(Owner, layout, Methods())
    {
        eventLog->Events.push_back(Self == this ? "constructed, reference set" : "constructed, no reference");
    }

    static TTestForm* Self;

    void FormCreate(TObject*)
    {
        eventLog->Events.push_back("OnCreate");
        if (eventLog->ThrowInCreate)
            throw Exception("作成に失敗しました");
    }
    void FormShow(TObject*) { eventLog->Events.push_back("OnShow"); }
    void FormDestroy(TObject*) { eventLog->Events.push_back("OnDestroy"); }
    void FormCloseQuery(TObject*, bool& CanClose)
    {
        eventLog->Events.push_back("OnCloseQuery");
        CanClose = !eventLog->RefuseClose;
    }
    void FormKeyDown(TObject*, WORD& Key, TShiftState)
    {
        eventLog->Events.push_back("OnKeyDown " + std::to_string(Key));
        if (eventLog->ThrowInKeyDown)
            throw std::runtime_error("key");
    }

private:
    TPublishedMethods Methods()
    {
        return TPublishedMethods()
            .Add("FormCreate", this, &TTestForm::FormCreate)
            .Add("FormShow", this, &TTestForm::FormShow)
            .Add("FormDestroy", this, &TTestForm::FormDestroy)
            .Add("FormCloseQuery", this, &TTestForm::FormCloseQuery)
            .Add("FormKeyDown", this, &TTestForm::FormKeyDown);
    }
};
TTestForm* TTestForm::Self = nullptr;

class TFailingForm : public TTestForm {
public:
    explicit TFailingForm(TComponent* Owner) : TTestForm(Owner) { throw Exception("壊れています"); }
};

class FormTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        eventLog = &FLog;
        TTestForm::Self = nullptr;
    }
    void TearDown() override
    {
        ApplicationTest::TearDown();
        eventLog = nullptr;
    }
    TEventLog FLog;
};

TEST_F(FormTest, CreateFormSetsTheReferenceFirstAndRunsOnCreateAfterTheConstructor)
{
    Application->CreateForm(TTestForm::Self);
    ASSERT_NE(TTestForm::Self, nullptr);
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"constructed, reference set", "OnCreate"}));
    EXPECT_EQ(Application->MainForm(), TTestForm::Self);
    EXPECT_TRUE(TTestForm::Self->HandleAllocated()); // the main form gets its window at once

    TTestForm* second = nullptr;
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), TTestForm::Self);
    EXPECT_FALSE(second->HandleAllocated());
}

TEST_F(FormTest, AFailingConstructorLeavesNoFormAndPassesTheExceptionOn)
{
    TFailingForm* form = nullptr;
    try {
        Application->CreateForm(form);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "壊れています");
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormTest, TheWindowTakesTheLayoutsPropertiesAndIsOwnedByTheApplicationWindow)
{
    Application->CreateForm(TTestForm::Self);
    HWND window = TTestForm::Self->Handle();
    wchar_t className[32], caption[32];
    GetClassNameW(window, className, 32);
    GetWindowTextW(window, caption, 32);
    EXPECT_STREQ(className, L"TTestForm");
    EXPECT_STREQ(caption, L"テスト");
    EXPECT_EQ(GetWindow(window, GW_OWNER), Application->Handle());
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(FormTest, ExceptionInOnCreateIsShownInTheStandardErrorBoxAndCreationGoesOn)
{
    FLog.ThrowInCreate = true;
    Application->SetTitle("テスト題");
    TMessageBoxCapture boxes;
    Application->CreateForm(TTestForm::Self);
    ASSERT_NE(TTestForm::Self, nullptr);
    EXPECT_EQ(Application->MainForm(), TTestForm::Self);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const TCapturedBox& box = boxes.Boxes()[0];
    EXPECT_EQ(box.Caption, L"テスト題");
    EXPECT_EQ(box.Text, L"作成に失敗しました.");
    EXPECT_EQ(box.ButtonIds, std::vector<int>{IDOK});
    EXPECT_EQ(box.Icon, LoadIconW(nullptr, IDI_HAND));
    EXPECT_EQ(box.Owner, Application->Handle());
}

TEST_F(FormTest, ExceptionInAnEventHandlerIsShownAndTheProgramGoesOn)
{
    FLog.ThrowInKeyDown = true;
    Application->CreateForm(TTestForm::Self);
    TMessageBoxCapture boxes;
    SendMessageW(TTestForm::Self->Handle(), WM_KEYDOWN, 'A', 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, L"key.");
    FLog.ThrowInKeyDown = false;
    SendMessageW(TTestForm::Self->Handle(), WM_KEYDOWN, 'B', 0);
    EXPECT_EQ(FLog.Events.back(), "OnKeyDown 66");
}

TEST_F(FormTest, ARefusedCloseKeepsRunningAndAGrantedOneEndsTheLoop)
{
    Application->CreateForm(TTestForm::Self);
    FLog.RefuseClose = true;
    SendMessageW(TTestForm::Self->Handle(), WM_CLOSE, 0, 0);
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(SendMessageW(TTestForm::Self->Handle(), WM_QUERYENDSESSION, 0, 0), FALSE);

    FLog.RefuseClose = false;
    PostMessageW(TTestForm::Self->Handle(), WM_CLOSE, 0, 0);
    {
        const TGiveUpTimer giveUp;
        Application->Run(); // shows the form, returns once the close is granted
        ASSERT_FALSE(giveUp.Fired()) << "the granted close had not ended the loop " << AfterGiveUp();
    }
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"constructed, reference set", "OnCreate", "OnCloseQuery",
                                                     "OnCloseQuery", "OnShow", "OnCloseQuery"}));
}

TEST_F(FormTest, ShutdownRunsOnDestroy)
{
    Application->CreateForm(TTestForm::Self);
    HWND window = TTestForm::Self->Handle();
    delete Application;
    Application = new TApplication(); // for the fixture's own teardown
    EXPECT_EQ(FLog.Events.back(), "OnDestroy");
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(FormTest, RunReturnsAtOnceWithoutAMainForm)
{
    const TGiveUpTimer giveUp;
    Application->Run();
    EXPECT_FALSE(giveUp.Fired()) << "Run() still waited for messages without a main form " << AfterGiveUp();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

struct TBadLayoutCase {
    const char* Layout;
    const char* Message;
};

class BadLayout : public ApplicationTest, public testing::WithParamInterface<TBadLayoutCase> {};

TEST_P(BadLayout, RaisesAnExceptionThatNamesTheLine)
{
    TEventLog log;
    eventLog = &log;
    try {
        TTestForm form(Application, GetParam().Layout);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), GetParam().Message);
    }
    eventLog = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BadLayout,
    testing::Values(
        TBadLayoutCase{"TBADHANDLER", "TBADHANDLER line 3: OnShow: the form publishes no method NoSuchMethod"},
        TBadLayoutCase{"TBADSIGNATURE", "TBADSIGNATURE line 3: OnShow: FormKeyDown does not fit the event OnShow"},
        TBadLayoutCase{"TBADPROPERTY", "TBADPROPERTY line 3: Colour: no such property of TTestForm"},
        TBadLayoutCase{"TBADVALUE", "TBADVALUE line 2: BorderStyle: unknown value bsRound"},
        TBadLayoutCase{"TNOSUCHLAYOUT", "TNOSUCHLAYOUT リソースが見つかりません"}));

TEST_F(ApplicationTest, TheDefaultTitleIsTheProgramNameAndTheErrorBoxUsesTheTitle)
{
    EXPECT_EQ(Application->Title(), "windows_tests"); // windows_tests.exe
    TMessageBoxCapture boxes;
    Application->ShowException(Exception("BACKGROUND リソースが見つかりません"));
    Application->ShowException(std::runtime_error("ends."));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Caption, L"windows_tests");
    EXPECT_EQ(boxes.Boxes()[0].Text, L"BACKGROUND リソースが見つかりません.");
    EXPECT_EQ(boxes.Boxes()[1].Text, L"ends.");
}

} // namespace
