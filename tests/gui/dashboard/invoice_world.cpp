#include "invoice_world.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "gui/dashboard/item_row.h"
#include "gui/dialogs/response_viewer.h"
#include "support/gui/qt_app.h"
#include "support/gui/store_fixture.h"

namespace quorvex::test {
namespace {

// Values are stored with their padding and case exactly as written, and the token is the fake
// server's own valid one.
void store_settings(const InvoiceWorld& world) {
    auto& store = database::db();
    store.save_setting("seller_ntn", "7000007");
    store.save_setting("seller_name", " Quorvex Test Traders ");
    store.save_setting("seller_addr", "  Karachi  ");
    store.save_setting("seller_province", "sindh");
    store.save_setting("auth_token", world.fake.valid_token());
    store.save_setting("environment", "");
    store.save_setting("current_user_id", "7");
}

}  // namespace

InvoiceWorld& invoice_world() {
    static InvoiceWorld* const world = [] {
        auto* made = new InvoiceWorld();
        // The file has to exist before the reload, or the configuration would not point at the
        // fake.
        made->fake.write_endpoints_file(test_app_folder(), InvoiceWorld::TIMEOUT);
        config::api_endpoints::reload_installation_file();
        auto& store = test_store();
        made->registered_buyer = store.add_buyer("1234567", "", "Ali Traders", "Punjab", "Lahore", "Registered");
        made->unregistered_buyer = store.add_buyer("", "3520212345671", "Bilal Store", "", "", "Unregistered");
        store_settings(*made);
        return made;
    }();
    return *world;
}

// Buyers are neither re-added nor restored, so a buyer that a test adds, edits or deletes stays
// changed for later tests in the same program.
void reset_invoice_world() {
    InvoiceWorld& world = invoice_world();
    world.fake.reset();
    store_settings(world);
}

void InvoiceRoadTest::SetUp() {
    qt_app();
    reset_invoice_world();
}

ComposerHarness::ComposerHarness() {
    qt_app();
    // Makes sure the store, buyers and settings exist before the composer reads them while it is
    // built.
    invoice_world();
    composer = std::make_unique<gui::InvoiceComposer>(services);
    composer->resize(1300, 700);
    composer->show();
}

ComposerHarness::~ComposerHarness() {
    composer.reset();  // its viewers go with it
    QCoreApplication::processEvents();
}

void select_buyer(gui::InvoiceComposer& composer, std::int64_t buyer_id) {
    const auto& buyers = composer.buyers_data();
    for (std::size_t i = 0; i < buyers.size(); ++i)
        if (buyers[i].id == buyer_id) composer.buyer_combo()->setCurrentIndex(static_cast<int>(i));
}

void choose_scenario(gui::InvoiceComposer& composer, const std::string& display_name) {
    const QString name = QString::fromStdString(display_name);
    composer.scenario_combo()->setCurrentText(name);
    // setCurrentText does not emit textActivated, which Qt sends only on a user's choice, so it is
    // emitted here to run the composer's scenario handling.
    emit composer.scenario_combo()->textActivated(name);
}

void fill_invoice(gui::InvoiceComposer& composer, const std::string& scenario, std::int64_t buyer_id,
                  const std::string& ref, const std::vector<ItemLine>& lines) {
    // The scenario goes first because choosing it sets every row's rate; rows seeded afterwards
    // keep their own rate.
    choose_scenario(composer, scenario);
    select_buyer(composer, buyer_id);
    composer.date_edit()->setText(QStringLiteral("2025-05-21"));
    composer.tax_period_edit()->setText(QStringLiteral("202505"));
    // Turning Auto Ref off enables the reference field, so the text is set after it.
    composer.auto_ref_check()->setChecked(false);
    composer.ref_edit()->setText(QString::fromStdString(ref));
    composer.clear_all_rows();
    for (const ItemLine& line : lines) {
        config::scenarios::ItemRowSeed seed;
        seed.hs = line.hs;
        seed.desc = line.desc;
        seed.uom = line.uom;
        seed.qty = line.qty;
        seed.price = line.price;
        seed.disc = line.disc;
        seed.rate = line.rate;
        composer.add_item_row(seed);
    }
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) { return process_events_until(done, timeout_ms); }

gui::ResponseViewer* newest_viewer() {
    gui::ResponseViewer* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<gui::ResponseViewer*>(widget); viewer && viewer->isVisible()) found = viewer;
    return found;
}

HistoryWriteBlocker::HistoryWriteBlocker() {
    // A TEMP trigger exists only on this connection, and RAISE(ABORT) makes each INSERT into
    // history fail with the given message.
    database::db().execute_query(
        "CREATE TEMP TRIGGER quorvex_test_block_history BEFORE INSERT ON history "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
}

HistoryWriteBlocker::~HistoryWriteBlocker() {
    database::db().execute_query("DROP TRIGGER IF EXISTS quorvex_test_block_history");
}

std::size_t history_count() { return database::db().get_history().size(); }

}  // namespace quorvex::test
