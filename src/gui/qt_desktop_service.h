#pragma once
// DesktopService with QDesktopServices, the system clipboard and QProcess::startDetached.

#include <functional>

#include <QStringList>

#include "gui/desktop_service.h"

namespace quorvex::gui {

// How this run was started, for restart_program().
struct RestartCommand {
    QString program;          // the executable's full path
    QStringList arguments;    // the original command line after the program name, Qt's options included
    QString working_folder;   // the application folder
    std::function<void()> release_guard;  // gives up the single-instance guard
    std::function<void()> retake_guard;   // takes it again when the new run could not start
};

class QtDesktopService final : public DesktopService {
public:
    explicit QtDesktopService(RestartCommand restart);

    bool open_url(const QUrl& url) override;
    bool open_file(const QString& path) override;
    bool show_in_file_manager(const QString& path) override;
    void set_clipboard_text(const QString& text) override;
    QString clipboard_text() const override;
    bool restart_program() override;

    // The process id of the run that restart_program() started, 0 before.
    qint64 restarted_pid() const { return restarted_pid_; }

private:
    RestartCommand restart_;
    qint64 restarted_pid_ = 0;
};

}  // namespace quorvex::gui
