#pragma once
// FBRApp, the main window: the scrolling title, the sidebar with its actions gated by role, the tab
// view with one tab per working area, the audit-log popup, closing with confirmation and logout with
// a restart. It is the parent of every dialog the tabs open.
//
// GUI thread only. Work that finishes on another thread comes back through poster(). The store is
// reached through database::db(); its failures inside an action end that action (logged by the
// guard) and leave the window usable.

#include <map>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "core/database/rows.h"
#include "gui/main_window/app_extensions.h"
#include "gui/post.h"
#include "gui/services.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace quorvex::gui {

class AuditLogWindow;
class TitleScroller;

class FBRApp : public QMainWindow {
    Q_OBJECT
public:
    FBRApp(database::UserRow user, GuiServices services, const AppExtensions& extensions = installed_extensions());
    ~FBRApp() override;

    const database::UserRow& current_user() const { return current_user_; }
    // The role from the signed-in row ("" when the row has none); the gating compares it literally.
    std::string role() const;
    GuiServices& services() { return services_; }
    ResultPoster poster() { return ResultPoster(this); }

    QTabWidget* tabs() const { return tabs_; }
    // The page of a tab, or null when the tab is not part of this window.
    QWidget* tab_page(TabId id) const;
    // Selects the tab with this exact name (" History "); false when there is none.
    bool select_tab(const QString& name);

    QLabel* env_label() const { return env_label_; }
    // Rereads the setting environment into the sidebar's label.
    void refresh_environment_label();

    // The sidebar button of an action, or null when it is not offered.
    QPushButton* sidebar_button(const QString& text) const;
    const QString& title_text() const;
    QPointer<AuditLogWindow> audit_window() const { return audit_window_; }

    // Sidebar actions of the shell.
    void logout();
    void show_audit_logs();
    void export_pdf();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setup_window();
    void set_icon();
    void build_sidebar(const AppExtensions& extensions);
    void build_tabs(const AppExtensions& extensions);
    // True when the window may close (asked, audited, store closed).
    bool on_close_request();
    QPushButton* add_sidebar_button(QVBoxLayout* layout, const QString& text, int height, const QString& color,
                                    std::function<void()> action, const QString& text_color = QStringLiteral("#ffffff"),
                                    const QString& hover = {});

    database::UserRow current_user_;
    GuiServices services_;
    QTabWidget* tabs_ = nullptr;
    QLabel* env_label_ = nullptr;
    TitleScroller* title_ = nullptr;
    std::map<TabId, QWidget*> pages_;
    std::map<QString, QPushButton*> sidebar_buttons_;
    QPointer<AuditLogWindow> audit_window_;
    bool close_confirmed_ = false;
};

}  // namespace quorvex::gui
