// The main window shell: title, sidebar and tabs per role, the environment label, closing, logout
// and the audit-log popup, with the real store in a temporary folder and stand-in services.

#include <filesystem>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/settings.h"
#include "gui/main_window/audit_log_window.h"
#include "gui/main_window/fbr_app.h"
#include "gui/startup/startup.h"
#include "support/gui/window_test.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace gui = quorvex::gui;
namespace qlog = quorvex::log;
using quorvex::database::UserRow;
using quorvex::test::LogCapture;
using quorvex::test::make_user;
using quorvex::test::test_store;

namespace {

// These are the seven tab ids in the order every_area registers a builder for them.
const std::vector<gui::TabId> kAllTabs = {gui::TabId::Dashboard, gui::TabId::Buyers,   gui::TabId::Barcodes,
                                          gui::TabId::History,   gui::TabId::Settings, gui::TabId::Help,
                                          gui::TabId::Admin};

// Every area present, as the finished program will have them; builders note their order.
gui::AppExtensions every_area(std::vector<gui::TabId>* built = nullptr, std::vector<std::string>* ran = nullptr) {
    gui::AppExtensions extensions;
    // Each builder records its id when a list is given, then puts a label with the tab's name on
    // the page.
    for (gui::TabId id : kAllTabs)
        extensions.tabs.push_back({id, [id, built](gui::FBRApp&, QWidget& page) {
                                       if (built) built->push_back(id);
                                       (new QVBoxLayout(&page))->addWidget(new QLabel(gui::tab_name(id)));
                                   }});
    // The four sidebar actions append their name to ran when they are run. The name is copied into
    // the closure so that it outlives the loop variable.
    const std::vector<std::pair<gui::SidebarAction, std::string>> actions = {
        {gui::SidebarAction::AutoFillTestData, "auto-fill"},
        {gui::SidebarAction::ValidateInvoice, "validate"},
        {gui::SidebarAction::BulkImport, "bulk import"},
        {gui::SidebarAction::SyncFbrData, "sync"}};
    for (const auto& [action, name] : actions)
        extensions.sidebar.push_back({action, [ran, name = name](gui::FBRApp&) {
                                          if (ran) ran->push_back(name);
                                      }});
    return extensions;
}

// The tab texts are collected in display order, including the spaces around each name.
std::vector<QString> tab_names(const gui::FBRApp& window) {
    std::vector<QString> names;
    for (int i = 0; i < window.tabs()->count(); ++i) names.push_back(window.tabs()->tabText(i));
    return names;
}

class Shell : public quorvex::test::WindowTest {
protected:
    // The window as the start-up makes it after a sign-in (the settings of the signed-in user).
    QPointer<gui::FBRApp> open(const UserRow& user, const gui::AppExtensions& extensions) {
        // The three current_user settings are written before the window is built, as start-up
        // does. A QPointer is returned so that tests can see when the window deletes itself after
        // a close or a logout.
        auto& store = test_store();
        store.save_setting("current_user_id", std::to_string(user.id));
        store.save_setting("current_username", user.username);
        store.save_setting("current_user_role", user.role.value_or(""));
        return new gui::FBRApp(user, services, extensions);
    }

    // This returns up to 100 LOGOUT audit rows. The tests compare counts before and after an
    // action and treat front() as the newest row.
    std::vector<quorvex::database::AuditRow> logouts() { return test_store().get_audit_logs(100, std::string("LOGOUT")); }
};

}  // namespace

