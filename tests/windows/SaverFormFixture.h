#pragma once
// The saver window made by the tests themselves: as a preview inside a host
// window of the test, or full-screen.
#include "ApplicationFixture.h"
#include "saver/Unit1.h"

class SaverFormTest : public ApplicationTest {
protected:
    void TearDown() override
    {
        ApplicationTest::TearDown(); // frees Form1 (FormDestroy shows the cursor again)
        Form1 = nullptr;
        if (FHost)
            DestroyWindow(FHost);
    }

    void StartPreview(int width, int height)
    {
        FHost = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 30, 40, width, height, nullptr, nullptr,
                                nullptr, nullptr);
        SaverMode = smPreview;
        HostWindow = FHost;
        Application->CreateForm(Form1);
    }

    HWND FHost = nullptr;
};
