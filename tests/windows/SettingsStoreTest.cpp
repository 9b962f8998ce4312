// The registry class and the settings store against Wine's registry, each
// test inside a sandbox of its own: the path rule, the read and write
// failures with their messages, the removal, and no key left open.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RegistrySandbox.h"
#include "classlib/portable/Exception.h"
#include "classlib/win32/Registry.h"
#include "program/Product.h"
#include "settings/SettingsStore.h"

namespace {

using namespace std::literals;

const wchar_t Maker[] = L"" PORTENA_MAKER_KEY;
const wchar_t Settings[] = L"" PORTENA_SETTINGS_KEY;
const wchar_t Sibling[] = L"" PORTENA_MAKER_KEY L"\\OtherProgram"; // another program of the maker
const wchar_t Sweat[] = L"SWEAT";

const char ReadFailed[] = "'SWEAT' の取得に失敗しました";
const char WrongType[] = "'SWEAT' のデータ型が不正です";
const char WriteFailed[] = "'SWEAT' の設定に失敗しました";

// The message of the ERegistryException that action raises, or nullopt.
std::optional<std::string> RegistryFailure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return std::nullopt;
}

class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The run time's first exception makes handles of its own (its
        // threads' locks); one thrown before counting keeps them out.
        RegistryFailure([] { throw ERegistryException("warm"); });
        FHandles = OpenHandleCount();
    }
    // Whatever a test did, every key it opened through the library is closed.
    void TearDown() override { EXPECT_EQ(OpenHandleCount(), FHandles) << "a key was left open"; }

    TRegistrySandbox Registry;

private:
    int FHandles = 0;
};

// What stored settings, other programs and the system rely on, spelled out
// here once more on purpose: everything else takes them from the product's
// facts, so a change there shows here.
TEST(ProductFacts, AreTheOnesThatStoredSettingsAndTheSystemRelyOn)
{
    EXPECT_EQ(TSettingsStore::SettingsKey, "\\Software\\Nevlaworks\\RIDOZORODARE11");
    EXPECT_EQ(TSettingsStore::MakerKey, "\\Software\\Nevlaworks");
    EXPECT_STREQ(PORTENA_INTERNAL_NAME, "RIDOZORODARE11");
    EXPECT_STREQ(PORTENA_REMOVAL_QUESTION, "ポルテナが使用しているレジストリを削除します");
    EXPECT_STREQ(PORTENA_MODULE_FILE, "ポルテナ.scr");
    EXPECT_STREQ(PORTENA_COPYRIGHT, "(C) 2026 Nevlaworks");
    EXPECT_STREQ(PORTENA_HOMEPAGE, "http://nevlaworks.example/");
}

TEST_F(RegistryTest, ANewObjectHasTheCurrentUserFullAccessAndNoOpenKey)
{
    TRegistry registry;
    EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(registry.Access(), static_cast<REGSAM>(KEY_ALL_ACCESS));
    EXPECT_EQ(registry.CurrentKey(), nullptr);
    EXPECT_EQ(RegistryFailure([&] { registry.WriteInteger("SWEAT", 1); }), WriteFailed); // no key open
    EXPECT_EQ(RegistryFailure([&] { registry.ReadInteger("SWEAT"); }), ReadFailed);
    EXPECT_FALSE(registry.HasSubKeys());
    EXPECT_FALSE(registry.ValueExists("SWEAT"));
    registry.CloseKey(); // with none open: nothing
}

