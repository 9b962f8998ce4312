#pragma once
// Each test gets an application object of its own, freed (with its forms,
// whose OnDestroy then runs) at the end of the test, as at program exit.
#include <gtest/gtest.h>

#include "app/RunMode.h"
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
