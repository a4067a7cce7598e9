#pragma once
// The whole program behind main(): the command line, the console, the working folder and the log,
// then the application object and the start-up sequence. Returns the process's exit status.
//
// The wiring lets a test build run the same path with stand-in services.

#include <functional>
#include <memory>

#include "gui/main_window/app_extensions.h"
#include "gui/qt_desktop_service.h"
#include "gui/startup/startup.h"

namespace quorvex::gui::startup {

struct ProgramWiring {
    // Made once the application object exists; the Qt services when not given.
    std::function<std::unique_ptr<DialogService>()> make_dialogs;
    std::function<std::unique_ptr<DesktopService>(RestartCommand)> make_desktop;
    // Runs once the application object and the services exist, before the start-up sequence.
    std::function<void(GuiServices)> on_application_ready;
    StoreAccess store;  // the store's accessor; database::db() when not given
    std::function<AppExtensions()> extensions;  // installed_extensions() when not given
    std::function<std::vector<Facility>()> facilities;  // program_facilities() when not given
};

int run_program(int argc, char** argv, const ProgramWiring& wiring = {});

}  // namespace quorvex::gui::startup
