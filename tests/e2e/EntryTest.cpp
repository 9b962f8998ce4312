// The entry and its run modes, seen from outside: raw command lines, exit
// codes, the single preview, the password change, errors during start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Harness.h"
#include "TestHandles.h"
#include "program/Product.h"

namespace {

// An exit code is unsigned, so a program that ends with -1 is seen to end with this value.
const DWORD RejectedExitCode = 0xFFFFFFFF; // -1

// Closes a saver window the way the system would and expects a clean exit.
void CloseAndExpectZero(TSaverProcess& saver, HWND window)
{
    // Posted, not sent: the call returns at once and the wait below measures the exit.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

enum class TOutcome { Rejected, Settings, FullScreen, Preview, Password };

// Arguments follows the closing quote directly, so a case brings its own leading blank. That is
// what lets one case put "/c" right against the program name.
struct TCommandLineCase {
    const char* Name;
    const char* Arguments; // after the quoted program name; "{host}" is the host's number
    TOutcome Expected;
};

// Replaces the first placeholder only; 6 is the length of "{host}". With host 1234, " /p {host} 1"
// becomes " /p 1234 1", and a line without the placeholder comes back unchanged.
std::string Expand(std::string arguments, const std::string& host)
{
    if (const auto at = arguments.find("{host}"); at != std::string::npos)
        arguments.replace(at, 6, host);
    return arguments;
}

class CommandLine : public testing::TestWithParam<TCommandLineCase> {};

// Every case gets a preview host, even those that don't name it, so a rejected line can be checked
// for leaving no window there.
TEST_P(CommandLine, StartsTheModeItNames)
{
    const TCommandLineCase& c = GetParam();
    TPreviewHost host(152, 112);
    TSaverProcess saver(Saver(), Quoted(Saver()) + Expand(c.Arguments, host.Number()));
    switch (c.Expected) {
    case TOutcome::Rejected:
        EXPECT_EQ(saver.WaitForExit(), RejectedExitCode);
        EXPECT_TRUE(host.Children().empty());
        break;
    case TOutcome::Password:
        EXPECT_EQ(saver.WaitForExit(), 0u);
        break;
    // The dialog stays up until it is closed, so the test has to find it and close it before it
    // can expect an exit code.
    case TOutcome::Settings: {
        const auto dialog = saver.WaitForWindow(L"TForm2");
        ASSERT_TRUE(dialog) << "no settings dialog " << AfterGiveUp();
        EXPECT_EQ(dialog->Caption, L"ポルテナV1.1");
        CloseAndExpectZero(saver, dialog->Handle);
        break;
    }
    case TOutcome::FullScreen: {
        const auto window = saver.WaitForWindow(L"TForm1");
        ASSERT_TRUE(window) << "no saver window " << AfterGiveUp();
        EXPECT_EQ(window->Caption, L"ポルテナV1.0");
        CloseAndExpectZero(saver, window->Handle);
        break;
    }
    // The preview has the same window class as a full-screen run, so the parent is what tells them
    // apart. It gets no close message here: destroying the host must be enough to end it.
    case TOutcome::Preview: {
        ASSERT_TRUE(WaitUntil([&] { return !host.Children().empty(); })) << "no preview in the host " << AfterGiveUp();
        const TWindowInfo child = host.Children().front();
        EXPECT_EQ(child.ClassName, L"TForm1");
        EXPECT_EQ(child.Parent, host.Handle());
        host.Destroy();
        EXPECT_EQ(saver.WaitForExit(), 0u);
        break;
    }
    }
    if (saver.Running())
        ADD_FAILURE() << "the saver still runs after: " << c.Arguments;
}

// The first letter after the sign decides, in either case, so "/screen" runs like "/s". Lines
// without a sign open the settings, while a sign with no known letter is rejected. A colon may
// join the owner to "/c" but not the host to "/p", which also needs exactly one argument.
const TCommandLineCase commandLineCases[] = {
    {"nothing", "", TOutcome::Settings},
    {"letter_without_a_switch_sign", " s", TOutcome::Settings},
    {"number_alone", " 1234", TOutcome::Settings},
    {"empty_quoted_argument", " \"\"", TOutcome::Settings},
    {"slash_c", " /c", TOutcome::Settings},
    {"dash_capital_c", " -C", TOutcome::Settings},
    {"c_with_colon_and_owner", " /c:1234", TOutcome::Settings},
    {"c_with_owner", " /c 1234", TOutcome::Settings},
    {"c_right_after_the_program_name", "/c", TOutcome::Settings}, // no blank after the quoted name
    {"slash_s", " /s", TOutcome::FullScreen},
    {"dash_capital_s", " -S", TOutcome::FullScreen},
    {"s_as_a_longer_word", " /screen", TOutcome::FullScreen},
    {"s_with_trailing_arguments", " /s 1 2 3", TOutcome::FullScreen},
    {"p_with_host", " /p {host}", TOutcome::Preview},
    {"p_among_tabs_and_blanks_with_quoted_host", "  \t/P\t \"{host}\"  ", TOutcome::Preview},
    {"p_and_host_both_quoted", " \"/p\" \"{host}\"", TOutcome::Preview},
    {"a_without_owner", " /a", TOutcome::Password},
    {"a_with_owner_zero", " /a 0", TOutcome::Password},
    {"slash_alone", " /", TOutcome::Rejected},
    {"dash_alone", " -", TOutcome::Rejected},
    {"unknown_switch", " /x", TOutcome::Rejected},
    {"question_mark", " /?", TOutcome::Rejected},
    {"digit_as_switch", " /1", TOutcome::Rejected},
    {"p_without_host", " /p", TOutcome::Rejected},
    {"p_with_an_extra_argument", " /p {host} 1", TOutcome::Rejected},
    {"p_with_colon_host", " /p:{host}", TOutcome::Rejected},
};

// The names go into the test names as they are, so a new case may use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(RawLines, CommandLine, testing::ValuesIn(commandLineCases),
                         [](const testing::TestParamInfo<TCommandLineCase>& info) {
                             return std::string(info.param.Name);
                         });

// Follows the one-preview rule through a whole life: a second preview is turned away, other modes
// run beside the first, and a new preview starts once the first has gone.
TEST(Preview, SecondOneEndsWithMinusOneAndLeavesTheFirstRunning)
{
    TPreviewHost host(152, 112);
    TSaverProcess first(Saver(), Quoted(Saver()) + " /p " + host.Number());
    ASSERT_TRUE(WaitUntil([&] { return !host.Children().empty(); })) << "no preview in the host " << AfterGiveUp();

    TSaverProcess second(Saver(), Quoted(Saver()) + " /p " + host.Number());
    EXPECT_EQ(second.WaitForExit(), RejectedExitCode);
    // Looked at once the first has run on since the second ended.
    const std::vector<TWindowInfo> children = host.Children();
    // Fatal, because front() below needs a child to exist.
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(host.CaughtUp(children.front().Handle)) << "the first preview went with the second";
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(host.Children().size(), 1u);

    // Full-screen and settings runs neither look for nor make the mutex.
    TSaverProcess settings(Saver(), Quoted(Saver()) + " /c");
    const auto dialog = settings.WaitForWindow(L"TForm2");
    ASSERT_TRUE(dialog) << "no settings dialog " << AfterGiveUp();
    TSaverProcess fullScreen(Saver(), Quoted(Saver()) + " /s");
    const auto window = fullScreen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window) << "no saver window " << AfterGiveUp();
    CloseAndExpectZero(fullScreen, window->Handle);
    CloseAndExpectZero(settings, dialog->Handle);

