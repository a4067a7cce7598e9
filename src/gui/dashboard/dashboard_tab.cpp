/*
 * Places an InvoiceComposer on the Dashboard page. It forwards test-data filling and validation to
 * that composer, finding it again by searching the page's children.
 */
#include "gui/dashboard/dashboard_tab.h"

#include <QVBoxLayout>

#include "gui/dashboard/invoice_composer.h"
#include "gui/main_window/fbr_app.h"

namespace quorvex::gui {

void build_dashboard_tab(FBRApp& app, QWidget& page) {
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new InvoiceComposer(app.services(), &page));
}

InvoiceComposer* composer_of(const FBRApp& app) {
    QWidget* page = app.tab_page(TabId::Dashboard);
    // Null when the page or its composer is absent, so both forwarders then do nothing.
    return page ? page->findChild<InvoiceComposer*>() : nullptr;
}

void auto_fill_test_data(FBRApp& app) {
    if (InvoiceComposer* composer = composer_of(app)) composer->auto_fill_test_data();
}

void validate_invoice(FBRApp& app) {
    if (InvoiceComposer* composer = composer_of(app)) composer->validate_invoice();
}

}  // namespace quorvex::gui
