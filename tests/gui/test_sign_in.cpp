// The sign-in dialog and the first-run credentials dialog, with the real store in a temporary folder
// and stand-ins for message boxes and the clipboard.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/dialogs/first_run_dialog.h"
#include "gui/dialogs/login_dialog.h"
#include "gui/dialogs/login_result.h"
#include "support/gui/widget_driver.h"
#include "support/gui/window_test.h"
#include "support/log_capture.h"

namespace gui = quorvex::gui;
namespace qlog = quorvex::log;
using quorvex::test::DialogKind;
using quorvex::test::LogCapture;
using quorvex::test::make_user;
using quorvex::test::test_store;

namespace {

// Fixture with one shown login dialog whose callback counts how often it runs and keeps the last
// user passed to it.
class SignIn : public quorvex::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        calls = 0;
        // The callback runs only on a successful sign-in, so calls stays 0 in every failing case.
        dialog = std::make_unique<gui::LoginDialog>(nullptr, services, [this](const quorvex::database::UserRow& user) {
            ++calls;
            signed_in = user;
        });
        // The dialog is shown so that visibility and focus checks mean something.
        dialog->show();
    }

    // Only fills the two entries; each test chooses whether to submit by clicking or by pressing
    // Return.
    void enter(const QString& user, const QString& password) {
        dialog->username_entry()->setText(user);
        dialog->password_entry()->setText(password);
    }

    // Reads at most 100 audit rows of action "LOGIN"; tests compare counts taken before and after
    // an attempt.
    std::vector<quorvex::database::AuditRow> logins() {
        std::vector<quorvex::database::AuditRow> found;
        for (auto& row : test_store().get_audit_logs(100, std::string("LOGIN"))) found.push_back(row);
        return found;
    }

    std::unique_ptr<gui::LoginDialog> dialog;
    int calls = 0;
    std::optional<quorvex::database::UserRow> signed_in;
};

using SignInWindow = quorvex::test::WindowTest;
using FirstRun = quorvex::test::WindowTest;

}  // namespace

TEST_F(SignIn, RightPasswordSavesTheUserSettingsAuditsAndCallsBackOnce) {
    const auto alice = make_user("alice", "secret-1", "Alice Able", "Accountant");
    // Taking the count first lets the test assert exactly one new row, whatever earlier tests left
    // in the store.
    const auto before = logins().size();
    LogCapture capture;
    // The blanks around the name must not stop the match, and the stored setting is the bare
    // "alice".
    enter(QStringLiteral("  alice "), QStringLiteral("secret-1"));
    dialog->login_button()->click();

    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(signed_in);
    EXPECT_EQ(signed_in->id, alice.id);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // A successful sign-in shows no message box at all.
    EXPECT_TRUE(dialogs.calls.empty());
    auto& store = test_store();
    EXPECT_EQ(store.get_setting("current_user_id"), std::to_string(alice.id));
    EXPECT_EQ(store.get_setting("current_username"), "alice");
    EXPECT_EQ(store.get_setting("current_user_role"), "Accountant");
    EXPECT_EQ(store.get_setting("current_user_fullname"), "Alice Able");
    const auto audit = logins();
    ASSERT_EQ(audit.size(), before + 1);
    // front() is checked as the new row, so the newest entry is expected first.
    EXPECT_EQ(audit.front().table_name.value_or(""), "users");
    EXPECT_EQ(audit.front().record_id.value_or(0), alice.id);
    EXPECT_EQ(audit.front().details.value_or(""), "User alice (Accountant) logged in successfully");
    EXPECT_TRUE(capture.contains(qlog::Level::Info, "User logged in: alice (Accountant)"));
}

