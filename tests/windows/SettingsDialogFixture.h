#pragma once
// The settings dialog in-process: opened as the settings mode opens it, its
// registry inside a sandbox.
#include <gtest/gtest.h>
#include <windows.h>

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
        EXPECT_TRUE(PumpUntil([] { return Form2->Button1->Focused(); })) << "the dialog never got the focus";
    }

    // Runs the message loop until done holds; false if it never does within a few seconds.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        for (int round = 0; round < 500; ++round) {
            Application->ProcessMessages();
            if (done())
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return done();
    }
    static bool Ended()
    {
        return PumpUntil([] { return Application->Terminated(); });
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
