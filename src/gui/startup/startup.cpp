/*
 * Carries the program from the single-instance guard to the end of the main window's event loop.
 * run_startup wraps run_sequence so that any exception becomes a logged error, an error box and
 * status 1. run_sequence calls the steps in an order where each relies on the one before: guard,
 * facility probe, folders, store, skin read from the store, sign-in, then the main window. Each
 * box that cannot be shown is printed to standard output instead.
 */
#include "gui/startup/startup.h"

#include <cstdio>
#include <exception>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "config/settings.h"
#include "core/security/single_instance.h"
#include "gui/dialogs/first_run_dialog.h"
#include "gui/dialogs/login_dialog.h"
#include "gui/guard.h"
#include "gui/main_window/fbr_app.h"
#include "gui/platform/console.h"
#include "gui/skin_theme.h"
#include "utils/frozen_path.h"
#include "utils/log.h"

namespace quorvex::gui::startup {
namespace fs = std::filesystem;
namespace settings = config::settings;

namespace {

void print_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// An error box over no window; its text goes to standard output when no box can be shown.
void error_box(DialogService& dialogs, const QString& title, const QString& text, const std::string& console_text) {
    try {
        dialogs.error(nullptr, title, text);
    } catch (...) {
        print_line(console_text);
    }
}

int interrupted_exit() {
    log::info("Application interrupted by user");
    return 0;
}

int run_sequence(const StartupWiring& wiring) {
    DialogService& dialogs = wiring.services.dialogs;

    // A supplied guard replaces the security library's guard keyed by kInstanceKey.
    const bool may_run = wiring.take_instance_guard ? wiring.take_instance_guard()
                                                    : security::enforce_single_instance(kInstanceKey);
    if (!may_run) {
        try {
            dialogs.warning(nullptr, QStringLiteral("Already Running"),
                            QStringLiteral("Quorvex FBR Enterprise System is already running.\n\nPlease check your taskbar."));
        } catch (...) {
        }
        // A second running copy is not an error: the status is 0, even when the warning box itself
        // fails.
        return 0;
    }

    // Missing optional facilities are only logged inside check_dependencies; only missing required
    // ones stop the start, with status 1.
    const ProbeResult probe = check_dependencies(wiring.facilities ? wiring.facilities() : program_facilities());
    if (!probe.all_required) {
        show_dependency_error(dialogs, probe.missing_required);
        return 1;
    }

    log::info("Application: " + std::string(settings::APP_NAME) + " V" + std::string(settings::APP_VERSION));
    log::info("Working directory: " + fs::current_path().string());
    ensure_directories();

    // One retry after a failure. A second failure ends the run with status 1 and shows the box
    // naming the data file.
    if (!initialize_database(wiring.store)) {
        log::error("Failed to initialize database, attempting recovery...");
        if (!initialize_database(wiring.store)) {
            error_box(dialogs, QStringLiteral("Fatal Error"),
                      QStringLiteral("Database initialization failed. Please delete data/quorvex_fbr_data.db and restart."),
                      "Database initialization failed. Please delete data/quorvex_fbr_data.db and restart.");
            return 1;
        }
    }

    // Needs the store to be initialized, because the theme is read from its settings.
    apply_skin_theme(wiring.store().get_setting("skin_theme"));

    const SignIn sign_in = show_login_dialog(wiring.services);
    // Checked first, so an interrupt during either dialog ends with status 0 and its own log line
    // instead of "Login cancelled".
    if (platform::interrupted()) return interrupted_exit();
    if (sign_in.exit_requested) return 0;
    if (!sign_in.user) {
        log::info("Login cancelled");
        return 0;
    }

    launch_main_app(*sign_in.user, wiring.services, wiring.extensions);
    if (platform::interrupted()) return interrupted_exit();
    log::info("Application closed normally");
    return 0;
}

}  // namespace

fs::path setup_paths() {
    const fs::path folder = utils::frozen_path::get_app_path();
    fs::current_path(folder);
    return folder;
}

void ensure_directories() {
    // The storage folders are made under the parent of the storage path, while data and assets are
    // made under the working folder. Folders that already exist are left as they are.
    const fs::path home = settings::get_storage_path("..");
    for (const char* folder : {"storage/invoices", "storage/pdf_exports", "storage/backups", "storage/exports",
                               "storage/logs", "storage/imports"})
        fs::create_directories(home / folder);
    for (const char* folder : {"storage", "data", "assets"}) fs::create_directories(fs::current_path() / folder);
    log::debug("Storage directories verified");
}

bool initialize_database(const StoreAccess& store) {
    try {
        database::DatabaseManager& db = store();
        db.create_tables();
        db.check_schema_updates();
        db.seed_data();
        // The connection lock is held through every check query and released when the function
        // leaves, including when it leaves by a throw.
        std::lock_guard lock(db.conn_lock());
        for (const char* table : {"settings", "users", "buyers", "history", "branches"}) {
            const auto rows =
                db.conn().execute("SELECT name FROM sqlite_master WHERE type='table' AND name=?", {std::string(table)});
            // A missing table throws into the handler below, so it is logged like any other
            // failure and the result is false.
            if (rows.empty()) throw std::runtime_error("Critical table '" + std::string(table) + "' not found");
        }
        log::info("Database initialized and verified successfully");
        return true;
    } catch (const std::exception& error) {
        log::error(std::string("Database initialization failed: ") + error.what());
    } catch (...) {
        log::error("Database initialization failed: unknown error");
    }
    return false;
}

void show_dependency_error(DialogService& dialogs, const std::vector<std::string>& missing) {
    const std::string names = join_names(missing);
    try {
        dialogs.error(nullptr, QStringLiteral("Missing Dependencies"),
                      QStringLiteral("Missing required dependencies:\n\n") + QString::fromStdString(names));
    } catch (...) {
        print_line("ERROR: Missing required dependencies:");
        print_line("  " + names);
    }
}

SignIn show_login_dialog(GuiServices services) {
    log::info("Showing login dialog");
    SignIn result;
    show_credential_popup_if_first_run(nullptr, services);
    // An interrupt during the first-run popup returns no user and no exit request, and the sign-in
    // dialog is never shown.
    if (platform::interrupted()) return result;
    result.user = gui::show_login_dialog(nullptr, services, &result.exit_requested);
    return result;
}

void launch_main_app(const database::UserRow& user, GuiServices services, const AppExtensions& extensions) {
    log::info("Launching main application for user: " + user.username);
    // QPointer becomes null when the window is destroyed, so the later deletes and the timer's
    // check never reach a dead window.
    QPointer<FBRApp> window = new FBRApp(user, services, extensions);
    // The window ends the event loop when it is destroyed: by a confirmed close, a logout or a restart.
    QObject::connect(window, &QObject::destroyed, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    // Copied, so the delayed call does not depend on the caller's extensions object still
    // existing.
    const auto on_ready = extensions.on_ready;
    // The window is the timer's context, so the call is dropped if the window is gone before the
    // 1500 ms have passed.
    QTimer::singleShot(1500, window, guarded("start-up on-ready call", [window, on_ready] {
        if (window && on_ready) on_ready(*window);
    }));
    window->show();
    if (platform::interrupted()) {
        delete window;
        return;
    }
    QApplication::exec();
    delete window;  // still there only when the run was interrupted
}

// Status 0 can come only from run_sequence. Any exception, of any type, is logged, shown and
// turned into status 1.
int run_startup(const StartupWiring& wiring) {
    try {
        return run_sequence(wiring);
    } catch (const std::exception& error) {
        log::error(std::string("Fatal error: ") + error.what());
        error_box(wiring.services.dialogs, QStringLiteral("Fatal Error"),
                  QStringLiteral("A fatal error occurred:\n\n") + QString::fromStdString(error.what()) +
                      QStringLiteral("\n\nCheck the log file for details."),
                  std::string("FATAL ERROR: ") + error.what());
    } catch (...) {
        log::error("Fatal error: unknown error");
        error_box(wiring.services.dialogs, QStringLiteral("Fatal Error"),
                  QStringLiteral("A fatal error occurred:\n\nunknown error\n\nCheck the log file for details."),
                  "FATAL ERROR: unknown error");
    }
    return 1;
}

}  // namespace quorvex::gui::startup