    // Once the first preview has ended, the next one runs.
    host.Destroy();
    // The exit has to be seen before the next start; a first preview still closing down could have
    // the next one rejected.
    EXPECT_EQ(first.WaitForExit(), 0u);
    TPreviewHost nextHost(152, 112);
    TSaverProcess next(Saver(), Quoted(Saver()) + " /p " + nextHost.Number());
    ASSERT_TRUE(WaitUntil([&] { return !nextHost.Children().empty(); }))
        << "no next preview in its host " << AfterGiveUp();
    EXPECT_TRUE(next.Running());
}

// Starts the previews without waiting in between, so they compete for the single place. All are
// given the same host, whose child count then shows how many got through.
TEST(Preview, OfTwentyStartedAtOnceExactlyOneRuns)
{
    TPreviewHost host(152, 112);
    std::vector<std::unique_ptr<TSaverProcess>> previews;
    for (int i = 0; i < 20; ++i)
        previews.push_back(std::make_unique<TSaverProcess>(Saver(), Quoted(Saver()) + " /p " + host.Number()));
    // Twenty Wine processes starting at once take their time on a busy machine.
    const auto exited = [&] {
        return std::count_if(previews.begin(), previews.end(), [](const auto& p) { return !p->Running(); });
    };
    // Nineteen exits alone are not enough, since the winner may not have made its window yet. The
    // lambda counts afresh on each poll and again for the failure message.
    EXPECT_TRUE(WaitUntil([&] { return exited() >= 19 && host.Children().size() == 1; }))
        << exited() << " of the 20 ended and " << host.Children().size() << " previews are in the host "
        << AfterGiveUp();
    int rejected = 0;
    TSaverProcess* running = nullptr;
    for (auto& preview : previews) {
        if (preview->Running()) {
            EXPECT_EQ(running, nullptr) << "two previews run";
            running = preview.get();
        } else {
            // This one has already ended, so a wait of zero is enough to fetch its code.
            const auto code = preview->WaitForExit(0ms);
            EXPECT_EQ(code, RejectedExitCode);
            rejected += code == RejectedExitCode;
        }
    }
    EXPECT_EQ(rejected, 19);
    // Fatal, because the pointer is used below. Had every process ended, it would still be null.
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(host.Children().size(), 1u);

    host.Destroy();
    EXPECT_EQ(running->WaitForExit(), 0u);
    TPreviewHost next(152, 112);
    TSaverProcess preview(Saver(), Quoted(Saver()) + " /p " + next.Number());
    EXPECT_TRUE(WaitUntil([&] { return !next.Children().empty(); })) << "no next preview in its host " << AfterGiveUp();
}

