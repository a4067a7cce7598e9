/*
 * Implements the exception guard. run_guarded catches any exception from an action and logs it,
 * and GuardedApplication routes each event delivery through it.
 */
#include "gui/guard.h"

#include <exception>

#include "utils/log.h"

namespace quorvex::gui {

bool run_guarded(std::string_view where, const std::function<void()>& action) noexcept {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        // Logging is wrapped again because the function is noexcept; an exception thrown by the
        // logger here would end the program.
        try {
            log::error("Unhandled error in " + std::string(where) + ": " + error.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            log::error("Unhandled error in " + std::string(where) + ": unknown exception");
        } catch (...) {
        }
    }
    return false;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // If delivery throws, handled stays false, so the event counts as not handled.
    run_guarded("event handling", [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace quorvex::gui