TEST_F(RegistryTest, ABackslashStartsFromTheRootAnyOtherPathBelowTheOpenKey)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\A", true));
    ASSERT_TRUE(registry.OpenKey("B\\C", true)); // missing parents are made too
    EXPECT_TRUE(Registry.KeyExists(L"Software\\A\\B\\C"));
    ASSERT_TRUE(registry.OpenKey("\\Software\\D", true));
    EXPECT_TRUE(Registry.KeyExists(L"Software\\D"));
    EXPECT_FALSE(Registry.KeyExists(L"Software\\A\\B\\C\\Software"));

    // A failed open leaves the open key as it was.
    EXPECT_FALSE(registry.OpenKey("Missing", false));
    EXPECT_FALSE(registry.OpenKey("\\Software\\Missing", false));
    EXPECT_FALSE(Registry.KeyExists(L"Software\\Missing"));
    registry.WriteInteger("N", 3);
    ASSERT_TRUE(Registry.Value(L"Software\\D", L"N"));
    EXPECT_EQ(Registry.Value(L"Software\\D", L"N")->Data, IntegerData(3));
    EXPECT_TRUE(registry.ValueExists("N"));
    EXPECT_FALSE(registry.ValueExists("M"));

    // A new root closes the open key.
    registry.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(registry.CurrentKey(), nullptr);
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTreeAndTellsWhetherTheKeyWent)
{
    Registry.SetInteger(L"Software\\T\\A\\B", L"V", 1);
    Registry.SetInteger(L"Software\\T\\C", L"V", 2);
    Registry.SetInteger(L"Software\\T", L"V", 3);
    Registry.CreateKey(L"Software\\U");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    EXPECT_TRUE(registry.HasSubKeys());
    EXPECT_TRUE(registry.DeleteKey("T")); // below the open key
    EXPECT_FALSE(Registry.KeyExists(L"Software\\T"));
    EXPECT_TRUE(Registry.KeyExists(L"Software\\U"));
    EXPECT_FALSE(registry.DeleteKey("\\Software\\T"));
    EXPECT_TRUE(registry.DeleteKey("\\Software\\U"));
    EXPECT_FALSE(registry.HasSubKeys());
}

struct TReadCase {
    const char* Name;
    bool KeyExists;
    std::optional<TRawValue> Stored; // under "SWEAT"
    std::optional<int32_t> Count;    // or else the message
    const char* Message;
};

void PrintTo(const TReadCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ReadCount : public RegistryTest, public testing::WithParamInterface<TReadCase> {};

TEST_P(ReadCount, GivesTheStoredIntegerTheDefaultOrTheMessage)
{
    const TReadCase& c = GetParam();
    if (c.KeyExists)
        Registry.CreateKey(Settings);
    if (c.Stored)
        Registry.SetValue(Settings, Sweat, c.Stored->Type, c.Stored->Data);
    std::optional<int32_t> count;
    const auto failure = RegistryFailure([&] { count = TSettingsStore::ReadCount("SWEAT"); });
    EXPECT_EQ(count, c.Count);
    EXPECT_EQ(failure, c.Message ? std::optional<std::string>(c.Message) : std::nullopt);
    // Reading creates nothing.
    EXPECT_EQ(Registry.KeyExists(Maker), c.KeyExists);
}

const TReadCase readCases[] = {
    {"NoKey", false, std::nullopt, TSettingsStore::DefaultCount, nullptr},
    {"Zero", true, TRawValue{REG_DWORD, IntegerData(0)}, 0, nullptr},
    {"MinusFive", true, TRawValue{REG_DWORD, IntegerData(-5)}, -5, nullptr},
    {"Hundred", true, TRawValue{REG_DWORD, IntegerData(100)}, 100, nullptr},
    {"NoValue", true, std::nullopt, std::nullopt, ReadFailed},
    {"OneCharacterString", true, TRawValue{REG_SZ, StringData(L"7")}, std::nullopt, WrongType},
    {"FourCharacterString", true, TRawValue{REG_SZ, StringData(L"1234")}, std::nullopt, ReadFailed},
    {"TwoBytesBinary", true, TRawValue{REG_BINARY, {1, 2}}, std::nullopt, WrongType},
    {"BigEndianInteger", true, TRawValue{REG_DWORD_BIG_ENDIAN, {0, 0, 0, 7}}, std::nullopt, WrongType},
    {"SixtyFourBits", true, TRawValue{REG_QWORD, {7, 0, 0, 0, 0, 0, 0, 0}}, std::nullopt, ReadFailed},
};

INSTANTIATE_TEST_SUITE_P(Values, ReadCount, testing::ValuesIn(readCases),
                         [](const testing::TestParamInfo<TReadCase>& info) { return info.param.Name; });

// The characters of text exactly as given, embedded terminators included.
std::vector<BYTE> Utf16Data(std::wstring_view text)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

// A value that is no 32-bit integer is sized as the system stores it for this
// ANSI program on a Japanese system: a string in code page 932 bytes with its
// terminators, every other type as it is. Up to 4 bytes it is of the wrong
// type, beyond that it cannot be read.
struct TSizeCase {
    const char* Name;
    DWORD Type;
    std::vector<BYTE> Data;
    int AnsiSize; // what the case shows, for the reader
    const char* Message;
};

void PrintTo(const TSizeCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The size the ANSI API gives for the stored count, in this process's code page.
std::optional<DWORD> AnsiApiSize()
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PORTENA_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const TRegistryKeyHandle key(opened);
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), "SWEAT", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return size;
}