// The reverse order of the test above: here the preview comes last and must not be held back by
// the two other modes.
TEST(Preview, StartsBesideRunningFullScreenAndSettingsRuns)
{
    TSaverProcess fullScreen(Saver(), Quoted(Saver()) + " /s");
    ASSERT_TRUE(fullScreen.WaitForWindow(L"TForm1")) << "no saver window " << AfterGiveUp();
    TSaverProcess settings(Saver(), Quoted(Saver()) + " /c");
    ASSERT_TRUE(settings.WaitForWindow(L"TForm2")) << "no settings dialog " << AfterGiveUp();
    TPreviewHost host(152, 112);
    TSaverProcess preview(Saver(), Quoted(Saver()) + " /p " + host.Number());
    EXPECT_TRUE(WaitUntil([&] { return !host.Children().empty(); })) << "no preview in the host " << AfterGiveUp();
}

// The host's process ends without destroying its window first: it crashed
// (ExitProcess, destroying nothing) or was killed; or it was killed and a
// window of another process took the number that the preview was given
// (its low 16 bits, which name any window in that slot).
struct THostEndCase {
    // Mode is passed to the host program and also picks how the test ends it: "exit" by a posted
    // message, the others by a kill.
    const char* Name;
    const char* Mode; // for preview_host
    bool NumberTaken;
};

