// The resources of the built module, read back out of it as Windows sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "Harness.h"
#include "classlib/portable/BmpDecoding.h"
#include "classlib/win32/Handles.h"
#include "program/Product.h"

namespace {

#define WIDE_TEXT(text) L##text
#define WIDE(text) WIDE_TEXT(text)
// The version texts: the project's version with a fourth part, 0.
const wchar_t* const VersionText = WIDE(PORTENA_VERSION) L".0";

class Module {
public:
    Module() : FModule(LoadLibraryExW(ArtifactPath(L"PORTENA_SAVER").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}

    // The resource's bytes in exactly this language, or an empty span.
    std::span<const uint8_t> Resource(const wchar_t* type, const wchar_t* name, WORD language) const
    {
        HRSRC resource = FindResourceExW(FModule.Get(), type, name, language);
        if (!resource)
            return {};
        const void* data = LockResource(LoadResource(FModule.Get(), resource));
        return {static_cast<const uint8_t*>(data), SizeofResource(FModule.Get(), resource)};
    }

private:
    TModuleHandle FModule;
};

const WORD Neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
const WORD Japanese = 1041;

uint32_t U32(std::span<const uint8_t> data, size_t at)
{
    uint32_t value;
    std::memcpy(&value, data.data() + at, 4);
    return value;
}

uint16_t U16(std::span<const uint8_t> data, size_t at)
{
    uint16_t value;
    std::memcpy(&value, data.data() + at, 2);
    return value;
}

TEST(Resources, EachHasItsTypeNameLanguageAndSize)
{
    Module module;
    struct TCase {
        const wchar_t* Type;
        const wchar_t* Name;
        WORD Language;
        size_t Size; // 0: as the content needs
    } cases[] = {
        {RT_BITMAP, L"BACKGROUND", Neutral, 921640},
        {RT_BITMAP, L"SWEAT", Neutral, 73768},
        {RT_ICON, MAKEINTRESOURCEW(1), Japanese, 12840},
        {RT_GROUP_ICON, L"MAINICON", Japanese, 20},
        {RT_RCDATA, L"TFORM1", Neutral, 0},
        {RT_RCDATA, L"TFORM2", Neutral, 0},
        {RT_VERSION, MAKEINTRESOURCEW(1), Japanese, 0},
    };
    for (const TCase& c : cases) {
        const auto data = module.Resource(c.Type, c.Name, c.Language);
        const std::string name =
            IS_INTRESOURCE(c.Name) ? std::to_string(reinterpret_cast<uintptr_t>(c.Name)) : WideToUtf8(c.Name);
        ASSERT_FALSE(data.empty()) << name;
        if (c.Size) {
            EXPECT_EQ(data.size(), c.Size) << name;
        }
    }
}

TEST(Resources, PicturesHaveTheirHeaderFields)
{
    Module module;
    struct TCase {
        const wchar_t* Name;
        uint32_t Width, Height, ImageSize;
    } cases[] = {{L"BACKGROUND", 640, 480, 921600}, {L"SWEAT", 384, 64, 73728}};
    for (const TCase& c : cases) {
        const auto data = module.Resource(RT_BITMAP, c.Name, Neutral);
        ASSERT_GE(data.size(), 40u);
        const uint32_t expected[] = {40, c.Width, c.Height};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(U32(data, 4 * i), expected[i]) << WideToUtf8(c.Name) << " field " << i;
        EXPECT_EQ(U16(data, 12), 1) << "planes";
        EXPECT_EQ(U16(data, 14), 24) << "bits";
        EXPECT_EQ(U32(data, 16), 0u) << "compression";
        EXPECT_EQ(U32(data, 20), c.ImageSize);
        EXPECT_EQ(U32(data, 24), 2834u);
        EXPECT_EQ(U32(data, 28), 2834u);
        EXPECT_EQ(U32(data, 32), 0u);
        EXPECT_EQ(U32(data, 36), 0u);
    }
}

TEST(Resources, TheStripHasSixFramesOfTheirSizesOnTheKeyColour)
{
    Module module;
    const TDecodedPicture strip = DecodeBitmapResource(module.Resource(RT_BITMAP, L"SWEAT", Neutral));
    ASSERT_EQ(strip.Width, 384);
    const TPixel key = PixelFromRgb(252, 134, 254);
    EXPECT_EQ(strip.Pixels[0], key); // the top-left pixel, the first of the last row stored
    struct TFrame {
        int Count, Left, Right, Top, Bottom;
    } frames[] = {{96, 27, 36, 28, 37},  {201, 25, 39, 26, 40},  {201, 25, 39, 26, 40},
                  {349, 22, 41, 23, 42}, {1000, 17, 46, 15, 54}, {1976, 12, 51, 2, 61}};
    for (int f = 0; f < 6; ++f) {
        int count = 0, left = 64, right = -1, top = 64, bottom = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (strip.Pixels[size_t(y * 384 + f * 64 + x)] != key) {
                    ++count;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        const TFrame& e = frames[f];
        EXPECT_EQ(count, e.Count) << "frame " << f;
        EXPECT_EQ((std::vector<int>{left, right, top, bottom}), (std::vector<int>{e.Left, e.Right, e.Top, e.Bottom}))
            << "frame " << f;
    }
}

TEST(Resources, TheIconIsOneOpaque64By64Image)
{
    Module module;
    const auto group = module.Resource(RT_GROUP_ICON, L"MAINICON", Japanese);
    ASSERT_EQ(group.size(), 20u);
    EXPECT_EQ(U16(group, 2), 1);   // icons
    EXPECT_EQ(U16(group, 4), 1);   // one entry
    EXPECT_EQ(group[6], 64);       // width
    EXPECT_EQ(group[7], 64);       // height
    EXPECT_EQ(group[8], 0);        // colour count
    EXPECT_EQ(U16(group, 10), 1);  // planes
    EXPECT_EQ(U16(group, 12), 24); // bits
    EXPECT_EQ(U32(group, 14), 12840u);
    EXPECT_EQ(U16(group, 18), 1); // icon id
    const auto icon = module.Resource(RT_ICON, MAKEINTRESOURCEW(1), Japanese);
    ASSERT_EQ(icon.size(), 12840u);
    EXPECT_EQ(U32(icon, 4), 64u);
    EXPECT_EQ(U32(icon, 8), 128u);
    EXPECT_EQ(U16(icon, 14), 24);
    EXPECT_TRUE(std::all_of(icon.end() - 512, icon.end(), [](uint8_t b) { return b == 0; })) << "mask";
}

TEST(Resources, TheVersionBlockCarriesItsNumbersAndTexts)
{
    const std::wstring path = ArtifactPath(L"PORTENA_SAVER");
    DWORD ignored = 0;
    std::vector<uint8_t> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The project's version, major.minor.patch.0.
    const DWORD versionMS = PORTENA_VERSION_MAJOR << 16 | PORTENA_VERSION_MINOR,
                versionLS = PORTENA_VERSION_PATCH << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, versionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLS);
    EXPECT_EQ(fixed->dwProductVersionMS, versionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLS);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 4u);
    EXPECT_EQ(fixed->dwFileType, 1u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 932);

    const std::pair<const wchar_t*, const wchar_t*> texts[] = {
        {L"CompanyName", L"" PORTENA_MAKER},
        {L"FileDescription", L"" PORTENA_HOMEPAGE},
        {L"FileVersion", VersionText},
        {L"InternalName", L"PORTENASCRN"},
        {L"LegalCopyright", L"" PORTENA_COPYRIGHT},
        {L"LegalTrademarks", L""},
        {L"OriginalFilename", L"ポルテナ.SCR"},
        {L"ProductName", L"" PORTENA_PRODUCT_NAME},
        {L"ProductVersion", VersionText},
        {L"Comments", L"あづい……"},
    };
    for (const auto& [key, expected] : texts) {
        wchar_t* value = nullptr;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\041103A4\\") + key;
        ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
            << WideToUtf8(key);
        EXPECT_EQ(std::wstring(value), expected) << WideToUtf8(key);
    }
}

} // namespace
