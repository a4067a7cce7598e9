/*
 * Builds the sign-in dialog, checks that both entries are filled, asks the store to authenticate
 * them and, on success, records the user in the settings and the audit log before closing
 * accepted. A failed or throwing check restores the button for another try. Closing or Escape goes
 * through a Yes/No question and, on Yes, marks that the user wants to exit. show_login_dialog runs
 * one dialog modally and passes the row out through the success callback. center_on_screen is
 * defined here as well.
 */
#include "gui/dialogs/login_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "config/settings.h"
#include "core/database/database_manager.h"
#include "gui/guard.h"
#include "gui/style.h"
#include "utils/log.h"

namespace quorvex::gui {
namespace {

// Shared by the constructor and reset_button, so the label restored after a failed attempt matches
// the first one.
constexpr const char* kLoginText = "LOGIN";

// Passes the view's explicit size, so a view that is not null-terminated is still converted
// correctly.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLineEdit* make_entry(const QString& placeholder) {
    auto* entry = new QLineEdit;
    entry->setFixedSize(300, 38);
    entry->setPlaceholderText(placeholder);
    entry->setFont(fonts::body());
    return entry;
}

QLabel* make_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(fonts::body());
    label->setFixedWidth(300);
    return label;
}

}  // namespace

// The size is fixed even when there is no primary screen; only the move depends on one. The full
// screen geometry is used. For example, a 1920×1080 screen at (0,0) and a 450×420 window give
// (960−225, 540−210) = (735, 330).
void center_on_screen(QWidget* window, int width, int height) {
    window->setFixedSize(width, height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.x() + area.width() / 2 - width / 2, area.y() + area.height() / 2 - height / 2);
    }
}

