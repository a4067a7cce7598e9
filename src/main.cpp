// QuorvexFBR: the desktop program. Everything it does lives in src/gui; this is the entry point.

#include "gui/startup/program.h"

#ifdef QUORVEX_STARTUP_BENCH
#include "startup_shown_hook.h"
#endif

int main(int argc, char** argv) {
    quorvex::gui::startup::ProgramWiring wiring;
#ifdef QUORVEX_STARTUP_BENCH
    // Benchmark build only: reports the moment the sign-in dialog is first painted, then ends.
    wiring.on_application_ready = [](quorvex::gui::GuiServices) { install_startup_shown_hook(); };
#endif
    return quorvex::gui::startup::run_program(argc, argv, wiring);
}
