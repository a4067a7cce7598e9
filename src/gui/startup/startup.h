#pragma once
// The start-up sequence from the single-instance guard on: facilities, folders, the store, the
// skin, the first-run credentials, the sign-in and the main window with its event loop.
// GUI thread, QApplication alive. Every exit path ends in the status the caller returns.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/database_manager.h"
#include "gui/main_window/app_extensions.h"
#include "gui/services.h"
#include "gui/startup/facilities.h"

namespace quorvex::gui::startup {

// The key of the single-instance guard.
inline constexpr std::string_view kInstanceKey = "QuorvexFBREnterprise";

// Makes the application folder the working folder and returns it.
std::filesystem::path setup_paths();

// Creates storage/{invoices,pdf_exports,backups,exports,logs,imports}, data and assets (existing
// folders stay). Logs DEBUG "Storage directories verified". Throws std::filesystem::filesystem_error.
void ensure_directories();

using StoreAccess = std::function<database::DatabaseManager&()>;

// Brings the store up: takes it (created on first use), runs table creation, column additions and
// seeding once more, and checks that the tables settings, users, buyers, history and branches exist.
// False after any failure, logged as ERROR "Database initialization failed: {text}".
bool initialize_database(const StoreAccess& store);

// The "Missing Dependencies" box (or its console lines when no box can be shown).
void show_dependency_error(DialogService& dialogs, const std::vector<std::string>& missing);

struct SignIn {
    std::optional<database::UserRow> user;
    bool exit_requested = false;  // the user confirmed leaving the program in the sign-in dialog
};

// The first-run credentials when pending, then the sign-in dialog.
SignIn show_login_dialog(GuiServices services);

// Creates the main window for `user`, schedules `on_ready` 1500 ms later, and runs the event loop
// until the window is destroyed or the run is interrupted.
void launch_main_app(const database::UserRow& user, GuiServices services, const AppExtensions& extensions);

struct StartupWiring {
    GuiServices services;
    StoreAccess store = [] () -> database::DatabaseManager& { return database::db(); };
    std::function<bool()> take_instance_guard;                 // default: the security library's guard
    std::function<std::vector<Facility>()> facilities;        // default: program_facilities()
    AppExtensions extensions = installed_extensions();
};

// Runs the sequence inside the fatal guard and returns the exit status (0 or 1).
int run_startup(const StartupWiring& wiring);

}  // namespace quorvex::gui::startup
