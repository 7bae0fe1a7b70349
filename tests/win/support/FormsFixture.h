#pragma once
// Forms with real windows under an application object of the test's own, set up as the
// entry sets up its own; every form left over is destroyed when the test ends.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "saver/forms/Application.h"

namespace quorlin::testing {

class TFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessDPIAware();
        Application = &FApplication;
    }
    void TearDown() override {
        FApplication.ProcessMessages();
        for (TComponent* form : std::vector<TComponent*>(FApplication.Components())) delete form;
        Application = nullptr;
    }

    // Whether the application's loop has ended (its main form closed), once the messages
    // waiting have been served.
    bool Closed() {
        FApplication.ProcessMessages();
        return FApplication.Terminated();
    }

    TApplication FApplication;
};

}  // namespace quorlin::testing
