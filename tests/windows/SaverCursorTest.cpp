// A full-screen run hides the cursor once it has recorded where the cursor
// rests; whatever fails after that, the error box that follows finds the
// cursor shown again. A preview never touches the cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "ImportPatch.h"
#include "RegistrySandbox.h"
#include "ScreenPatch.h"
#include "SaverFormFixture.h"
#include "TestHandles.h"
#include "program/Product.h"

namespace {

// The system's display count of the cursor (shown while it is 0 or more).
int CursorDisplayCount()
{
    const int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return count;
}

// While patched, the screen-sized picture with the number failScreenPicture
// cannot be made: a DIB section, or memory of a screen's pixels.
int screenWidth = 0;
int screenHeight = 0;
int screenPictures = 0;
int failScreenPicture = 0;
void* originalCreateDIBSection = nullptr;

HBITMAP WINAPI PatchedCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                       DWORD offset)
{
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biWidth == screenWidth && -header.biHeight == screenHeight && ++screenPictures == failScreenPicture)
        return nullptr;
    return reinterpret_cast<decltype(&CreateDIBSection)>(originalCreateDIBSection)(dc, info, usage, bits, section,
                                                                                   offset);
}

// Refuses the creation of windows of one class.
const wchar_t* refusedClass = nullptr;
LRESULT CALLBACK RefuseWindow(int code, WPARAM wParam, LPARAM lParam)
{
    wchar_t name[64] = {};
    if (code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64) &&
        wcscmp(name, refusedClass) == 0)
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// Memory of exactly a screen's pixels counts as a screen-sized picture. The
// replacement allocates with malloc, so its delete frees: GCC cannot tell.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    if (failScreenPicture > 0 && size == size_t(screenWidth) * size_t(screenHeight) * sizeof(TPixel) &&
        ++screenPictures == failScreenPicture)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

class SaverCursor : public SaverFormTest {
protected:
    // Starts a full-screen run that must fail; true when it did.
    bool StartFails()
    {
        SaverMode = smSaver;
        try {
            Application->CreateForm(Form1);
        } catch (const std::exception&) {
            return Form1 == nullptr;
        }
        return false;
    }

    TRegistrySandbox FRegistry; // no stored count: the run takes the default
};

TEST_F(SaverCursor, AnUnreadableStoredCountGivesTheCursorBack)
{
    FRegistry.SetValue(L"" PORTENA_SETTINGS_KEY, L"SWEAT", REG_QWORD, {4, 0, 0, 0, 0, 0, 0, 0});
    const int before = CursorDisplayCount();
    EXPECT_TRUE(StartFails());
    EXPECT_EQ(CursorDisplayCount(), before);
}

TEST_F(SaverCursor, AWindowThatCannotBeCreatedGivesTheCursorBack)
{
    refusedClass = L"TForm1";
    const int before = CursorDisplayCount();
    bool failed;
    {
        const THookHandle hook(SetWindowsHookExW(WH_CBT, RefuseWindow, nullptr, GetCurrentThreadId()));
        ASSERT_TRUE(hook);
        failed = StartFails();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(CursorDisplayCount(), before);
}

// Each picture of the display's size fails in turn, until a run starts with
// all of them: the frame is the only one (the background is drawn from the
// picture by the placement's maps).
TEST_F(SaverCursor, EveryScreenSizedPictureThatCannotBeMadeGivesTheCursorBack)
{
    TScreenPatch screen({{0, 0, 1, 1}});
    TImportPatch pictures("gdi32.dll", "CreateDIBSection", reinterpret_cast<void*>(&PatchedCreateDIBSection));
    originalCreateDIBSection = pictures.Original();
    int failures = 0;
    for (failScreenPicture = 1; failScreenPicture < 20; ++failScreenPicture) {
        // A size of its own each time, so that no picture of an earlier round is reused.
        screenWidth = 300 + failScreenPicture;
        screenHeight = 200;
        screen.SetMonitors({{0, 0, screenWidth, screenHeight}});
        screenPictures = 0;
        const int before = CursorDisplayCount();
        if (!StartFails()) {
            EXPECT_LT(screenPictures, failScreenPicture)
                << "a run started although picture " << failScreenPicture << " failed";
            EXPECT_EQ(CursorDisplayCount(), before - 1);
            break;
        }
        ++failures;
        EXPECT_EQ(CursorDisplayCount(), before) << "screen-sized picture " << failScreenPicture;
    }
    failScreenPicture = 0;
    EXPECT_EQ(failures, 1) << "screen-sized pictures besides the frame";
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->Buffer()->Width(), screenWidth);
}

TEST_F(SaverCursor, APreviewNeverChangesTheCursorsDisplayCount)
{
    const int before = CursorDisplayCount();
    StartPreview(152, 112);
    Application->MainForm()->Show();
    Form1->Timer1Timer(nullptr);
    EXPECT_EQ(CursorDisplayCount(), before);
    delete Application; // FormDestroy runs
    Application = new TApplication();
    Form1 = nullptr;
    EXPECT_EQ(CursorDisplayCount(), before);
}

TEST_F(SaverCursor, AFullScreenRunGivesTheCursorBackWhenItEnds)
{
    const int before = CursorDisplayCount();
    SaverMode = smSaver;
    Application->CreateForm(Form1);
    EXPECT_EQ(CursorDisplayCount(), before - 1);
    delete Application;
    Application = new TApplication();
    Form1 = nullptr;
    EXPECT_EQ(CursorDisplayCount(), before);
}

} // namespace