class StoredSize : public RegistryTest, public testing::WithParamInterface<TSizeCase> {};

TEST_P(StoredSize, DecidesBetweenTheWrongTypeAndTheFailedRead)
{
    const TSizeCase& c = GetParam();
    Registry.SetValue(Settings, Sweat, c.Type, c.Data);
    EXPECT_EQ(RegistryFailure([] { TSettingsStore::ReadCount("SWEAT"); }), c.Message) << c.AnsiSize << " bytes";
    // Where this process itself runs in the Japanese code page, its ANSI API
    // confirms the sizes of the table.
    if (GetACP() == 932) {
        EXPECT_EQ(AnsiApiSize(), static_cast<DWORD>(c.AnsiSize));
    }
}

const TSizeCase sizeCases[] = {
    {"Empty", REG_SZ, StringData(L""), 1, WrongType},
    {"OneLetter", REG_SZ, StringData(L"a"), 2, WrongType},
    {"TwoLetters", REG_SZ, StringData(L"ab"), 3, WrongType},
    {"ThreeLetters", REG_SZ, StringData(L"abc"), 4, WrongType},
    {"FourLetters", REG_SZ, StringData(L"abcd"), 5, ReadFailed},
    {"OneKanji", REG_SZ, StringData(L"汗"), 3, WrongType},
    {"LetterAndKanji", REG_SZ, StringData(L"a汗"), 4, WrongType},
    {"TwoKanji", REG_SZ, StringData(L"汗汗"), 5, ReadFailed},
    {"MultiStringOneLetter", REG_MULTI_SZ, Utf16Data(L"a\0\0"sv), 3, WrongType},
    {"ExpandableTwoLetters", REG_EXPAND_SZ, StringData(L"ab"), 3, WrongType},
    // Longer than any buffer a fixed size would give.
    {"LongString", REG_SZ, StringData(std::wstring(5000, L'x').c_str()), 5001, ReadFailed},
    {"TwoBytesBinary", REG_BINARY, {7, 0}, 2, WrongType},
    {"EmptyBinary", REG_BINARY, {}, 0, WrongType},
    {"EightByteInteger", REG_QWORD, {7, 0, 0, 0, 0, 0, 0, 0}, 8, ReadFailed},
};

INSTANTIATE_TEST_SUITE_P(Values, StoredSize, testing::ValuesIn(sizeCases),
                         [](const testing::TestParamInfo<TSizeCase>& info) { return info.param.Name; });

TEST_F(RegistryTest, AKeyThatMayOnlyBeReadCountsAsMissing)
{
    Registry.SetInteger(Settings, Sweat, 9);
    Registry.MakeReadOnly(Settings);
    EXPECT_EQ(TSettingsStore::ReadCount("SWEAT"), TSettingsStore::DefaultCount);
}

