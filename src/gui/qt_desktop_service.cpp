/*
 * Implements DesktopService with Qt. URLs and files go to QDesktopServices, and folders go to the
 * platform file-manager helper. restart_program() starts a detached new run from the stored
 * command.
 */
#include "gui/qt_desktop_service.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

#include "gui/platform/file_manager.h"
#include "utils/log.h"

namespace quorvex::gui {

QtDesktopService::QtDesktopService(RestartCommand restart) : restart_(std::move(restart)) {}

bool QtDesktopService::open_url(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool QtDesktopService::open_file(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool QtDesktopService::show_in_file_manager(const QString& path) { return platform::show_in_file_manager(path); }

void QtDesktopService::set_clipboard_text(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QString QtDesktopService::clipboard_text() const { return QGuiApplication::clipboard()->text(); }

bool QtDesktopService::restart_program() {
    // The new run must find the guard free, or it would refuse itself as a second copy.
    if (restart_.release_guard) restart_.release_guard();
    qint64 pid = 0;
    const bool started =
        QProcess::startDetached(restart_.program, restart_.arguments, restart_.working_folder, &pid);
    // Retaking the guard keeps this still-running process the single instance after a failed
    // start.
    if (!started) {
        log::error("Could not restart the application: " + restart_.program.toStdString());
        if (restart_.retake_guard) restart_.retake_guard();
        return false;
    }
    // Set only on success, so restarted_pid() stays 0 after a failed attempt.
    restarted_pid_ = pid;
    log::info("Application restarted (process " + std::to_string(pid) + ")");
    return true;
}

}  // namespace quorvex::gui
