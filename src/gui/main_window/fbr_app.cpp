/*
 * Builds and runs the main window for a logged-in user. The constructor lays out two columns and
 * fills the sidebar with the shell's buttons plus the extension actions allowed for the user's
 * role. It creates one empty page for each tab that has a builder, and then lets the builders fill
 * those pages. Pages and sidebar buttons are kept in maps so other code can reach them by tab id
 * or by button text. closeEvent gates closing with a yes/no question, and close_confirmed_ lets
 * logout close without asking twice.
 */
#include "gui/main_window/fbr_app.h"

#include <algorithm>
#include <filesystem>

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/settings.h"
#include "config/user_roles.h"
#include "core/database/database_manager.h"
#include "gui/guard.h"
#include "gui/main_window/audit_log_window.h"
#include "gui/main_window/title_scroller.h"
#include "gui/style.h"
#include "utils/log.h"
#include "utils/number_text.h"

namespace quorvex::gui {
namespace {

namespace settings = config::settings;

// Unlike fromStdString, this takes a string_view, so the text need not be null-terminated.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Falls back to the username when full_name is absent or empty.
std::string display_name(const database::UserRow& user) {
    return user.full_name && !user.full_name->empty() ? *user.full_name : user.username;
}

// Entries with an empty function are skipped and the first match wins, so a duplicate action later
// in the list has no effect.
const SidebarHandler* handler_for(const AppExtensions& extensions, SidebarAction action) {
    for (const auto& entry : extensions.sidebar)
        if (entry.action == action && entry.run) return &entry.run;
    return nullptr;
}

// Same rule as handler_for; a null result means the tab gets no page.
const TabBuilder* builder_for(const AppExtensions& extensions, TabId id) {
    for (const auto& entry : extensions.tabs)
        if (entry.id == id && entry.build) return &entry.build;
    return nullptr;
}

QLabel* add_label(QVBoxLayout* layout, const QString& text, const QFont& font, const QString& color) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    set_text_color(label, QColor(color));
    layout->addWidget(label);
    return label;
}

}  // namespace

FBRApp::FBRApp(database::UserRow user, GuiServices services, const AppExtensions& extensions)
    : current_user_(std::move(user)), services_(services) {
    setAttribute(Qt::WA_DeleteOnClose);
    setup_window();

    // Two columns: the sidebar at a fixed width, the tab view taking the rest.
    auto* central = new QWidget(this);
    // The layout must be on the central widget before build_sidebar and build_tabs run. Both fetch
    // it and add their column to it, sidebar first.
    auto* grid = new QHBoxLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    setCentralWidget(central);

    build_sidebar(extensions);
    build_tabs(extensions);

    // Builders fill their pages in this order, whatever the order of the tabs.
    for (TabId id : {TabId::Dashboard, TabId::Buyers, TabId::Barcodes, TabId::History, TabId::Settings, TabId::Admin,
                     TabId::Help}) {
        // pages_ holds only the tabs that build_tabs created, so a page that is found always has a
        // builder. The Admin builder runs only for the Admin role.
        auto page = pages_.find(id);
        if (page == pages_.end()) continue;
        (*builder_for(extensions, id))(*this, *page->second);
    }

    // The title scroller starts only after all pages are built.
    title_->start();
    log::info("Application started - User: " + current_user_.username + " (" + role() + ")");
}

FBRApp::~FBRApp() = default;

// A user with no role gives an empty string, which matches none of the role checks below.
std::string FBRApp::role() const { return current_user_.role.value_or(""); }

void FBRApp::setup_window() {
    const std::string title = std::string(settings::APP_NAME) + " V" + std::string(settings::APP_VERSION) +
                              " | User: " + display_name(current_user_) + " (" + role() + ") | ";
    setWindowTitle(QString::fromStdString(title));
    title_ = new TitleScroller(this, QString::fromStdString(title));

    // "1400x900": width, a lower-case x, height.
    const std::string_view size = settings::DEFAULT_WINDOW_SIZE;
    // Example: "1400x900" splits at index 4 into 1400 and 900. A missing x, a part that is not a
    // number, or a side outside 1..100000 leaves the size unchanged.
    const auto x = size.find('x');
    if (x != std::string_view::npos) {
        const auto width = numbers::read_number(size.substr(0, x));
        const auto height = numbers::read_number(size.substr(x + 1));
        if (width && height && *width >= 1 && *height >= 1 && *width <= 100000 && *height <= 100000)
            resize(static_cast<int>(*width), static_cast<int>(*height));
    }
    // The window is then maximised, so the size read above is the one it returns to when
    // un-maximised.
    setWindowState(windowState() | Qt::WindowMaximized);
    set_icon();
}