TEST_F(Shell, SidebarAndTabsFollowTheRole) {
    struct Case {
        std::string role;
        std::vector<QString> tabs;
        std::vector<QString> buttons;
        std::vector<QString> absent;
    };
    const std::vector<QString> base_tabs = {" Dashboard ", " Buyers ", " Barcodes ", " History ", " Settings ", " Help "};
    auto with_admin = base_tabs;
    with_admin.push_back(" Admin ");
    // Only Admin gets the Admin tab and Audit Logs. Accountant adds Bulk Import and Sync to what
    // Cashier has, and the three invoice buttons are common to these three roles.
    const std::vector<Case> cases = {
        {"Admin", with_admin,
         {"AUTO-FILL TEST DATA", "VALIDATE INVOICE", "EXPORT PDF", "📥 Bulk Import", "🔄 Sync FBR Data", "📋 Audit Logs", "🚪 Logout"},
         {}},
        {"Accountant", base_tabs,
         {"AUTO-FILL TEST DATA", "VALIDATE INVOICE", "EXPORT PDF", "📥 Bulk Import", "🔄 Sync FBR Data", "🚪 Logout"},
         {"📋 Audit Logs"}},
        {"Cashier", base_tabs, {"AUTO-FILL TEST DATA", "VALIDATE INVOICE", "EXPORT PDF", "🚪 Logout"},
         {"📥 Bulk Import", "🔄 Sync FBR Data", "📋 Audit Logs"}},
        // Role names are compared literally; an unknown role has no capability.
        {"admin", base_tabs, {"🚪 Logout"}, {"📥 Bulk Import", "🔄 Sync FBR Data", "📋 Audit Logs"}},
    };
    for (const auto& c : cases) {
        // Each role gets a fresh capture, so log checks never see records left by an earlier case.
        LogCapture capture;
        std::vector<gui::TabId> built;
        std::vector<std::string> ran;
        // The display name is left empty here, and the title test shows that the username is then
        // used in its place.
        const auto user = make_user("user_" + c.role, "password-1", "", c.role);
        QPointer<gui::FBRApp> window = open(user, every_area(&built, &ran));
        EXPECT_EQ(tab_names(*window), c.tabs) << c.role;
        for (const auto& text : c.buttons) EXPECT_NE(window->sidebar_button(text), nullptr) << c.role << " " << text.toStdString();
        for (const auto& text : c.absent) EXPECT_EQ(window->sidebar_button(text), nullptr) << c.role << " " << text.toStdString();
        const bool admin = c.role == "Admin";
        // The "Admin tab hidden" record is expected for every role except exactly "Admin",
        // including the lowercase "admin".
        EXPECT_EQ(capture.contains(qlog::Level::Info, "Admin tab hidden for role: " + c.role), !admin) << c.role;
        EXPECT_TRUE(capture.contains(qlog::Level::Info, "Application started - User: user_" + c.role + " (" + c.role + ")"));
        // Admin's page is built before Help's although its tab comes last.
        std::vector<gui::TabId> order = {gui::TabId::Dashboard, gui::TabId::Buyers,  gui::TabId::Barcodes,
                                         gui::TabId::History,   gui::TabId::Settings};
        // Expected build order: with the Admin tab, the Admin tab is built between Settings and
        // Help.
        if (admin) order.push_back(gui::TabId::Admin);
        order.push_back(gui::TabId::Help);
        EXPECT_EQ(built, order) << c.role;
        // Only roles that show VALIDATE INVOICE click it. Afterwards ran must hold just
        // "validate", so building the window ran no sidebar action by itself.
        if (auto* validate = window->sidebar_button("VALIDATE INVOICE")) {
            validate->click();
            EXPECT_EQ(ran, (std::vector<std::string>{"validate"})) << c.role;
        }
        delete window;
    }
}

// With only the registered areas, the tab count equals the installed tab list, whatever its size.
// Logout and Audit Logs are still present for an Admin.
TEST_F(Shell, WithoutItsAreasTheShellOffersOnlyWhatWorks) {
    const auto user = make_user("frank", "password-1", "Frank", "Admin");
    QPointer<gui::FBRApp> window = open(user, gui::installed_extensions());
    // The areas register as they are built; until then there is no tab and no action that leads nowhere.
    EXPECT_EQ(window->tabs()->count(), static_cast<int>(gui::installed_extensions().tabs.size()));
    EXPECT_NE(window->sidebar_button("🚪 Logout"), nullptr);
    EXPECT_NE(window->sidebar_button("📋 Audit Logs"), nullptr);
    delete window;
}

TEST_F(Shell, TitleScrollsAndTheSidebarShowsEnvironmentAndRole) {
    auto& store = test_store();
    const auto named = make_user("grace", "password-1", "Grace Hopper", "Accountant");
    // An empty environment setting is shown as SANDBOX in amber. After "production" is saved,
    // refresh_environment_label reads the store again and shows PRODUCTION in green.
    store.save_setting("environment", "");
    QPointer<gui::FBRApp> window = open(named, {});
    const QString start = "Quorvex FBR Enterprise System V10.1 | User: Grace Hopper (Accountant) | ";
    // The user's full name is used when it is set. For example "Quorvex…| " becomes "uorvex…| Q"
    // after one step.
    EXPECT_EQ(window->windowTitle(), start.mid(1) + start.left(1));  // the first step is made at once
    EXPECT_EQ(window->env_label()->text(), "ENV: SANDBOX");
    EXPECT_EQ(window->env_label()->palette().color(QPalette::WindowText), QColor("#E5A010"));
    bool role_label = false;
    for (auto* label : window->findChildren<QLabel*>()) role_label = role_label || label->text() == "Role: Accountant";
    EXPECT_TRUE(role_label);
    // The window opens maximized.
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->windowIcon().isNull());  // this folder has no assets/icon.png

    store.save_setting("environment", "production");
    window->refresh_environment_label();
    EXPECT_EQ(window->env_label()->text(), "ENV: PRODUCTION");
    EXPECT_EQ(window->env_label()->palette().color(QPalette::WindowText), QColor("#27AE60"));
    delete window;

    // With the icon file the window takes it; an unreadable one leaves the window without an icon.
    const auto assets = quorvex::config::settings::get_storage_path("..") / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::copy_file(std::filesystem::path(QUORVEX_SOURCE_DIR) / "assets" / "icon.png", assets / "icon.png");
    const auto plain = make_user("heidi", "password-1", "", "Cashier");
    window = open(plain, {});
    EXPECT_FALSE(window->windowIcon().isNull());
    const QString plain_start = "Quorvex FBR Enterprise System V10.1 | User: heidi (Cashier) | ";
    EXPECT_EQ(window->windowTitle(), plain_start.mid(1) + plain_start.left(1));
    delete window;

    // The file exists but cannot be decoded. The window still opens without an icon, and a debug
    // record starting with "Could not set icon: " is logged.
    quorvex::test::write_file(assets / "icon.png", "not an image");
    LogCapture capture;
    window = open(plain, {});
    EXPECT_TRUE(window->windowIcon().isNull());
    EXPECT_TRUE(capture.contains(qlog::Level::Debug, "Could not set icon: "));
    delete window;
    // The environment is set back to sandbox, because the store is shared with later tests.
    store.save_setting("environment", "sandbox");
}

