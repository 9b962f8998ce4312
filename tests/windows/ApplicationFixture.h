#pragma once
// Each test gets an application object of its own, freed (with its forms,
// whose OnDestroy then runs) at the end of the test, as at program exit.
#include <gtest/gtest.h>

#include <chrono>

#include "GiveUp.h"
#include "program/RunMode.h"
#include "classlib/win32/Application.h"

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        FSaved = Application;
        Application = new TApplication();
        Application->Initialize();
    }
    void TearDown() override
    {
        delete Application;
        Application = FSaved;
        SaverMode = smPreview;
        HostWindow = nullptr;
    }

private:
    TApplication* FSaved = nullptr;
};

// Ends an Application->Run() that would never return by itself, so that the
// test fails instead of hanging; Fired() tells whether it had to.
class TGiveUpTimer {
public:
    explicit TGiveUpTimer(UINT milliseconds = static_cast<UINT>(std::chrono::milliseconds(::GiveUp).count()))
        : FTimer(SetTimer(nullptr, 0, milliseconds, &GiveUp))
    {
        FFired = false;
    }
    ~TGiveUpTimer() { KillTimer(nullptr, FTimer); }
    TGiveUpTimer(const TGiveUpTimer&) = delete;
    TGiveUpTimer& operator=(const TGiveUpTimer&) = delete;
    bool Fired() const { return FFired; }

private:
    static void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
    {
        FFired = true;
        PostQuitMessage(0);
    }
    inline static bool FFired = false;
    UINT_PTR FTimer;
};