// Covers a wrong password with a padded name, an unknown name, a deactivated user with the right
// password, and a password made only of blanks. All four must give the same message.
TEST_F(SignIn, WrongPasswordUnknownAndDeactivatedUsersAllGetLoginFailed) {
    make_user("bob", "right-pass", "", "Cashier");
    const auto carol = make_user("carol", "carol-pass", "Carol", "Cashier");
    test_store().deactivate_user(carol.id);
    const auto before = logins().size();

    struct Case {
        QString user, password;
    };
    for (const Case& c : {Case{" bob ", "wrong-pass"}, Case{"nobody", "whatever"}, Case{"carol", "carol-pass"},
                          Case{"bob", "   "}}) {
        LogCapture capture;
        // Cleared each round so that index 0 is this round's message box.
        dialogs.clear();
        enter(c.user, c.password);
        dialog->login_button()->click();
        ASSERT_EQ(dialogs.calls.size(), 1u) << c.user.toStdString();
        EXPECT_EQ(dialogs.calls[0].kind, DialogKind::Error);
        EXPECT_EQ(dialogs.calls[0].title, "Login Failed");
        EXPECT_EQ(dialogs.calls[0].text, "Invalid username or password.\n\nPlease check your credentials and try again.");
        // Each failure empties the password, moves focus back to it and keeps the name exactly as
        // typed.
        EXPECT_TRUE(dialog->password_entry()->text().isEmpty());
        EXPECT_EQ(dialog->focusWidget(), dialog->password_entry());
        EXPECT_EQ(dialog->username_entry()->text(), c.user);
        EXPECT_TRUE(dialog->login_button()->isEnabled());
        EXPECT_EQ(dialog->login_button()->text(), "LOGIN");
        // The log names the user as typed, blanks included.
        EXPECT_TRUE(capture.contains(qlog::Level::Warning, "Failed login attempt for user: " + c.user.toStdString()));
    }
    // After four failures nothing has signed in, the dialog is still open and no login audit rows
    // were added.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(logins().size(), before);
}

TEST_F(SignIn, EmptyEntriesAskForThemAndEnterWalksFromNameToPassword) {
    // A name made only of blanks counts as empty, unlike the blank password in the previous test.
    enter(QStringLiteral("   "), QStringLiteral("x"));
    dialog->login_button()->click();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs.calls[0].title, "Required");
    EXPECT_EQ(dialogs.calls[0].text, "Please enter your username.");
    EXPECT_EQ(dialog->focusWidget(), dialog->username_entry());

    dialogs.clear();
    enter(QStringLiteral("alice"), QString());
    // Return on the name entry moves focus to the password without validating.
    QTest::keyClick(dialog->username_entry(), Qt::Key_Return);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(dialog->focusWidget(), dialog->password_entry());
    // Return on the password entry submits, so the empty password is reported there.
    QTest::keyClick(dialog->password_entry(), Qt::Key_Return);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Please enter your password.");
    EXPECT_EQ(dialog->focusWidget(), dialog->password_entry());
    EXPECT_EQ(calls, 0);
}

TEST_F(SignIn, CancelAsksAndOnlyYesLeaves) {
    enter(QStringLiteral("alice"), QStringLiteral("typed"));
    // The yes/no answer given to the next confirmation; "No" must leave the dialog and both
    // entries untouched.
    dialogs.yes_no_answers = {false};
    dialog->close();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Exit");
    EXPECT_EQ(dialogs.calls[0].text, "Are you sure you want to exit the application?");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->username_entry()->text(), "alice");
    EXPECT_EQ(dialog->password_entry()->text(), "typed");
    EXPECT_FALSE(dialog->exit_requested());

    LogCapture capture;
    dialogs.yes_no_answers = {true};
    // Escape goes through the same confirmation as close(); with "Yes" the dialog is rejected and
    // marks the exit.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->exit_requested());
    EXPECT_FALSE(dialog->result_row());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(capture.contains(qlog::Level::Info, "Login cancelled by user"));
}

TEST_F(SignIn, StoreFailureIsShownAndTheDialogStays) {
    make_user("dave", "dave-pass", "Dave", "Cashier");
    // The store is closed so the sign-in lookup fails, then reopened right after the click so the
    // checks and later tests have it back.
    test_store().close();
    LogCapture capture;
    enter(QStringLiteral("dave"), QStringLiteral("dave-pass"));
    dialog->login_button()->click();
    test_store().initialize_connection();

    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Error");
    EXPECT_TRUE(dialogs.calls[0].text.startsWith("An error occurred during login: ")) << dialogs.calls[0].text.toStdString();
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "Login error: "));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->login_button()->isEnabled());
    // Unlike a wrong password, a store failure leaves the typed password in place.
    EXPECT_EQ(dialog->password_entry()->text(), "dave-pass");
    EXPECT_EQ(calls, 0);
}

TEST_F(SignInWindow, TitleTextsAndMaskedPassword) {
    // Built without a sign-in callback, since only its fixed texts and sizes are checked.
    gui::LoginDialog dialog(nullptr, services);
    EXPECT_EQ(dialog.windowTitle(), "Quorvex FBR Enterprise System - User Login");
    EXPECT_EQ(dialog.size(), QSize(450, 420));
    EXPECT_EQ(dialog.username_entry()->placeholderText(), "Enter your username");
    EXPECT_EQ(dialog.password_entry()->placeholderText(), "Enter your password");
    EXPECT_EQ(dialog.password_entry()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.password_entry()->size(), QSize(300, 38));
    EXPECT_EQ(dialog.login_button()->height(), 45);
    bool subtitle = false;
    for (auto* label : dialog.findChildren<QLabel*>())
        subtitle = subtitle || label->text() == "Digital Invoicing Platform V10.1";
    EXPECT_TRUE(subtitle);
}