void FBRApp::set_icon() {
    const std::filesystem::path path = settings::get_storage_path("..") / "assets" / "icon.png";
    // The error_code overload of exists reports failure through ignored instead of throwing. A
    // missing icon is skipped without a log; an unreadable one is logged at debug level.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return;
    QImage image;
    if (!image.load(QString::fromStdString(path.string()))) {
        log::debug("Could not set icon: cannot read " + path.string());
        return;
    }
    setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

QPushButton* FBRApp::add_sidebar_button(QVBoxLayout* layout, const QString& text, int height, const QString& color,
                                        std::function<void()> action, const QString& text_color, const QString& hover) {
    auto* button = new QPushButton(text);
    button->setFixedHeight(height);
    button->setFont(make_font(QStringLiteral("Arial"), 13, true));
    style_button(button, {QColor(color), QColor(text_color), hover.isEmpty() ? QColor() : QColor(hover)});
    // The button text also names the guard, so a failure log says which button was pressed.
    on(button, &QPushButton::clicked, this, text.toStdString(), [action = std::move(action)] { action(); });
    layout->addWidget(button);
    // Buttons are keyed by their text, so a second button with the same text replaces the first in
    // the map.
    sidebar_buttons_[text] = button;
    return button;
}

void FBRApp::build_sidebar(const AppExtensions& extensions) {
    auto* sidebar = new QFrame;
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(260);
    sidebar->setAutoFillBackground(true);
    sidebar->setBackgroundRole(QPalette::AlternateBase);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(15, 20, 15, 20);
    layout->setSpacing(10);

    add_label(layout, QStringLiteral("QUORVEX\nFBR SYSTEM"), make_font(QStringLiteral("Arial Black"), 20), QStringLiteral("#3B8ED0"));
    add_label(layout, QStringLiteral("V") + qs(settings::APP_VERSION) + QStringLiteral(" - All 28 Scenarios"),
              make_font(QStringLiteral("Arial"), 10), QStringLiteral("#aaa"));
    env_label_ = add_label(layout, QString(), make_font(QStringLiteral("Arial"), 11, true), QStringLiteral("#E5A010"));
    refresh_environment_label();
    // The role line shows the stored setting current_user_role, not current_user_.role. An empty
    // setting shows "Unknown".
    const std::string role_setting = database::db().get_setting("current_user_role");
    add_label(layout, QStringLiteral("Role: ") + QString::fromStdString(role_setting.empty() ? "Unknown" : role_setting),
              make_font(QStringLiteral("Arial"), 10), QStringLiteral("#888"));
    layout->addSpacing(10);

    auto extension_button = [&](SidebarAction action, const QString& text, int height, const QString& color,
                                const QString& text_color = QStringLiteral("#ffffff"), const QString& hover = {}) {
        // A button is added only when some extension supplies a handler. The handler is copied
        // into the button's action, so the button does not depend on extensions after the
        // constructor.
        const SidebarHandler* handler = handler_for(extensions, action);
        if (!handler) return;
        add_sidebar_button(layout, text, height, color, [this, run = *handler] { run(*this); }, text_color, hover);
    };

    extension_button(SidebarAction::AutoFillTestData, QStringLiteral("AUTO-FILL TEST DATA"), 45, QStringLiteral("#E5A010"),
                     QStringLiteral("#000000"), QStringLiteral("#D68910"));
    extension_button(SidebarAction::ValidateInvoice, QStringLiteral("VALIDATE INVOICE"), 40, QStringLiteral("#3B8ED0"));
    // Export PDF only leads the user to the history, so it is offered once the history tab exists.
    if (builder_for(extensions, TabId::History))
        add_sidebar_button(layout, QStringLiteral("EXPORT PDF"), 40, QStringLiteral("#C0392B"), [this] { export_pdf(); });

    // A rule of 25 box-drawing characters separates the work actions from the role-gated ones.
    add_label(layout, QString(25, QChar(0x2500)), make_font(QStringLiteral("Arial"), 10), QStringLiteral("#444"));

    const std::string user_role = role();
    // Bulk Import needs Admin or Accountant, and Sync also needs can_sync_fbr_data for that role.
    // Both still appear only if an extension supplies them.
    if (user_role == "Admin" || user_role == "Accountant") {
        extension_button(SidebarAction::BulkImport, QStringLiteral("📥 Bulk Import"), 35, QStringLiteral("#555"));
        if (config::user_roles::can_sync_fbr_data(user_role))
            extension_button(SidebarAction::SyncFbrData, QStringLiteral("🔄 Sync FBR Data"), 35, QStringLiteral("#555"));
    }
    // Audit Logs requires both the Admin role and can_view_audit_logs.
    if (user_role == "Admin" && config::user_roles::can_view_audit_logs(user_role))
        add_sidebar_button(layout, QStringLiteral("📋 Audit Logs"), 35, QStringLiteral("#555"), [this] { show_audit_logs(); });

    // The stretch pushes Logout to the bottom of the sidebar.
    layout->addStretch(1);
    add_sidebar_button(layout, QStringLiteral("🚪 Logout"), 35, QStringLiteral("#8E44AD"), [this] { logout(); });

    static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(sidebar);
}

void FBRApp::build_tabs(const AppExtensions& extensions) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(15, 10, 15, 10);
    tabs_ = new QTabWidget;
    tabs_->setDocumentMode(true);
    layout->addWidget(tabs_);
    // Stretch 1 gives the tab column all the width that the fixed 260 px sidebar leaves.
    static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(holder, 1);

    const std::string user_role = role();
    const bool admin = user_role == "Admin";
    if (!admin) log::info("Admin tab hidden for role: " + user_role);
    // Admin is added last and only for the Admin role. A tab without a builder gets no page and no
    // entry in pages_.
    for (TabId id : {TabId::Dashboard, TabId::Buyers, TabId::Barcodes, TabId::History, TabId::Settings, TabId::Help,
                     TabId::Admin}) {
        if (id == TabId::Admin && !admin) continue;
        if (!builder_for(extensions, id)) continue;
        auto* page = new QWidget;
        tabs_->addTab(page, tab_name(id));
        pages_[id] = page;
    }
}

