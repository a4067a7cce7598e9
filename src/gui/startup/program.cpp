/*
 * Runs the process behind main(): first the command line, then the console, the working folder and
 * the log, then the application object, the services and the start-up sequence. Each stage that
 * fails returns its exit status before the next stage begins, so --help needs no display. The
 * services are owned here and passed on by reference, so they live until run_startup returns.
 */
#include "gui/startup/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/security/single_instance.h"
#include "gui/guard.h"
#include "gui/platform/console.h"
#include "gui/qt_dialog_service.h"
#include "gui/startup/command_line.h"
#include "gui/startup/daily_log.h"
#include "config/settings.h"
#include "utils/frozen_path.h"
#include "utils/log.h"

namespace quorvex::gui::startup {

int run_program(int argc, char** argv, const ProgramWiring& wiring) {
    platform::keep_running_without_console();
    // Kept as given: a restart repeats the command line exactly, the toolkit's options included.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandOutcome command = read_command_line(without_toolkit_options(arguments));
    if (!command.start) {
        // Written byte for byte and flushed, because the process ends right after.
        std::fwrite(command.output.data(), 1, command.output.size(), stdout);
        std::fflush(stdout);
        return command.exit_status;
    }

    std::filesystem::path folder;
    try {
        // In the packaged build, console output is dropped and the log stops echoing to the
        // console.
        if (utils::frozen_path::is_frozen()) {
            platform::discard_console_output();
            log::set_console(false);
        }
        folder = setup_paths();
        setup_logging(config::settings::get_storage_path("logs"));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // Checked before the application object exists, so the failure can still be logged and
    // returned as status 1.
    if (!platform::display_available()) {
        const std::string text = "No display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset)";
        log::error("Fatal error: " + text);
        std::printf("FATAL ERROR: %s\n", text.c_str());
        return 1;
    }

    GuardedApplication app(argc, argv);
    // The event loop ends when launch_main_app sees the main window destroyed, not when the last
    // window closes.
    app.setQuitOnLastWindowClosed(false);
    platform::install_interrupt_handler();

    QStringList restart_arguments;
    for (const auto& argument : arguments) restart_arguments << QString::fromStdString(argument);
    RestartCommand restart{QCoreApplication::applicationFilePath(), restart_arguments,
                           QString::fromStdString(folder.string()), [] { security::release_single_instance(); },
                           [] { security::enforce_single_instance(kInstanceKey); }};
    std::unique_ptr<DialogService> dialogs =
        wiring.make_dialogs ? wiring.make_dialogs() : std::make_unique<QtDialogService>();
    std::unique_ptr<DesktopService> desktop =
        wiring.make_desktop ? wiring.make_desktop(restart) : std::make_unique<QtDesktopService>(restart);
    const GuiServices services{*dialogs, *desktop};
    if (wiring.on_application_ready) wiring.on_application_ready(services);

    // The two empty braces clear the store's default and leave the instance guard unset, so
    // run_sequence falls back to the security library's guard. The store is filled in on the next
    // line.
    StartupWiring startup{services, {}, {}, wiring.facilities, wiring.extensions ? wiring.extensions() : installed_extensions()};
    startup.store = wiring.store ? wiring.store : [] () -> database::DatabaseManager& { return database::db(); };
    return run_startup(startup);
}

}  // namespace quorvex::gui::startup
