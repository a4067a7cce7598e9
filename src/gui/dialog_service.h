#pragma once
// Every message box, file dialog and text prompt of the program goes through this interface, so that
// tests answer them without a window (tests/support/gui/fake_dialog_service.h).
//
// Calls are made on the GUI thread only. Each call returns once the user has answered; `parent` may be
// null (a box over no window) and is never owned.

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace quorvex::gui {

enum class MessageKind { Information, Warning, Error };

// What an open or save dialog proposes. `filters` are Qt filter texts such as "CSV Files (*.csv)".
struct FileDialogOptions {
    QString title;
    QString folder;          // the folder it opens in; empty for the current folder
    QString proposed_name;   // save dialogs: the file name offered
    QString default_suffix;  // save dialogs: added when the user types a name without one ("json")
    QStringList filters;
};

class DialogService {
public:
    virtual ~DialogService() = default;

    virtual void show_message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) = 0;
    // A Yes/No box; true for Yes. Closing the box counts as No.
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> open_file(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual std::optional<QString> save_file(QWidget* parent, const FileDialogOptions& options) = 0;
    // A one-line prompt prefilled with `initial`; nothing when cancelled.
    virtual std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& prompt,
                                            const QString& initial = {}) = 0;

    void info(QWidget* parent, const QString& title, const QString& text) {
        show_message(parent, MessageKind::Information, title, text);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) {
        show_message(parent, MessageKind::Warning, title, text);
    }
    void error(QWidget* parent, const QString& title, const QString& text) {
        show_message(parent, MessageKind::Error, title, text);
    }
};

}  // namespace quorvex::gui