// The one test of this program that takes the store's first-run credentials.
TEST_F(FirstRun, CredentialsShowOnceAndCopyPutsExactlyTheTextOnTheClipboard) {
    QString shown;
    // Runs when the popup is shown: it records the text, checks the popup, then clicks Copy, which
    // also closes the popup.
    quorvex::test::when_shown<gui::FirstRunDialog>([&](gui::FirstRunDialog& popup) {
        shown = popup.text_box()->toPlainText();
        EXPECT_TRUE(popup.text_box()->isReadOnly());
        EXPECT_EQ(popup.windowTitle(), "First-Run Credentials — Save These Now");
        // What the buttons show ("&&" is how a button shows one "&").
        EXPECT_EQ(popup.copy_button()->text().replace("&&", "&"), "Copy to Clipboard & Continue");
        EXPECT_EQ(popup.noted_button()->text(), "I have noted them — Continue");
        popup.copy_button()->click();
    });
    LogCapture capture;
    // True because this is the first call that finds first-run credentials.
    EXPECT_TRUE(gui::show_credential_popup_if_first_run(nullptr, services));
    ASSERT_TRUE(shown.startsWith("QUORVEX FBR ENTERPRISE SYSTEM — FIRST-RUN CREDENTIALS\n")) << shown.toStdString();
    // Exactly three " : " label-value separators appear in the whole text.
    EXPECT_EQ(shown.count(QStringLiteral(" : ")), 3);
    EXPECT_TRUE(shown.endsWith('\n'));
    EXPECT_EQ(desktop.clipboard_text(), shown);
    EXPECT_EQ(desktop.clipboard_writes, 1);
    // The line at index 5, the sixth line, is taken as the admin line; the value after its " : "
    // must appear in no captured log message.
    const QString admin_line = shown.section('\n', 5, 5);
    EXPECT_FALSE(capture.any_contains(admin_line.section(" : ", 1).toStdString()));

    // Handed out once: the next call shows nothing.
    EXPECT_FALSE(gui::show_credential_popup_if_first_run(nullptr, services));
}

TEST_F(FirstRun, ClosingTheWindowGoesOnLikeContinue) {
    // The dialog is given its own text, so the store's credentials are not involved here.
    gui::FirstRunDialog popup(nullptr, services, QStringLiteral("text\n"));
    quorvex::test::when_shown<gui::FirstRunDialog>([](gui::FirstRunDialog& shown) { shown.close(); });
    popup.exec();
    // Closing with the window's close button copies nothing and raises no message.
    EXPECT_EQ(desktop.clipboard_writes, 0);
    EXPECT_TRUE(dialogs.calls.empty());
    // The same dialog can be run again; the "noted" button accepts it.
    quorvex::test::when_shown<gui::FirstRunDialog>([](gui::FirstRunDialog& shown) { shown.noted_button()->click(); });
    EXPECT_EQ(popup.exec(), QDialog::Accepted);
}

TEST(LoginResultView, DefaultsAndTexts) {
    quorvex::database::UserRow row;
    row.id = 7;
    row.username = "erin";
    row.role = "Admin";
    // The row has no full name, email, branch or active flag set, so the checks below show the
    // fallbacks.
    const gui::LoginResult result(row);
    // With no full name, the display name falls back to the username.
    EXPECT_EQ(result.display_name(), "erin");
    EXPECT_TRUE(result.is_admin());
    EXPECT_TRUE(result.has_permission("create_invoice"));
    EXPECT_EQ(result.branch_id(), 1);
    EXPECT_EQ(result.is_active(), 1);
    EXPECT_EQ(result.to_string(), "LoginResult(id=7, username=erin, role=Admin)");
    EXPECT_EQ(quorvex::json::dumps(result.to_dict()),
              R"({"id": 7, "username": "erin", "full_name": "erin", "email": "", "role": "Admin", "branch_id": 1, "is_active": 1})");
    // The admin check is case-sensitive: "admin" in lower case is not an admin.
    row.role = "admin";
    EXPECT_FALSE(gui::LoginResult(row).is_admin());
}
