/*
 * Maps tab ids to their shown names and lists the tabs and sidebar actions that this build
 * supplies to the main window.
 */
#include "gui/main_window/app_extensions.h"

#include "gui/dashboard/dashboard_tab.h"

namespace quorvex::gui {

QString tab_name(TabId id) {
    switch (id) {
    case TabId::Dashboard: return QStringLiteral(" Dashboard ");
    case TabId::Buyers: return QStringLiteral(" Buyers ");
    case TabId::Barcodes: return QStringLiteral(" Barcodes ");
    case TabId::History: return QStringLiteral(" History ");
    case TabId::Settings: return QStringLiteral(" Settings ");
    case TabId::Help: return QStringLiteral(" Help ");
    case TabId::Admin: return QStringLiteral(" Admin ");
    }
    // Reached only for a value outside the enumerators, and gives an empty name.
    return {};
}

AppExtensions installed_extensions() {
    AppExtensions extensions;
    // Each working area adds its entries here as it is built, e.g.
    //   extensions.tabs.push_back({TabId::Dashboard, build_dashboard_tab});
    //   extensions.sidebar.push_back({SidebarAction::ValidateInvoice, validate_invoice});
    extensions.tabs.push_back({TabId::Dashboard, build_dashboard_tab});
    extensions.sidebar.push_back({SidebarAction::AutoFillTestData, auto_fill_test_data});
    extensions.sidebar.push_back({SidebarAction::ValidateInvoice, validate_invoice});
    return extensions;
}

}  // namespace quorvex::gui
