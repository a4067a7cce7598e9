#pragma once
// The recording stand-ins for a window's services and the services made of them, as a test hands
// them to the window under test. A fixture may derive from it to name them directly.

#include "gui/services.h"
#include "support/gui/fake_desktop_service.h"
#include "support/gui/fake_dialog_service.h"

namespace quorvex::test {

struct StandInServices {
    FakeDialogService dialogs;
    FakeDesktopService desktop;
    gui::GuiServices services{dialogs, desktop};

    StandInServices() = default;
    // `services` refers to this object's own stand-ins.
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;
};

}  // namespace quorvex::test
