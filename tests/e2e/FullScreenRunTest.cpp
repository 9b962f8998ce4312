// A full-screen run of the built module: the drops move on the screen, the
// stored count is used, input ends the run, and the password check decides
// where the system asks for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "Harness.h"
#include "Input.h"
#include "Screen.h"
#include "classlib/win32/Handles.h"
#include "program/Product.h"
#include "scene/Drops.h"

namespace {

const wchar_t SettingsKey[] = L"" PORTENA_SETTINGS_KEY;
constexpr UINT ScaleChangedMessage = 0x02E0; // WM_DPICHANGED
const wchar_t DesktopKey[] = L".Default\\Control Panel\\Desktop";

// The whole screen's pixels, as the X server shows them.
std::vector<TPixel> Screen()
{
    return ScreenPixels({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

size_t Differences(const std::vector<TPixel>& a, const std::vector<TPixel>& b)
{
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

// A drop's picture covers at most this many pixels.
constexpr size_t DropPixels = 1976;

// The picture stretched to the screen by the nearest pixel: what a run shows
// where no drop is.
std::vector<TPixel> StretchedPicture()
{
    const TDecodedPicture picture = SaverBackground();
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<TPixel> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(picture.Pixels[size_t(NearestSource(y, height, picture.Height)) * size_t(picture.Width) +
                                            size_t(NearestSource(x, width, picture.Width))]);
    return pixels;
}

// A full-screen run with the cursor resting at a known place, started once
// it is in front, where input reaches it, and its picture is on the screen.
class TFullScreenRun {
public:
    explicit TFullScreenRun(const std::wstring& program = Saver(), const std::wstring& currentDirectory = L"")
    {
        SetCursorPos(Rest.x, Rest.y);
        if (!WaitUntil([] {
                POINT at{};
                return GetCursorPos(&at) && at.x == Rest.x && at.y == Rest.y;
            }))
            throw std::runtime_error("the cursor was not at its place " + AfterGiveUp());
        FProcess = std::make_unique<TSaverProcess>(program, Quoted(program) + " /s", currentDirectory);
        const auto window = FProcess->WaitForWindow(L"TForm1");
        if (!window)
            throw std::runtime_error("no saver window " + AfterGiveUp());
        Window = window->Handle;
        const std::vector<TPixel> picture = StretchedPicture();
        if (!WaitUntil([&] {
                return GetForegroundWindow() == Window &&
                       Differences(Screen(), picture) <= size_t(MaxDrops) * DropPixels;
            }))
            throw std::runtime_error("the run was not in front with its picture on the screen " + AfterGiveUp());
    }
    TSaverProcess& Process() { return *FProcess; }

    // The screen once it has changed that many times from `from` on (each
    // change a tick or more); none if the run ended first, or after the give-up.
    std::optional<std::vector<TPixel>> AfterChanges(std::vector<TPixel> from, int changes)
    {
        return ScreenAfterChanges(*FProcess, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                  std::move(from), changes);
    }
    // Waits until the run has taken every message posted to it so far, and
    // what taking them posted in turn (ScreenAfterChanges); false if it ended.
    bool CaughtUp() { return AfterChanges(Screen(), 2).has_value(); }

    HWND Window = nullptr;
    static constexpr POINT Rest{300, 200};

private:
    std::unique_ptr<TSaverProcess> FProcess;
};

TEST(FullScreenRun, DropsMoveEveryTickAndOnlyTheyChange)
{
    TFullScreenRun run;
    const auto first = Screen();
    const auto second = run.AfterChanges(first, 1);
    ASSERT_TRUE(second) << "the frame did not change " << AfterGiveUp();
    // Four drops of at most 1976 pixels each, seen at two places each.
    EXPECT_LE(Differences(first, *second), 2u * 4u * DropPixels);
    Press(VK_SHIFT);
    EXPECT_EQ(run.Process().WaitForExit(), 0u);
}

TEST(FullScreenRun, ShowsTheStoredNumberOfDrops)
{
    // Drops change the screen only where they are: count the pixels that move.
    // Each change of the screen is a tick or more: after six every drop has
    // grown to its full size; then the most that two ticks or more change.
    auto changedPixels = [](DWORD count) {
        auto value = TRegistryValue::Dword(HKEY_CURRENT_USER, SettingsKey, L"SWEAT", count);
        TFullScreenRun run;
        size_t most = 0;
        if (!run.AfterChanges(Screen(), 6))
            ADD_FAILURE() << count << " drops: fewer than six changes of the screen " << AfterGiveUp();
        for (int i = 0; i < 3; ++i) {
            const auto a = Screen();
            const auto b = run.AfterChanges(a, 2);
            if (!b) {
                ADD_FAILURE() << count << " drops: fewer than two changes of the screen " << AfterGiveUp();
                break;
            }
            most = std::max(most, Differences(a, *b));
        }
        Press(VK_SPACE);
        EXPECT_EQ(run.Process().WaitForExit(), 0u);
        return most;
    };
    const size_t one = changedPixels(1);
    const size_t many = changedPixels(32);
    EXPECT_GT(one, 0u);
    EXPECT_LE(one, 2u * DropPixels);
    EXPECT_GT(many, 8u * DropPixels) << "32 drops should change far more of the screen than one";
}

TEST(FullScreenRun, CountsBeyondTheTableOrBelowOneAreSafe)
{
    for (DWORD count : {1000u, 0xFFFFFFFFu /* -1 */, 0u, 0x7FFFFFFFu}) {
        auto value = TRegistryValue::Dword(HKEY_CURRENT_USER, SettingsKey, L"SWEAT", count);
        TFullScreenRun run;
        if (int32_t(count) > 0) {
            EXPECT_TRUE(run.AfterChanges(Screen(), 3)) << count << ": the drops did not move on " << AfterGiveUp();
        } else {
            // No drop shows, so the ticks cannot be seen: a while for a few.
            // Short: a check that it keeps running, and one that crashed
            // shows in the exit code below.
            PumpMessagesFor(300ms);
        }
        EXPECT_TRUE(run.Process().Running()) << count;
        Press(VK_SPACE);
        EXPECT_EQ(run.Process().WaitForExit(), 0u) << count;
    }
}

struct TInputCase {
    const char* Name;
    std::function<void(HWND window)> Give;
};

class EndsOn : public testing::TestWithParam<TInputCase> {};

TEST_P(EndsOn, InputEndsTheRunWithZero)
{
    TFullScreenRun run;
    GetParam().Give(run.Window);
    EXPECT_EQ(run.Process().WaitForExit(), 0u) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(
    Input, EndsOn,
    testing::Values(
        TInputCase{"a letter", [](HWND) { Press('A'); }}, TInputCase{"Shift alone", [](HWND) { Press(VK_SHIFT); }},
        TInputCase{"Ctrl alone", [](HWND) { Press(VK_CONTROL); }},
        TInputCase{"Alt alone", [](HWND) { Press(VK_MENU); }},
        TInputCase{"left button", [](HWND) { PressMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }},
        TInputCase{"right button", [](HWND) { PressMouseButton(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }},
        TInputCase{"middle button", [](HWND) { PressMouseButton(MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP); }},
        TInputCase{"one pixel right", [](HWND) { SetCursorPos(TFullScreenRun::Rest.x + 1, TFullScreenRun::Rest.y); }},
        TInputCase{"one pixel down", [](HWND) { SetCursorPos(TFullScreenRun::Rest.x, TFullScreenRun::Rest.y + 1); }}),
    [](const testing::TestParamInfo<TInputCase>& info) { return "case" + std::to_string(info.index); });

// A change of scale, sent or posted by another program: the run is in the
// display's pixels whatever the scale, so it keeps covering the screen and
// ticking, and a key still ends it.
TEST(FullScreenRun, ScaleMessagesFromAnotherProgramChangeNothing)
{
    TFullScreenRun run;
    const RECT before = DescribeWindow(run.Window).WindowRect;
    RECT suggestion{100, 100, 300, 250}; // in this process's memory
    for (const WPARAM wParam : {WPARAM(MAKEWPARAM(144, 144)), WPARAM(0), WPARAM(1), WPARAM(65535), WPARAM(0xFFFF0000)})
        for (const LPARAM lParam : {LPARAM(0), reinterpret_cast<LPARAM>(&suggestion)}) {
            SendMessageW(run.Window, ScaleChangedMessage, wParam, lParam);
            PostMessageW(run.Window, ScaleChangedMessage, wParam, lParam);
        }
    // It ticks on, which it does only once it has taken them all.
    ASSERT_TRUE(run.CaughtUp()) << "the drops stopped, or the run ended " << AfterGiveUp();
    ASSERT_TRUE(run.Process().Running());
    const RECT after = DescribeWindow(run.Window).WindowRect;
    EXPECT_TRUE(EqualRect(&after, &before)) << "the run no longer covers the screen";
    Press(VK_SHIFT);
    EXPECT_EQ(run.Process().WaitForExit(), 0u);
}

// A flood of display changes posted by another program, then a key: the
// run covers the monitors once for all of them, so the key behind them ends
// it at once. (How long it took is printed; the test fails only past the
// give-up.)
TEST(FullScreenRun, AKeyBehindAThousandDisplayChangesEndsTheRun)
{
    constexpr int Changes = 1000;
    TFullScreenRun run;
    const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (int i = 0; i < Changes; ++i)
        ASSERT_TRUE(PostMessageW(run.Window, WM_DISPLAYCHANGE, 32, size));
    Press('A');
    const auto key = std::chrono::steady_clock::now();
    const auto code = run.Process().WaitForExit();
    ASSERT_TRUE(code) << "the run did not end " << AfterGiveUp() << " of the key";
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - key;
    std::printf("%d display changes, then a key: the run ended %.3f s after the key\n", Changes, took.count());
    EXPECT_EQ(code, 0u);
}

TEST(FullScreenRun, AMouseEventAtTheRecordedPositionDoesNotEndIt)
{
    TFullScreenRun run;
    PostMessageW(run.Window, WM_MOUSEMOVE, 0, MAKELPARAM(TFullScreenRun::Rest.x, TFullScreenRun::Rest.y));
    EXPECT_TRUE(run.CaughtUp()) << "the drops stopped, or the run ended " << AfterGiveUp();
    EXPECT_TRUE(run.Process().Running());
    PostMessageW(run.Window, WM_MOUSEMOVE, 0, MAKELPARAM(TFullScreenRun::Rest.x + 1, TFullScreenRun::Rest.y));
    EXPECT_EQ(run.Process().WaitForExit(), 0u);
}

// The flag of the system's desktop settings that asks for the password.
std::optional<TRegistryValue> PasswordFlag(const char* kind)
{
    const std::string k = kind;
    if (k == "absent")
        return std::nullopt;
    if (k == "string")
        return TRegistryValue::String(HKEY_USERS, DesktopKey, L"ScreenSaveUsePassword", L"1");
    return TRegistryValue::Dword(HKEY_USERS, DesktopKey, L"ScreenSaveUsePassword", std::stoul(k));
}

int Verifications(const TMarkerFile& marker)
{
    int count = 0;
    for (const std::string& line : marker.Lines())
        count += line.rfind("VerifyScreenSavePwd", 0) == 0;
    return count;
}

TEST(Password, ARefusalKeepsTheRunAndTheNextMovementAsksAgain)
{
    TSystemFileSwap verifier(ArtifactPath(L"PORTENA_TEST_PASSWORD_CPL"), L"password.cpl");
    auto flag = PasswordFlag("1");
    TMarkerFile marker;
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", L"01"); // refuse, then grant
    TFullScreenRun run;
    SetCursorPos(TFullScreenRun::Rest.x + 5, TFullScreenRun::Rest.y);
    ASSERT_TRUE(WaitUntil([&] { return Verifications(marker) == 1; })) << "no verification " << AfterGiveUp();
    EXPECT_TRUE(run.CaughtUp()) << "the drops stopped, or the run ended " << AfterGiveUp();
    EXPECT_TRUE(run.Process().Running()) << "a refused verification ended the run";
    EXPECT_EQ(marker.Lines().back(),
              "VerifyScreenSavePwd " + std::to_string(reinterpret_cast<uintptr_t>(run.Window)) + " 0");
    SetCursorPos(TFullScreenRun::Rest.x + 40, TFullScreenRun::Rest.y + 40);
    EXPECT_EQ(run.Process().WaitForExit(), 0u);
    EXPECT_EQ(Verifications(marker), 2);
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", nullptr);
}

class NoPassword : public testing::TestWithParam<const char*> {};

TEST_P(NoPassword, NoVerifierIsAsked)
{
    TSystemFileSwap verifier(ArtifactPath(L"PORTENA_TEST_PASSWORD_CPL"), L"password.cpl");
    auto flag = PasswordFlag(GetParam());
    TMarkerFile marker;
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", L"0"); // it would refuse
    TFullScreenRun run;
    Press('Q');
    EXPECT_EQ(run.Process().WaitForExit(), 0u) << GetParam();
    EXPECT_EQ(Verifications(marker), 0) << GetParam();
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Flags, NoPassword, testing::Values("0", "2", "absent", "string"));

TEST(Password, APasswordCplBesideTheSaverOrInTheCurrentFolderIsNeverLoaded)
{
    auto flag = PasswordFlag("1");
    TScratchFolder programFolder, currentFolder;
    const std::wstring saver = programFolder.Copy(Saver(), L"" PORTENA_MODULE_FILE);
    programFolder.Copy(ArtifactPath(L"PORTENA_TEST_PASSWORD_CPL"), L"PASSWORD.CPL");
    currentFolder.Copy(ArtifactPath(L"PORTENA_TEST_PASSWORD_CPL"), L"PASSWORD.CPL");
    TMarkerFile marker;
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", L"0");
    TFullScreenRun run(saver, currentFolder.Path());
    Press('Q');
    // Without a verifier in the system folder, the run ends at the first trigger.
    EXPECT_EQ(run.Process().WaitForExit(), 0u);
    EXPECT_TRUE(marker.Lines().empty()) << marker.Lines().front();
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", nullptr);
}

} // namespace
