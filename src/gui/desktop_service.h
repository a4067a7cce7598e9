#pragma once
// What the program asks of the desktop: opening a file or a web address with the user's programs,
// showing a file in the file manager, the clipboard, and starting the program again. Tests use the
// recording fake in tests/support/gui/fake_desktop_service.h.
//
// Calls are made on the GUI thread only.

#include <QString>
#include <QUrl>

namespace quorvex::gui {

class DesktopService {
public:
    virtual ~DesktopService() = default;

    // True when the desktop accepted the request (not that a program actually showed it).
    virtual bool open_url(const QUrl& url) = 0;
    virtual bool open_file(const QString& path) = 0;
    virtual bool show_in_file_manager(const QString& path) = 0;

    // Replaces the clipboard's content by `text` (the clipboard is emptied first).
    virtual void set_clipboard_text(const QString& text) = 0;
    virtual QString clipboard_text() const = 0;

    // Starts a new run of this program with the command line of the running one, after giving up the
    // single-instance guard so that the new run can take it. The caller then ends the running copy.
    // False when the new run could not be started; the guard has then been taken back.
    virtual bool restart_program() = 0;
};

}  // namespace quorvex::gui
