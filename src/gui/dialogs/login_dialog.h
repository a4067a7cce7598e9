#pragma once
// The sign-in dialog. Every run passes it before the main window exists.
//
// Modal; the creator runs exec() and reads result() afterwards. A successful sign-in writes the
// settings of the signed-in user (current_user_id, current_username, current_user_role,
// current_user_fullname) and a LOGIN audit record, calls the callback once with the row and closes
// the dialog (accepted). Closing the window (or Escape) asks "Exit"; Yes closes it rejected with
// exit_requested() true, and the program then ends with status 0. GUI thread only.

#include <functional>
#include <optional>

#include <QDialog>

#include "core/database/rows.h"
#include "gui/services.h"

class QLineEdit;
class QPushButton;

namespace quorvex::gui {

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    using SuccessCallback = std::function<void(const database::UserRow&)>;

    LoginDialog(QWidget* parent, GuiServices services, SuccessCallback on_success = {});

    const std::optional<database::UserRow>& result_row() const { return result_; }
    bool exit_requested() const { return exit_requested_; }

    QLineEdit* username_entry() const { return username_; }
    QLineEdit* password_entry() const { return password_; }
    QPushButton* login_button() const { return login_; }

    // LOGIN: checks the entries and signs in.
    void sign_in();

public slots:
    // The window's close button and Escape: asks before leaving.
    void reject() override;

private:
    void reset_button();
    void on_success(const database::UserRow& user);

    GuiServices services_;
    SuccessCallback callback_;
    std::optional<database::UserRow> result_;
    bool exit_requested_ = false;
    QLineEdit* username_;
    QLineEdit* password_;
    QPushButton* login_;
};

// Opens the sign-in dialog over `parent`, waits until it is gone and returns the signed-in row, or
// nothing (then `exit_requested`, when given, tells whether the user confirmed leaving the program).
std::optional<database::UserRow> show_login_dialog(QWidget* parent, GuiServices services,
                                                   bool* exit_requested = nullptr);

// Centres a window of this size on the primary screen.
void center_on_screen(QWidget* window, int width, int height);

}  // namespace quorvex::gui
