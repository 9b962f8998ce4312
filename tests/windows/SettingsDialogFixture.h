#pragma once
// The settings dialog in-process: opened as the settings mode opens it, its
// registry inside a sandbox.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "ApplicationFixture.h"
#include "RegistrySandbox.h"
#include "settings/Unit2.h"
#include "program/Product.h"

inline const wchar_t Settings[] = L"" PORTENA_SETTINGS_KEY;
inline const wchar_t Maker[] = L"" PORTENA_MAKER_KEY;
inline const wchar_t Sweat[] = L"SWEAT";

class SettingsDialogTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        SaverMode = smConfig;
    }
    void TearDown() override
    {
        ApplicationTest::TearDown(); // frees the dialog
        Form2 = nullptr;
    }

    // As the settings mode starts: the form created, then shown by the loop.
    void Open()
    {
        Application->CreateForm(Form2); // a failure raises out of the test
        Form2->Show();
        EXPECT_TRUE(PumpUntil([] { return Form2->Button1->Focused(); })) << "the dialog did not get the focus";
    }

    // Runs the message loop until done holds; fails if it does not within the give-up.
    static testing::AssertionResult PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + GiveUp;
        for (;;) {
            Application->ProcessMessages();
            if (done())
                return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() >= end)
                return testing::AssertionFailure() << "not so " << AfterGiveUp();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    static testing::AssertionResult Ended()
    {
        if (PumpUntil([] { return Application->Terminated(); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the loop had not ended " << AfterGiveUp();
    }

    std::optional<int32_t> Stored() const
    {
        const auto value = Registry.Value(Settings, Sweat);
        if (!value || value->Type != REG_DWORD || value->Data.size() != 4)
            return std::nullopt;
        return *reinterpret_cast<const int32_t*>(value->Data.data());
    }

    TRegistrySandbox Registry;
};
