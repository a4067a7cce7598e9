#pragma once
// What the working areas of the program add to the main window: their tabs, their sidebar actions
// and the call made once the window is up. The shell (FBRApp) owns the frame, the order, the names
// and the role gating; an area only supplies the content. A tab or sidebar action that no area
// supplies is simply not shown.
//
// To add an area: write its builder in its own files and list it in installed_extensions()
// (app_extensions.cpp).

#include <functional>
#include <vector>

#include <QString>

class QWidget;

namespace quorvex::gui {

class FBRApp;

// The tabs in display order. Admin exists only for the role "Admin" and stays the last tab.
enum class TabId { Dashboard, Buyers, Barcodes, History, Settings, Help, Admin };

// The tab's name as shown and as selected: one blank before and after the word (" History ").
QString tab_name(TabId id);

// Fills the tab's page (an empty widget already in the tab view) once, while the window is built.
// Builders run in the order Dashboard, Buyers, Barcodes, History, Settings, Admin, Help.
using TabBuilder = std::function<void(FBRApp& app, QWidget& page)>;

struct TabEntry {
    TabId id;
    TabBuilder build;
};

// The sidebar's actions from other areas, in their sidebar order. The shell's own actions (export
// PDF, audit logs, logout) are not listed here.
enum class SidebarAction {
    AutoFillTestData,  // "AUTO-FILL TEST DATA"
    ValidateInvoice,   // "VALIDATE INVOICE"
    BulkImport,        // "📥 Bulk Import" (Admin and Accountant)
    SyncFbrData,       // "🔄 Sync FBR Data" (Admin and Accountant, with can_sync_fbr_data)
};

using SidebarHandler = std::function<void(FBRApp& app)>;

struct SidebarEntry {
    SidebarAction action;
    SidebarHandler run;
};

struct AppExtensions {
    std::vector<TabEntry> tabs;
    std::vector<SidebarEntry> sidebar;
    // Run on the event loop 1500 ms after the main window was created (the background update check).
    std::function<void(FBRApp& app)> on_ready;
};

// The areas built into this program.
AppExtensions installed_extensions();

}  // namespace quorvex::gui