// Found by the test framework through its name and signature; it prints the case's name in place
// of the struct's raw bytes.
void PrintTo(const THostEndCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PreviewOfAHostThatEnds : public testing::TestWithParam<THostEndCase> {};

// The host process starts the preview itself, so the test reaches the preview through its window:
// window, process number, then a handle. It ends the host, may occupy the freed window number, and
// expects the preview to notice, exit with 0 and make room for another.
TEST_P(PreviewOfAHostThatEnds, EndsAfterItAndTheNextPreviewStarts)
{
    const std::wstring hostProgram = ArtifactPath(L"PORTENA_PREVIEW_HOST");
    TSaverProcess host(hostProgram, Quoted(hostProgram) + " " + GetParam().Mode + " " + Quoted(Saver()));
    const auto hostWindow = host.WaitForWindow(L"PortenaTestHostProcess");
    ASSERT_TRUE(hostWindow) << "no window of the host's process " << AfterGiveUp();
    HWND preview = nullptr;
    // The assignment inside the condition is intended: the poll stops at the first handle that
    // isn't null, and preview keeps it.
    ASSERT_TRUE(WaitUntil([&] { return (preview = FindWindowExW(hostWindow->Handle, nullptr, L"TForm1", nullptr)); }))
        << "no preview in the host's window " << AfterGiveUp();
    DWORD previewId = 0;
    GetWindowThreadProcessId(preview, &previewId);
    // Opened while the preview runs, so that its end and exit code stay readable after it has
    // gone. The three rights serve the waits, the exit code and the clean-up below.
    const TKernelHandle previewProcess(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, previewId));
    ASSERT_TRUE(previewProcess);
    // A preview left over by a failure would hold the one-preview mutex (and
    // the test run's output) for good.
    struct TEndAtScopeExit {
        // Declared after previewProcess and so destroyed before it, while the handle is still
        // open. A preview that has already ended is left alone.
        HANDLE Process;
        ~TEndAtScopeExit()
        {
            if (WaitForSingleObject(Process, 0) == WAIT_TIMEOUT)
                TerminateProcess(Process, 1);
        }
    } endAtScopeExit{previewProcess.Get()};
    ASSERT_EQ(WaitForSingleObject(previewProcess.Get(), 0), WAIT_TIMEOUT) << "the preview ended before its host";

    if (std::string(GetParam().Mode) != "exit") {
        const TKernelHandle hostProcess(OpenProcess(PROCESS_TERMINATE, FALSE, host.Id()));
        ASSERT_TRUE(hostProcess && TerminateProcess(hostProcess.Get(), 9));
    } else {
        PostMessageW(hostWindow->Handle, WM_APP, 0, 0); // it ends now
    }
    // The host must be gone before the search below, since its window number can't be given out
    // again while the window exists.
    ASSERT_TRUE(host.WaitForExit()) << "the host's process had not ended " << AfterGiveUp();
    std::vector<TWindowHandle> taken; // windows of this process, made until one has the host's number
    if (GetParam().NumberTaken) {
        // The upper bits differ from one use of a slot to the next: 0x2004A and 0x5004A both give
        // 0x004A, so the two count as the same number here.
        const auto number = reinterpret_cast<UINT_PTR>(hostWindow->Handle) & 0xFFFF;
        for (int i = 0; i < 20000; ++i) {
            // Every window made is kept in the vector. If it were destroyed at once, its slot
            // would be free again and the search could go round the same few numbers.
            taken.emplace_back(CreateWindowExW(0, L"STATIC", L"a stranger", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                               GetModuleHandleW(nullptr), nullptr));
            if ((reinterpret_cast<UINT_PTR>(taken.back().Get()) & 0xFFFF) == number)
                break;
        }
        ASSERT_EQ(reinterpret_cast<UINT_PTR>(taken.back().Get()) & 0xFFFF, number)
            << "no window took the host's number";
    }
    ASSERT_EQ(WaitForSingleObject(previewProcess.Get(), static_cast<DWORD>(std::chrono::milliseconds(GiveUp).count())),
              WAIT_OBJECT_0)
        << "the preview still ran " << AfterGiveUp() << " of its host's end";
    // Starts at 1 so that a failed query can't pass for a clean exit.
    DWORD code = 1;
    GetExitCodeProcess(previewProcess.Get(), &code);
    EXPECT_EQ(code, 0u);

    // A new preview can run only if the old one has given up the mutex, so this checks more than
    // the exit code does.
    TPreviewHost next(152, 112);
    TSaverProcess nextPreview(Saver(), Quoted(Saver()) + " /p " + next.Number());
    EXPECT_TRUE(WaitUntil([&] { return !next.Children().empty(); }))
        << "the next preview did not start " << AfterGiveUp();
    EXPECT_TRUE(nextPreview.Running());
}

INSTANTIATE_TEST_SUITE_P(Ends, PreviewOfAHostThatEnds,
                         testing::Values(THostEndCase{"ExitProcess", "exit", false},
                                         THostEndCase{"Killed", "wait", false},
                                         THostEndCase{"KilledAndItsNumberTaken", "wait16", true}),
                         [](const testing::TestParamInfo<THostEndCase>& info) { return info.param.Name; });

// A window that stands in for the foreground window the system would hand
// the password dialog to.
TWindowHandle MakeForegroundWindow()
{
    // The caller must keep the returned owner for as long as the window should stay in front, as
    // its destruction closes the window. The wait's result isn't passed on, so the caller checks
    // the foreground itself.
    TWindowHandle window(CreateWindowExW(0, L"STATIC", L"foreground", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                         nullptr, GetModuleHandleW(nullptr), nullptr));
    SetForegroundWindow(window.Get());
    WaitUntil([&] { return GetForegroundWindow() == window.Get(); });
    return window;
}