TEST_F(RegistryTest, WriteCountCreatesBothKeysAndStoresA32BitInteger)
{
    TSettingsStore::WriteCount("SWEAT", 7);
    const auto stored = Registry.Value(Settings, Sweat);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored->Data, IntegerData(7));
    EXPECT_EQ(TSettingsStore::ReadCount("SWEAT"), 7);
}

TEST_F(RegistryTest, WriteCountReplacesAString)
{
    Registry.SetValue(Settings, Sweat, REG_SZ, StringData(L"many"));
    TSettingsStore::WriteCount("SWEAT", 12);
    const auto stored = Registry.Value(Settings, Sweat);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored->Data, IntegerData(12));
}

TEST_F(RegistryTest, WriteCountRaisesWhenTheKeyCannotBeOpenedWithFullAccess)
{
    Registry.SetInteger(Settings, Sweat, 9);
    Registry.MakeReadOnly(Settings);
    EXPECT_EQ(RegistryFailure([] { TSettingsStore::WriteCount("SWEAT", 3); }), WriteFailed);
    EXPECT_EQ(Registry.Value(Settings, Sweat)->Data, IntegerData(9));
}

struct TRemovalCase {
    const char* Name;
    std::function<void(const TRegistrySandbox&)> Prepare;
    bool MakerStays;
    bool SettingsStays;
};

void PrintTo(const TRemovalCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RemoveKeys : public RegistryTest, public testing::WithParamInterface<TRemovalCase> {};

TEST_P(RemoveKeys, DeletesTheSettingsAndTheMakersKeyUnlessItHoldsMore)
{
    const TRemovalCase& c = GetParam();
    c.Prepare(Registry);
    TSettingsStore::RemoveKeys(); // raises nothing
    EXPECT_EQ(Registry.KeyExists(Settings), c.SettingsStays);
    EXPECT_EQ(Registry.KeyExists(Maker), c.MakerStays);
}

const TRemovalCase removalCases[] = {
    {"NothingStored", [](const TRegistrySandbox&) {}, false, false},
    {"CountOnly", [](const TRegistrySandbox& r) { r.SetInteger(Settings, Sweat, 5); }, false, false},
    {"SubtreeAndMakerValues",
     [](const TRegistrySandbox& r) {
         r.SetInteger(Settings, Sweat, 5);
         r.SetInteger(L"" PORTENA_SETTINGS_KEY L"\\Deeper\\Deepest", L"X", 1);
         r.SetValue(Maker, L"Owner", REG_SZ, StringData(L"someone"));
     },
     false, false},
    {"SiblingKeepsTheMaker",
     [](const TRegistrySandbox& r) {
         r.SetInteger(Settings, Sweat, 5);
         r.SetInteger(Sibling, L"X", 1);
     },
     true, false},
    {"MakerWithoutFullAccessStays",
     [](const TRegistrySandbox& r) {
         r.SetInteger(Settings, Sweat, 5);
         r.MakeReadOnly(Maker);
     },
     true, false},
};

INSTANTIATE_TEST_SUITE_P(Layouts, RemoveKeys, testing::ValuesIn(removalCases),
                         [](const testing::TestParamInfo<TRemovalCase>& info) { return info.param.Name; });

TEST_F(RegistryTest, TheSiblingKeepsItsOwnValues)
{
    Registry.SetInteger(Settings, Sweat, 5);
    Registry.SetInteger(Sibling, L"X", 1);
    TSettingsStore::RemoveKeys();
    EXPECT_EQ(Registry.SubKeyCount(Maker), 1);
    EXPECT_EQ(Registry.Value(Sibling, L"X")->Data, IntegerData(1));
    // Afterwards the count is the default again, until the next write.
    EXPECT_EQ(TSettingsStore::ReadCount("SWEAT"), TSettingsStore::DefaultCount);
}

} // namespace