// dialogs records every dialog call and answers yes/no questions from yes_no_answers. Answering no
// keeps the window visible and writes no LOGOUT audit row.
TEST_F(Shell, CloseAsksAuditsAndClosesTheStoreOnlyOnYes) {
    const auto user = make_user("ivan", "password-1", "Ivan", "Cashier");
    QPointer<gui::FBRApp> window = open(user, {});
    window->show();
    const auto before = logouts().size();

    dialogs.yes_no_answers = {false};
    window->close();
    // This is an ASSERT because the next lines dereference the window.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Exit Application");
    EXPECT_EQ(dialogs.calls[0].text,
              "Are you sure you want to exit Quorvex FBR Enterprise System?\n\nAny unsaved invoice draft will be lost.");
    EXPECT_EQ(logouts().size(), before);

    LogCapture capture;
    dialogs.yes_no_answers = {true};
    // Answering yes writes the audit row, closes the store and deletes the window later through
    // the event loop.
    window->close();
    EXPECT_TRUE(capture.contains(qlog::Level::Info, "Database connection closed"));
    EXPECT_TRUE(quorvex::test::process_events_until([&] { return window.isNull(); }));
    // Closing the window closed the shared store, so it is reopened before logouts() reads it.
    test_store().initialize_connection();
    const auto audit = logouts();
    ASSERT_EQ(audit.size(), before + 1);
    // The newest row names the user, points at the users table and holds the user's id as its
    // record id.
    EXPECT_EQ(audit.front().details.value_or(""), "User ivan closed the application");
    EXPECT_EQ(audit.front().record_id.value_or(0), user.id);
    EXPECT_EQ(audit.front().table_name.value_or(""), "users");
}

TEST_F(Shell, LogoutAuditsRestartsAndDestroysTheWindow) {
    const auto user = make_user("judy", "password-1", "Judy", "Accountant");
    QPointer<gui::FBRApp> window = open(user, {});
    window->show();
    const auto before = logouts().size();

    // Answering no cancels the logout: there is no restart and the window stays.
    dialogs.yes_no_answers = {false};
    window->sidebar_button("🚪 Logout")->click();
    EXPECT_EQ(desktop.restarts, 0);
    EXPECT_TRUE(window && window->isVisible());

    dialogs.yes_no_answers = {true};
    window->sidebar_button("🚪 Logout")->click();
    // Answering yes restarts once through the desktop service, audits "logged out" and deletes the
    // window.
    EXPECT_EQ(desktop.restarts, 1);
    EXPECT_EQ(dialogs.calls.back().title, "Logout");
    EXPECT_EQ(dialogs.calls.back().text, "Are you sure you want to logout?");
    EXPECT_TRUE(quorvex::test::process_events_until([&] { return window.isNull(); }));
    const auto audit = logouts();
    ASSERT_EQ(audit.size(), before + 1);
    EXPECT_EQ(audit.front().details.value_or(""), "User judy logged out");
    // Unlike closing, logging out leaves the store open, so the setting can be read without
    // reopening it.
    EXPECT_EQ(test_store().get_setting("current_username"), "judy");  // the store stayed open
}