LoginDialog::LoginDialog(QWidget* parent, GuiServices services, SuccessCallback on_success)
    : QDialog(parent), services_(services), callback_(std::move(on_success)) {
    setWindowTitle(qs(config::settings::APP_NAME) + QStringLiteral(" - User Login"));
    setModal(true);
    center_on_screen(this, 450, 420);

    auto* title = new QLabel(QStringLiteral("QUORVEX FBR SYSTEM"));
    title->setFont(fonts::heading_xl());
    set_text_color(title, QColor("#3B8ED0"));
    auto* subtitle = new QLabel(QStringLiteral("Digital Invoicing Platform V") + qs(config::settings::APP_VERSION));
    subtitle->setFont(make_font(QStringLiteral("Arial"), 11));
    set_text_color(subtitle, QColor("gray"));

    username_ = make_entry(QStringLiteral("Enter your username"));
    password_ = make_entry(QStringLiteral("Enter your password"));
    password_->setEchoMode(QLineEdit::Password);
    // The program's style masks with "•".

    login_ = new QPushButton(QString::fromLatin1(kLoginText));
    login_->setFixedSize(300, 45);
    login_->setFont(fonts::heading_sm());
    style_button(login_, {QColor("#3B8ED0")});
    // Enter belongs to the entries; the dialog must not press the button on its own as well.
    login_->setAutoDefault(false);
    // Both the auto-default and default flags are cleared, so Enter reaches only the entry
    // handlers below.
    login_->setDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(6);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(make_label(QStringLiteral("Username:")), 0, Qt::AlignHCenter);
    layout->addWidget(username_, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(make_label(QStringLiteral("Password:")), 0, Qt::AlignHCenter);
    layout->addWidget(password_, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(login_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // Enter in the user name only moves focus on. Enter in the password and the button both run
    // the same sign_in.
    on(username_, &QLineEdit::returnPressed, this, "sign-in user name", [this] { password_->setFocus(); });
    on(password_, &QLineEdit::returnPressed, this, "sign-in", [this] { sign_in(); });
    on(login_, &QPushButton::clicked, this, "sign-in", [this] { sign_in(); });
    username_->setFocus();

    log::info("LoginDialog initialized");
}

// Only the failure paths call this; on success the dialog closes with the button still disabled.
void LoginDialog::reset_button() {
    login_->setEnabled(true);
    login_->setText(QString::fromLatin1(kLoginText));
}

void LoginDialog::sign_in() {
    // The raw text is kept for the failure log, while the check and the store use the trimmed
    // name. A name of only spaces therefore counts as empty. The password is not trimmed, so its
    // spaces matter.
    const QString typed_name = username_->text();
    const std::string username = typed_name.trimmed().toStdString();
    const std::string password = password_->text().toStdString();
    if (username.empty()) {
        services_.dialogs.warning(this, QStringLiteral("Required"), QStringLiteral("Please enter your username."));
        username_->setFocus();
        return;
    }
    if (password.empty()) {
        services_.dialogs.warning(this, QStringLiteral("Required"), QStringLiteral("Please enter your password."));
        password_->setFocus();
        return;
    }

    // The button stays disabled and reads "Authenticating..." until reset_button runs or the
    // dialog closes.
    login_->setEnabled(false);
    login_->setText(QStringLiteral("Authenticating..."));
    // The password check holds the event loop; draw the button's new text before it starts.
    login_->repaint();

    try {
        // An empty result means the name or password did not match; exceptions go to the catch
        // below.
        const auto user = database::db().authenticate_user(username, password);
        if (user) {
            on_success(*user);
            return;
        }
        log::warning("Failed login attempt for user: " + typed_name.toStdString());
        services_.dialogs.error(this, QStringLiteral("Login Failed"),
                                QStringLiteral("Invalid username or password.\n\nPlease check your credentials and try again."));
        // Only the password is cleared; the user name stays for the next try.
        password_->clear();
        password_->setFocus();
        reset_button();
    } catch (const std::exception& error) {
        log::error(std::string("Login error: ") + error.what());
        services_.dialogs.error(this, QStringLiteral("Error"),
                                QStringLiteral("An error occurred during login: ") + QString::fromStdString(error.what()));
        reset_button();
    }
}

// Runs in a fixed order: the four settings, the audit record, the log line, result_, the callback,
// and then accept(). A missing role is written as "", and a missing or empty full name falls back
// to the user name. result_ is already set when the callback runs.
void LoginDialog::on_success(const database::UserRow& user) {
    auto& store = database::db();
    const std::string role = user.role.value_or("");
    const std::string full_name = user.full_name && !user.full_name->empty() ? *user.full_name : user.username;
    store.save_setting("current_user_id", std::to_string(user.id));
    store.save_setting("current_username", user.username);
    store.save_setting("current_user_role", role);
    store.save_setting("current_user_fullname", full_name);
    store.log_audit("LOGIN", "users", user.id, std::nullopt,
                    "User " + user.username + " (" + role + ") logged in successfully");
    log::info("User logged in: " + user.username + " (" + role + ")");
    result_ = user;
    if (callback_) callback_(user);
    accept();
}

// Answering No leaves the dialog open with nothing changed. On Yes, result_ is cleared and
// exit_requested_ is set before the base reject() closes the dialog.
void LoginDialog::reject() {
    run_guarded("sign-in cancel", [this] {
        if (!services_.dialogs.ask_yes_no(this, QStringLiteral("Exit"),
                                          QStringLiteral("Are you sure you want to exit the application?")))
            return;
        log::info("Login cancelled by user");
        result_.reset();
        exit_requested_ = true;
        QDialog::reject();
    });
}

// The row comes back through the callback into a local captured by reference, which is fine
// because the dialog is destroyed before this function returns. A rejected dialog leaves it empty.
// exit_requested is written only when the pointer is non-null.
std::optional<database::UserRow> show_login_dialog(QWidget* parent, GuiServices services, bool* exit_requested) {
    std::optional<database::UserRow> kept;
    LoginDialog dialog(parent, services, [&kept](const database::UserRow& user) { kept = user; });
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.exec();
    if (exit_requested) *exit_requested = dialog.exit_requested();
    return kept;
}

}  // namespace quorvex::gui
