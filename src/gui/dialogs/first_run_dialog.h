#pragma once
// The first-run credentials dialog: in the one run in which the store created the seed users, their
// user names and temporary passwords are shown once, before the sign-in. The text lives only in
// memory and is never logged.

#include <QDialog>

#include "gui/services.h"

class QPlainTextEdit;
class QPushButton;

namespace quorvex::gui {

class FirstRunDialog : public QDialog {
    Q_OBJECT
public:
    FirstRunDialog(QWidget* parent, GuiServices services, const QString& credentials);

    QPlainTextEdit* text_box() const { return text_; }
    QPushButton* copy_button() const { return copy_; }
    QPushButton* noted_button() const { return noted_; }

private:
    GuiServices services_;
    QString credentials_;
    QPlainTextEdit* text_;
    QPushButton* copy_;
    QPushButton* noted_;
};

// Takes the pending credentials from the store and, when there are any, shows them over `parent`
// until the dialog is closed. Returns whether it was shown. Never throws: a failure is logged at
// DEBUG as "Credential popup error: " and the start-up goes on.
bool show_credential_popup_if_first_run(QWidget* parent, GuiServices services);

}  // namespace quorvex::gui