TEST_F(Shell, LogoutThatCannotRestartSaysSoAndAFailedAuditKeepsTheWindow) {
    const auto user = make_user("ken", "password-1", "Ken", "Cashier");
    QPointer<gui::FBRApp> window = open(user, {});
    window->show();

    // The audit record cannot be written: the action ends, the window stays usable.
    test_store().close();
    LogCapture capture;
    dialogs.yes_no_answers = {true};
    window->sidebar_button("🚪 Logout")->click();
    // The store is reopened right after the click, so the second attempt and later tests can use
    // it.
    test_store().initialize_connection();
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "Unhandled error in 🚪 Logout: "));
    EXPECT_EQ(desktop.restarts, 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());

    // When the restart cannot start, an Error dialog is shown and the window is still destroyed.
    desktop.restart_result = false;
    dialogs.yes_no_answers = {true};
    window->sidebar_button("🚪 Logout")->click();
    EXPECT_EQ(dialogs.calls.back().kind, quorvex::test::DialogKind::Error);
    EXPECT_TRUE(quorvex::test::process_events_until([&] { return window.isNull(); }));
}

TEST_F(Shell, AuditPopupListsTheNewestFiftyAndExportPdfLeadsToHistory) {
    auto& store = test_store();
    const auto user = make_user("leo", "password-1", "Leo", "Admin");
    QPointer<gui::FBRApp> window = open(user, every_area());
    window->show();
    // This adds 61 rows after the window opens: 60 with details and a last one with no table,
    // record or details. The popup must list only the 50 newest, newest first.
    for (int i = 0; i < 60; ++i) store.log_audit("TEST", "history", i, std::nullopt, "record " + std::to_string(i));
    store.log_audit("TEST", "", std::nullopt, std::nullopt, std::nullopt);

    window->sidebar_button("📋 Audit Logs")->click();
    auto popup = window->audit_window();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->windowTitle(), "Audit Logs");
    EXPECT_FALSE(popup->isModal());
    EXPECT_TRUE(popup->isVisible());
    QTreeWidget* list = popup->list();
    ASSERT_EQ(list->topLevelItemCount(), 50);
    const QStringList headings = {"ID", "Time", "User", "Action", "Table", "Details"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(list->headerItem()->text(c), headings[c]);
    EXPECT_EQ(list->columnWidth(5), 400);
    EXPECT_EQ(list->topLevelItem(0)->text(3), "TEST");
    EXPECT_EQ(list->topLevelItem(0)->text(5), "");  // no details
    EXPECT_EQ(list->topLevelItem(1)->text(5), "record 59");
    // Ids fall down the list, so row 0 is the newest.
    EXPECT_GT(list->topLevelItem(0)->text(0).toLongLong(), list->topLevelItem(1)->text(0).toLongLong());
    // The User column shows leo, the username that open() stored as the current user.
    EXPECT_EQ(list->topLevelItem(1)->text(2), "leo");

    // Starting from the first tab, EXPORT PDF switches to History and shows its instruction text.
    window->tabs()->setCurrentIndex(0);
    window->sidebar_button("EXPORT PDF")->click();
    EXPECT_EQ(window->tabs()->tabText(window->tabs()->currentIndex()), " History ");
    EXPECT_EQ(dialogs.calls.back().title, "Export PDF");
    EXPECT_EQ(dialogs.calls.back().text, "Select an invoice from History and right-click to export as PDF.");
    delete window;
    // The popup becomes null with the window's deletion, because the window owns it.
    EXPECT_FALSE(popup);  // it belongs to the main window
}

TEST_F(Shell, LaunchCallsOnReadyWithTheWindowAndRunsTheLoopUntilItIsGone) {
    const auto user = make_user("mona", "password-1", "Mona", "Cashier");
    auto& store = test_store();
    store.save_setting("current_user_role", "Cashier");
    gui::AppExtensions extensions;
    gui::FBRApp* ready_with = nullptr;
    // on_ready receives the visible window. It queues a yes and closes the window, and that close
    // is what lets launch_main_app return.
    extensions.on_ready = [&](gui::FBRApp& window) {
        ready_with = &window;
        EXPECT_TRUE(window.isVisible());
        dialogs.yes_no_answers = {true};
        window.close();
    };
    LogCapture capture;
    QElapsedTimer clock;
    clock.start();
    quorvex::gui::startup::launch_main_app(user, services, extensions);  // returns when the window is gone
    // The close also closed the store, so it is reopened for later tests.
    test_store().initialize_connection();
    EXPECT_NE(ready_with, nullptr);
    // The lower bound of 1400 ms leaves slack for a coarse timer around the 1500 ms delay.
    EXPECT_GE(clock.elapsed(), 1400);  // scheduled 1500 ms after the window was made (coarse timer)
    EXPECT_TRUE(capture.contains(qlog::Level::Info, "Launching main application for user: mona"));
    EXPECT_EQ(dialogs.calls.back().title, "Exit Application");
}
