#pragma once
// The settings dialog with its real window, made the way the entry makes it: as the main
// form of an application object of the test's own.

#include <windows.h>

#include <gtest/gtest.h>

#include "saver/settings/ConfigForm.h"
#include "tests/win/support/FormsFixture.h"
#include "tests/win/support/RegistryBackup.h"
#include "tests/win/support/RealInput.h"

namespace quorlin::testing {

inline const char kSettingsKey[] = "Software\\Tessaly\\Quorlin";

class DialogTest : public TFormsTest {
protected:
    // Creates and shows the dialog as the entry's smConfig branch does.
    TConfigForm* Open() {
        FApplication.SetTitle("Tessaly Screensaver");
        auto* form = FApplication.CreateForm<TConfigForm>();
        form->Show();
        PumpFor(300);
        return form;
    }
    // A control's place in its parent's client area, from its window.
    static RECT PlaceOf(TWinControl* control) {
        RECT rect;
        GetWindowRect(control->Handle(), &rect);
        MapWindowPoints(nullptr, GetParent(control->Handle()), reinterpret_cast<POINT*>(&rect), 2);
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    TRegistryBackup FBackup;
};

// Left, top, width and height, for comparing a place with the expected one.
inline std::string Box(const RECT& place) {
    return std::to_string(place.left) + "," + std::to_string(place.top) + " " + std::to_string(place.right) + "x" +
           std::to_string(place.bottom);
}

}  // namespace quorlin::testing
