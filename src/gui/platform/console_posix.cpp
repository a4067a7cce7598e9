/*
 * Turns SIGINT into one byte on a socket pair that a QSocketNotifier watches. The handler
 * therefore only writes, and the exit happens in the event loop on the GUI thread. Until
 * install_interrupt_handler() runs, SIGINT keeps its default action.
 */
#include "gui/platform/console.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace quorvex::gui::platform {
namespace {

std::atomic<bool> g_interrupted{false};
// Both are -1 until installed; slot 0 is written by the handler and slot 1 is read by the
// notifier.
int g_signal_fds[2] = {-1, -1};

void on_interrupt(int) {
    // Only async-signal-safe work here: the event loop reads the byte and does the rest.
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signal_fds[0], &byte, 1);
}

}  // namespace

void keep_running_without_console() { ::signal(SIGPIPE, SIG_IGN); }

void discard_console_output() {
    std::fflush(stdout);
    std::fflush(stderr);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd < 0) return;
    ::dup2(null_fd, STDOUT_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
    ::close(null_fd);
}

void install_interrupt_handler() {
    // A second call finds the pair already made and returns, so there is only one notifier and one
    // handler.
    if (g_signal_fds[0] >= 0) return;
    // If the pair cannot be made, nothing is installed and SIGINT stays fatal.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_fds) != 0) return;
    auto* notifier = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(g_signal_fds[1], &byte, 1);
        g_interrupted = true;
        QCoreApplication::exit(0);  // ends the modal loops of dialogs as well as the main loop
    });
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
}

bool interrupted() { return g_interrupted; }

bool display_available() {
    // Any of these set to a non-empty value counts as reachable; an empty value counts as unset.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace quorvex::gui::platform
