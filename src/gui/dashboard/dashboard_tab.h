#pragma once
// The invoice composer as the main window's " Dashboard " tab, and the two sidebar actions that
// work on it ("AUTO-FILL TEST DATA" and "VALIDATE INVOICE"). Registered in installed_extensions().
// GUI thread only.

#include <QWidget>

namespace quorvex::gui {

class FBRApp;
class InvoiceComposer;

// Fills the Dashboard tab's page with the composer.
void build_dashboard_tab(FBRApp& app, QWidget& page);

// The window's composer, or null when the window has no Dashboard tab. Other tabs reach it here
// (reloading the buyers, loading a stored invoice, clearing the unit cache after a sync).
InvoiceComposer* composer_of(const FBRApp& app);

// Sidebar actions; without a composer they do nothing.
void auto_fill_test_data(FBRApp& app);
void validate_invoice(FBRApp& app);

}  // namespace quorvex::gui
