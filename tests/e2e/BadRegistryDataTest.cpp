// Stored values of the wrong kind never crash a full-screen run and never
// keep a person inside it.
#include <gtest/gtest.h>

#include "Harness.h"
#include "Input.h"
#include "program/Product.h"

namespace {

// Waits for the full-screen run's window to be in front, where a key reaches it.
testing::AssertionResult InFront(TSaverProcess& saver)
{
    // Both waits report through the returned result, so a caller's ASSERT_TRUE stops the test
    // before it presses a key that some other window would receive.
    const auto window = saver.WaitForWindow(L"TForm1");
    if (!window)
        return testing::AssertionFailure() << "no saver window " << AfterGiveUp();
    if (!WaitUntil([&] { return GetForegroundWindow() == window->Handle; }))
        return testing::AssertionFailure() << "the saver window was not in front " << AfterGiveUp();
    return testing::AssertionSuccess();
}

// The empty wide literal joins the macro's literal, which makes the whole string wide.
const wchar_t SettingsKey[] = L"" PORTENA_SETTINGS_KEY;
const wchar_t DesktopKey[] = L".Default\\Control Panel\\Desktop";

// Data holds the raw bytes as stored, low byte first, so {7, 0, 0, 0} is the integer 7. With
// ReadOnlyKey set the value itself is well formed and the key's access is what is wrong.
struct TBadValue {
    const char* Name;
    DWORD Type;
    std::vector<uint8_t> Data;
    bool ReadOnlyKey;
};

// The terminator is counted in, so "5" becomes 4 bytes and "abcd" becomes 10. The error expected
// for a string depends on that size.
std::vector<uint8_t> Utf16(const wchar_t* text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    return std::vector<uint8_t>(bytes, bytes + (wcslen(text) + 1) * sizeof(wchar_t));
}

struct TSweatCase {
    TBadValue Value;
    const wchar_t* Box; // nullptr: the run starts with the default count
};

class BadSweat : public testing::TestWithParam<TSweatCase> {};

TEST_P(BadSweat, ShowsItsErrorOrRunsWithTheDefaultAndEndsWithZero)
{
    const TSweatCase& c = GetParam();
    TRegistryValue value(HKEY_CURRENT_USER, SettingsKey, L"SWEAT", c.Value.Type, c.Value.Data);
    // Locked only after the value has been written. Being declared later, it is also destroyed
    // before the value's owner.
    std::optional<TReadOnlyKey> readOnly;
    if (c.Value.ReadOnlyKey)
        readOnly.emplace(HKEY_CURRENT_USER, SettingsKey);
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /s");
    // With a box, OK alone must lead to the exit and no key follows. Without one the run is
    // already going, so a key has to end it.
    if (c.Box) {
        const auto box = WaitForMessageBox(saver.Id());
        ASSERT_TRUE(box) << c.Value.Name << ": no error box " << AfterGiveUp();
        EXPECT_EQ(box->Caption, L"ポルテナセーバV1.1");
        EXPECT_EQ(box->Text, c.Box) << c.Value.Name;
        PressButton(*box, IDOK);
    } else {
        ASSERT_TRUE(InFront(saver)) << c.Value.Name;
        Press(VK_SPACE);
    }
    EXPECT_EQ(saver.WaitForExit(), 0u) << c.Value.Name;
}

// Data of up to four bytes, the size of the integer, gives the wrong-type message even when empty.
// Longer data, such as the 10-byte string or the 8-byte integer, gives the message that fetching
// failed.
INSTANTIATE_TEST_SUITE_P(
    Values, BadSweat,
    testing::Values(TSweatCase{{"one-character string", REG_SZ, Utf16(L"5"), false}, L"'SWEAT' のデータ型が不正です."},
                    TSweatCase{{"long string", REG_SZ, Utf16(L"abcd"), false}, L"'SWEAT' の取得に失敗しました."},
                    TSweatCase{{"two bytes of binary", REG_BINARY, {7, 0}, false}, L"'SWEAT' のデータ型が不正です."},
                    TSweatCase{{"eight-byte integer", REG_QWORD, {7, 0, 0, 0, 0, 0, 0, 0}, false},
                               L"'SWEAT' の取得に失敗しました."},
                    TSweatCase{{"empty binary", REG_BINARY, {}, false}, L"'SWEAT' のデータ型が不正です."},
                    TSweatCase{{"a key without full access", REG_DWORD, {7, 0, 0, 0}, true}, nullptr}),
    [](const testing::TestParamInfo<TSweatCase>& info) { return "case" + std::to_string(info.index); });

class BadPasswordFlag : public testing::TestWithParam<TBadValue> {};

// The verifier in the system folder would refuse: a run that asked it could
// not be left. None of these flags asks it.
TEST_P(BadPasswordFlag, NeverAsksTheVerifierAndEndsAtTheFirstKey)
{
    const TBadValue& c = GetParam();
    TSystemFileSwap verifier(ArtifactPath(L"PORTENA_TEST_PASSWORD_CPL"), L"password.cpl");
    TRegistryValue flag(HKEY_USERS, DesktopKey, L"ScreenSaveUsePassword", c.Type, c.Data);
    std::optional<TReadOnlyKey> readOnly;
    if (c.ReadOnlyKey)
        readOnly.emplace(HKEY_USERS, DesktopKey);
    TMarkerFile marker;
    // Set before the saver starts, because a process gets its copy of the environment when it is
    // created.
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", L"0");
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /s");
    ASSERT_TRUE(InFront(saver)) << c.Name;
    Press('K');
    EXPECT_EQ(saver.WaitForExit(), 0u) << c.Name;
    EXPECT_TRUE(marker.Lines().empty()) << c.Name;
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", nullptr);
}

// Each entry spells the number 1, so a run that overlooked the type, size or access would take the
// flag as set.
INSTANTIATE_TEST_SUITE_P(Values, BadPasswordFlag,
                         testing::Values(TBadValue{"string", REG_SZ, Utf16(L"1"), false},
                                         TBadValue{"binary", REG_BINARY, {1, 0, 0, 0}, false},
                                         TBadValue{"eight bytes", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, false},
                                         TBadValue{"a key without full access", REG_DWORD, {1, 0, 0, 0}, true}),
                         [](const testing::TestParamInfo<TBadValue>& info) {
                             // The index serves as the name because test names may not hold the
                             // blanks in Name.
                             return "case" + std::to_string(info.index);
                         });

} // namespace