QWidget* FBRApp::tab_page(TabId id) const {
    auto found = pages_.find(id);
    return found == pages_.end() ? nullptr : found->second;
}

// Matches the full shown text, blanks included, so callers pass tab_name(id). When no tab has that
// text, it returns false and leaves the selection as it was.
bool FBRApp::select_tab(const QString& name) {
    for (int index = 0; index < tabs_->count(); ++index) {
        if (tabs_->tabText(index) == name) {
            tabs_->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void FBRApp::refresh_environment_label() {
    std::string environment = database::db().get_setting("environment");
    // An empty setting counts as sandbox and shows "ENV: SANDBOX" in amber. Any other value is
    // shown upper-cased in green.
    if (environment.empty()) environment = "sandbox";
    const QString shown = QString::fromStdString(environment).toUpper();
    env_label_->setText(QStringLiteral("ENV: ") + shown);
    set_text_color(env_label_, QColor(environment == "sandbox" ? "#E5A010" : "#27AE60"));
}

QPushButton* FBRApp::sidebar_button(const QString& text) const {
    auto found = sidebar_buttons_.find(text);
    return found == sidebar_buttons_.end() ? nullptr : found->second;
}

const QString& FBRApp::title_text() const { return title_->text(); }

void FBRApp::closeEvent(QCloseEvent* event) {
    // A close that was already approved, or one started by logout, passes without asking again.
    if (close_confirmed_) {
        event->accept();
        return;
    }
    bool may_close = false;
    // The question and the cleanup run guarded. If on_close_request throws, may_close stays false
    // and the window stays open.
    run_guarded("closing the window", [&] { may_close = on_close_request(); });
    if (may_close) {
        close_confirmed_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// Returns false when the user answers no. After a yes, the audit write and the store close each
// catch their own std::exception and only warn, so such a failure does not keep the window open.
bool FBRApp::on_close_request() {
    if (!services_.dialogs.ask_yes_no(this, QStringLiteral("Exit Application"),
                                      QStringLiteral("Are you sure you want to exit Quorvex FBR Enterprise System?\n\n"
                                                     "Any unsaved invoice draft will be lost.")))
        return false;
    try {
        database::db().log_audit("LOGOUT", "users", current_user_.id, std::nullopt,
                                 "User " + current_user_.username + " closed the application");
    } catch (const std::exception& error) {
        log::warning(std::string("Could not log close event: ") + error.what());
    }
    try {
        database::db().close();
    } catch (const std::exception& error) {
        log::warning(std::string("Could not close DB connection cleanly: ") + error.what());
    }
    return true;
}

void FBRApp::logout() {
    if (!services_.dialogs.ask_yes_no(this, QStringLiteral("Logout"), QStringLiteral("Are you sure you want to logout?")))
        return;
    database::db().log_audit("LOGOUT", "users", current_user_.id, std::nullopt,
                             "User " + current_user_.username + " logged out");
    // Every write has been committed, so the store stays open while the new run starts.
    if (!services_.desktop.restart_program())
        services_.dialogs.error(this, QStringLiteral("Error"),
                                QStringLiteral("Could not start the application again. Please start it yourself."));
    // With the flag set first, closeEvent accepts at once. This skips both the exit question and
    // on_close_request's extra audit entry and store close.
    close_confirmed_ = true;
    close();
}

void FBRApp::show_audit_logs() {
    // Requests the audit log with a limit of 50. Each call opens a new window, and audit_window_
    // points to the latest one.
    const auto rows = database::db().get_audit_logs(50);
    auto* window = new AuditLogWindow(this, rows);
    audit_window_ = window;
    window->show();
    window->raise();
    window->activateWindow();
}

void FBRApp::export_pdf() {
    // tab_name makes the text match the History tab exactly. If there is no such tab, the
    // selection stays the same and the message still appears.
    select_tab(tab_name(TabId::History));
    services_.dialogs.info(this, QStringLiteral("Export PDF"),
                           QStringLiteral("Select an invoice from History and right-click to export as PDF."));
}

}  // namespace quorvex::gui