std::string Decimal(HWND window)
{
    return std::to_string(reinterpret_cast<uintptr_t>(window));
}

TEST(PasswordMode, CallsTheSystemsPasswordChangeWithTheOwnerWindow)
{
    TSystemFileSwap mpr(ArtifactPath(L"PORTENA_TEST_MPR"), L"mpr.dll");
    const TWindowHandle foreground = MakeForegroundWindow();
    ASSERT_EQ(GetForegroundWindow(), foreground.Get()) << "the stand-in was not in front " << AfterGiveUp();
    struct TCase {
        std::string Arguments;
        std::string Owner;
    } cases[] = {
        {" /a", Decimal(foreground.Get())},
        {" -A 5678", "5678"},
        {" /a 4294967295", Decimal(reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))},
        {" /a 1 2", Decimal(foreground.Get())},
    };
    for (const TCase& c : cases) {
        // A fresh marker for each case, made before the saver starts, so the line count below
        // belongs to one run.
        TMarkerFile marker;
        TSaverProcess saver(Saver(), Quoted(Saver()) + c.Arguments);
        EXPECT_EQ(saver.WaitForExit(), 0u) << c.Arguments;
        const auto lines = marker.Lines();
        ASSERT_EQ(lines.size(), 2u) << c.Arguments;
        EXPECT_EQ(lines[1], "PwdChangePasswordA SCRSAVE " + c.Owner + " 0 0") << c.Arguments;
        EXPECT_TRUE(saver.TopLevelWindows().empty());
    }
}

TEST(PasswordMode, NeverLoadsAnMprDllBesideTheProgramOrInTheCurrentFolder)
{
    TScratchFolder programFolder, currentFolder;
    const std::wstring saver = programFolder.Copy(Saver(), L"" PORTENA_MODULE_FILE);
    programFolder.Copy(ArtifactPath(L"PORTENA_TEST_MPR"), L"MPR.DLL");
    currentFolder.Copy(ArtifactPath(L"PORTENA_TEST_MPR"), L"MPR.DLL");
    TMarkerFile marker;
    TSaverProcess process(saver, Quoted(saver) + " /a", currentFolder.Path());
    EXPECT_EQ(process.WaitForExit(), 0u);
    // The message is built only when the check fails, so front() isn't called on an empty list.
    EXPECT_TRUE(marker.Lines().empty()) << marker.Lines().front();
}

TEST(PasswordMode, EndsQuietlyWithoutThePasswordLibrary)
{
    // The system folder's mpr.dll here is Wine's own; remove the function by
    // standing in a library that has no PwdChangePasswordA: the saver itself.
    TSystemFileSwap mpr(Saver(), L"mpr.dll");
    // The library loads but the function isn't found in it, and the run must still end with 0.
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /a");
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

// The caption differs by mode although the error text is the same, so it belongs to the case.
struct TStartFailureCase {
    const char* Arguments;
    const wchar_t* Caption;
};

class StartFailure : public testing::TestWithParam<TStartFailureCase> {};

// A module without the saver window's layout cannot build the window: the
// standard error box tells, and the program ends with 0.
TEST_P(StartFailure, ShowsTheErrorBoxAndEndsWithZero)
{
    const std::wstring program = ArtifactPath(L"PORTENA_SAVER_WITHOUT_TFORM1");
    TPreviewHost host(152, 112);
    TSaverProcess saver(program, Quoted(program) + Expand(GetParam().Arguments, host.Number()));
    // The box holds the process open, so it has to be answered before an exit can be expected.
    const auto box = WaitForMessageBox(saver.Id());
    ASSERT_TRUE(box) << "no error box " << AfterGiveUp();
    EXPECT_EQ(box->Caption, GetParam().Caption);
    EXPECT_EQ(box->Text, L"TFORM1 リソースが見つかりません.");
    EXPECT_EQ(box->ButtonIds, std::vector<int>{IDOK});
    PressButton(*box, IDOK);
    EXPECT_EQ(saver.WaitForExit(), 0u);
    EXPECT_TRUE(host.Children().empty());
}

INSTANTIATE_TEST_SUITE_P(WithoutLayout, StartFailure,
                         testing::Values(TStartFailureCase{" /s", L"ポルテナセーバV1.1"},
                                         TStartFailureCase{" /p {host}", L"" PORTENA_PRODUCT_NAME}));

} // namespace
