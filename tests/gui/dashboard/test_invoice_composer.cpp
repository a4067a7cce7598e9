// The composer's form: its start, the totals following every edit, the HS and barcode look-ups,
// the buyer selector across refreshes, references, sample data and drafts.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "config/settings.h"
#include "core/database/database_manager.h"
#include "gui/dashboard/buyer_entry.h"
#include "gui/dashboard/item_row.h"
#include "gui/dashboard/uom_choices.h"
#include "invoice_world.h"
#include "support/log_capture.h"
#include "utils/date_helpers.h"

namespace gui = quorvex::gui;
namespace json = quorvex::json;
using quorvex::database::db;
using quorvex::test::ComposerHarness;
using quorvex::test::DialogKind;
using quorvex::test::invoice_world;
using quorvex::test::wait_until;

namespace {

using Composer = quorvex::test::InvoiceRoadTest;

// Clears the field and types through key events, so handlers tied to typing run as they would for
// a user, unlike with setText.
void type_into(QLineEdit* entry, const QString& text) {
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, text);
}

QString tax_of(const gui::InvoiceItemRow* row) { return row->tax_label()->text(); }
QString total_of(const gui::InvoiceItemRow* row) { return row->total_label()->text(); }

}  // namespace

TEST_F(Composer, StartsWithTheFirstScenarioABuyerAReferenceAndOneRow) {
    ComposerHarness h;
    EXPECT_EQ(h->scenario_combo()->currentText(), QStringLiteral("SN001 (Standard - Registered)"));
    EXPECT_EQ(h->scenario_combo()->count(), 29);
    EXPECT_EQ(h->sale_type_edit()->text(), QStringLiteral("Goods at standard rate (default)"));
    EXPECT_EQ(h->schedule_edit()->text(), QString());
    EXPECT_EQ(h->date_edit()->text().toStdString(), quorvex::utils::helpers::get_current_date("%Y-%m-%d"));
    EXPECT_EQ(h->tax_period_edit()->text().toStdString(), quorvex::utils::helpers::get_tax_period());
    EXPECT_EQ(h->tax_period_edit()->placeholderText(), QStringLiteral("YYYYMM"));
    EXPECT_TRUE(h->auto_ref_check()->isChecked());
    EXPECT_TRUE(h->ref_edit()->text().startsWith(QStringLiteral("INV-")));
    // While Auto Ref is checked, the reference is generated and the field is locked.
    EXPECT_FALSE(h->ref_edit()->isEnabled());
    EXPECT_EQ(h->total_label()->text(), QStringLiteral("GRAND TOTAL: PKR 0.00"));
    EXPECT_EQ(h->submit_button()->text(), QStringLiteral("SUBMIT INVOICE TO FBR"));
    EXPECT_TRUE(h->submit_button()->isEnabled());

    const auto buyers = db().get_buyers();
    ASSERT_EQ(h->buyer_combo()->count(), static_cast<int>(buyers.size()));
    // The selector lists every stored buyer and starts on the first one.
    EXPECT_EQ(h->buyer_combo()->currentText(), gui::buyer_entry(buyers.front()));

    ASSERT_EQ(h->item_rows().size(), 1u);
    const gui::ItemRowTexts row = h->item_rows()[0]->texts();
    EXPECT_EQ(row.hs, QString());
    EXPECT_EQ(row.uom, QStringLiteral("Numbers, pieces, units"));
    EXPECT_EQ(row.qty, QStringLiteral("1"));
    EXPECT_EQ(row.price, QStringLiteral("0"));
    EXPECT_EQ(row.disc, QStringLiteral("0"));
    EXPECT_EQ(row.rate, QStringLiteral("18%"));
    EXPECT_EQ(row.total_label, QStringLiteral("0.00"));
    QStringList units;
    // The expected list is built with the same ordering helper from the store's units, so the
    // composer's cache must match it item for item.
    for (const auto& text : gui::order_uom_choices(db().get_uom_codes())) units << QString::fromStdString(text);
    EXPECT_EQ(h->cached_uom_values(), units);
}

TEST_F(Composer, TotalsFollowEveryEditOfARow) {
    ComposerHarness h;
    gui::InvoiceItemRow* row = h->item_rows()[0];
    // Worked through: 3 × 500 = 1500, with 18% tax of 270 and a total of 1770. The discount is a
    // percentage of that amount: 5% takes 75, leaving 1425, whose 18% is 256.50 for a total of
    // 1681.50. At 17% the tax is 242.25 and the total 1667.25.
    type_into(row->qty_edit(), "3");
    type_into(row->price_edit(), "500");
    EXPECT_EQ(tax_of(row), QStringLiteral("270.00"));
    EXPECT_EQ(total_of(row), QStringLiteral("1770.00"));
    type_into(row->disc_edit(), "5");
    EXPECT_EQ(total_of(row), QStringLiteral("1681.50"));
    // A typed rate counts at once, not only at the next edit of another cell.
    type_into(row->rate_edit(), "17");
    EXPECT_EQ(tax_of(row), QStringLiteral("242.25"));
    EXPECT_EQ(total_of(row), QStringLiteral("1667.25"));
    EXPECT_EQ(h->total_label()->text(), QStringLiteral("GRAND TOTAL: PKR 1,667.25"));

    quorvex::config::scenarios::ItemRowSeed seed;
    seed.qty = "1";
    seed.price = "1000000";
    seed.rate = "Exempt";
    // Exempt gives no tax, so the grand total grows by exactly 1,000,000.
    gui::InvoiceItemRow* exempt = h->add_item_row(seed);
    EXPECT_EQ(tax_of(exempt), QStringLiteral("0.00"));
    EXPECT_EQ(h->total_label()->text(), QStringLiteral("GRAND TOTAL: PKR 1,001,667.25"));
    // Rates that are a fixed amount, or a percentage plus an amount, give no tax in the shown row.
    for (const char* rate : {"Rs.3", "18% along with rupees 60 per kilogram"}) {
        exempt->rate_edit()->setText(QString::fromUtf8(rate));
        EXPECT_EQ(tax_of(exempt), QStringLiteral("0.00")) << rate;
    }

    // Changing the scenario sets every row's rate.
    quorvex::test::choose_scenario(*h, "SN005 (Reduced Rate 8th Sch)");
    // At 1% the first row's tax is 1425 × 1% = 14.25, and the second row's total becomes
    // 1,010,000, which is the grand total once the first row is deleted.
    EXPECT_EQ(row->rate_edit()->text(), QStringLiteral("1%"));
    EXPECT_EQ(exempt->rate_edit()->text(), QStringLiteral("1%"));
    EXPECT_EQ(tax_of(row), QStringLiteral("14.25"));
    EXPECT_EQ(h->schedule_edit()->text(), QStringLiteral("EIGHTH SCHEDULE Table 1"));

    h->delete_item_row(row);
    EXPECT_EQ(h->total_label()->text(), QStringLiteral("GRAND TOTAL: PKR 1,010,000.00"));
    // The row's own delete button removes it and updates the grand total the same way.
    exempt->delete_button()->click();
    EXPECT_TRUE(h->item_rows().empty());
    EXPECT_EQ(h->total_label()->text(), QStringLiteral("GRAND TOTAL: PKR 0.00"));
}

TEST_F(Composer, AScannedBarcodeFillsTheRowAndItsTotals) {
    db().add_product_barcode("8964000123456", "3304.1000", "Lipstick Ruby", 150.0, "KG");
    db().add_product_barcode("8964000000000", "4819.1000", "Free carton", 0.0, "");
    ComposerHarness h;
    gui::InvoiceItemRow* row = h->item_rows()[0];
    type_into(row->qty_edit(), "2");
    // Typing a barcode into the HS field starts a look-up that is still running when typing ends,
    // as lookup_pending shows.
    type_into(row->hs_edit(), "8964000123456");
    EXPECT_TRUE(row->lookup_pending());
    // The look-up finishes later, so the test waits for the mapped HS code to appear.
    ASSERT_TRUE(wait_until([&] { return row->hs_edit()->text() == QStringLiteral("3304.1000"); }));
    EXPECT_EQ(row->desc_edit()->text(), QStringLiteral("Lipstick Ruby"));
    // The price is shown as the stored double formats, 150.0.
    EXPECT_EQ(row->price_edit()->text(), QStringLiteral("150.0"));
    EXPECT_EQ(row->uom_combo()->currentText(), QStringLiteral("KG"));
    // 2 × 150 = 300, plus 18% (54), is 354.
    EXPECT_EQ(total_of(row), QStringLiteral("354.00"));
    EXPECT_EQ(h->total_label()->text(), QStringLiteral("GRAND TOTAL: PKR 354.00"));
    // The look-up that the new HS code starts changes nothing more.
    ASSERT_TRUE(wait_until([&] { return !row->lookup_pending(); }));
    EXPECT_EQ(row->desc_edit()->text(), QStringLiteral("Lipstick Ruby"));

    // A mapping without a price or unit leaves them as they were.
    type_into(row->hs_edit(), "8964000000000");
    // This mapping's price is 0.0 and its unit is empty, which count as having neither.
    ASSERT_TRUE(wait_until([&] { return row->hs_edit()->text() == QStringLiteral("4819.1000"); }));
    EXPECT_EQ(row->desc_edit()->text(), QStringLiteral("Free carton"));
    EXPECT_EQ(row->price_edit()->text(), QStringLiteral("150.0"));
    EXPECT_EQ(row->uom_combo()->currentText(), QStringLiteral("KG"));
}

TEST_F(Composer, AKnownHsCodeFillsOnlyAnEmptyDescription) {
    db().save_hs_codes(json::loads(R"([{"hS_CODE":"0101.2100","description":"Pure-bred breeding horses"}])"));
    ComposerHarness h;
    gui::InvoiceItemRow* row = h->item_rows()[0];
    // Two edits in a row: only the full code, set last, has a stored description.
    row->hs_edit()->setText("0101");
    row->hs_edit()->setText("0101.2100");
    ASSERT_TRUE(wait_until([&] { return !row->desc_edit()->text().isEmpty(); }));
    EXPECT_EQ(row->desc_edit()->text(), QStringLiteral("Pure-bred breeding horses"));

    gui::InvoiceItemRow* typed = h->add_item_row();
    typed->desc_edit()->setText("My own words");
    // With a description already typed and spaces around the code, the look-up must change neither
    // field.
    typed->hs_edit()->setText(" 0101.2100 ");
    ASSERT_TRUE(wait_until([&] { return !typed->lookup_pending(); }));
    // Gives any late answer time to arrive before checking that nothing changed.
    QTest::qWait(50);
    EXPECT_EQ(typed->desc_edit()->text(), QStringLiteral("My own words"));
    EXPECT_EQ(typed->hs_edit()->text(), QStringLiteral(" 0101.2100 "));
}

// The selection follows the buyer's id, not the entry text, so it survives new buyers and a
// rename.
TEST_F(Composer, TheSelectedBuyerStaysSelectedAcrossRefreshes) {
    ComposerHarness h;
    const std::int64_t bilal = invoice_world().unregistered_buyer;
    quorvex::test::select_buyer(*h, bilal);
    ASSERT_EQ(h->buyer_combo()->currentText(), QStringLiteral("Bilal Store (3520212345671)"));

    const std::int64_t added = db().add_buyer("9999999", "", "Zed Imports", "Sindh", "Karachi", "Registered");
    h->refresh_buyers();
    EXPECT_EQ(h->buyer_combo()->currentText(), QStringLiteral("Bilal Store (3520212345671)"));
    EXPECT_EQ(h->buyer_combo()->count(), static_cast<int>(db().get_buyers().size()));

    db().update_buyer(bilal, "", "3520212345671", "Bilal Super Store", "", "", "Unregistered");
    h->refresh_buyers();
    EXPECT_EQ(h->buyer_combo()->currentText(), QStringLiteral("Bilal Super Store (3520212345671)"));
    // form() still reports the same buyer id after the rename.
    EXPECT_EQ(*h->form().buyer_id, bilal);
    // Restores the original name, since the store is shared by later tests.
    db().update_buyer(bilal, "", "3520212345671", "Bilal Store", "", "", "Unregistered");

    // A selected buyer that was deleted gives way to the first.
    quorvex::test::select_buyer(*h, added);
    // Deleting the selected buyer and refreshing falls back to index 0 and the first stored
    // buyer's id.
    db().delete_buyer(added);
    h->refresh_buyers();
    EXPECT_EQ(h->buyer_combo()->currentIndex(), 0);
    EXPECT_EQ(*h->form().buyer_id, db().get_buyers().front().id);
}

TEST_F(Composer, AutoRefKeepsOrRenewsTheReference) {
    ComposerHarness h;
    const QString first = h->ref_edit()->text();
    // Unchecking keeps the generated reference and only unlocks the field; checking again discards
    // the typed text and generates a new reference.
    h->auto_ref_check()->setChecked(false);
    EXPECT_TRUE(h->ref_edit()->isEnabled());
    EXPECT_EQ(h->ref_edit()->text(), first);
    h->ref_edit()->setText("MY-REF-1");
    h->auto_ref_check()->setChecked(true);
    EXPECT_FALSE(h->ref_edit()->isEnabled());
    EXPECT_TRUE(h->ref_edit()->text().startsWith(QStringLiteral("INV-")));
    EXPECT_NE(h->ref_edit()->text(), first);
}

TEST_F(Composer, SampleDataAsksFirstForUnverifiedScenarios) {
    ComposerHarness h;
    // SN005's sample data is unverified, so filling it asks first; the fake dialog service answers
    // no unless an answer is queued.
    quorvex::test::choose_scenario(*h, "SN005 (Reduced Rate 8th Sch)");
    h->item_rows()[0]->hs_edit()->setText("kept");
    h->auto_fill_test_data();  // answered "no"
    ASSERT_EQ(h.dialogs.calls.size(), 1u);
    EXPECT_EQ(h.dialogs.calls[0].title, QStringLiteral("Unverified Test Data"));
    EXPECT_EQ(h.dialogs.calls[0].text.toStdString(),
              "The test data for SN005 is NOT confirmed to pass FBR validation:\n\n" +
                  quorvex::config::scenarios::get_unverified_reason("SN005") +
                  "\n\nFill it in anyway? You'll likely need to adjust the HS code, UoM, or rate manually before this "
                  "validates.");
    // After the refusal the form is untouched: one row, its HS text still as typed.
    ASSERT_EQ(h->item_rows().size(), 1u);
    EXPECT_EQ(h->item_rows()[0]->hs_edit()->text(), QStringLiteral("kept"));

    // A queued yes lets the sample data fill the row.
    h.dialogs.yes_no_answers.push_back(true);
    h->auto_fill_test_data();
    ASSERT_EQ(h->item_rows().size(), 1u);
    EXPECT_EQ(h->item_rows()[0]->hs_edit()->text(), QStringLiteral("0402.1000"));
    EXPECT_EQ(h->item_rows()[0]->total_label()->text(), QStringLiteral("50500.00"));

    h.dialogs.clear();
    // SN024 is verified, so it fills with no question.
    quorvex::test::choose_scenario(*h, "SN024 (SRO 297 Luxury Goods)");
    h->auto_fill_test_data();
    EXPECT_TRUE(h.dialogs.calls.empty());
    // SN024's sample data brings two rows, the second at 25%.
    ASSERT_EQ(h->item_rows().size(), 2u);
    EXPECT_EQ(h->item_rows()[1]->texts().rate, QStringLiteral("25%"));
    EXPECT_EQ(h->item_rows()[1]->texts().disc, QStringLiteral("0"));
    EXPECT_EQ(h->sale_type_edit()->text(), QStringLiteral("Goods as per SRO.297(I)/2023"));
    EXPECT_EQ(h->total_label()->text(), QStringLiteral("GRAND TOTAL: PKR 112,500.00"));
}

TEST_F(Composer, ADraftKeepsTheFormAndItsFreshTotals) {
    ComposerHarness h;
    // Counts history_changed, which is emitted once for a saved draft.
    QSignalSpy saved(h.composer.get(), &gui::InvoiceComposer::history_changed);
    quorvex::test::fill_invoice(*h, "SN001 (Standard - Registered)", invoice_world().registered_buyer, "DRAFT-REF-1",
                                {{"3304.1000", "Lip Make-up", "Numbers, pieces, units", "2", "100", "10", "18%"}});
    h->po_edit()->setText("PO-77");
    h->note_edit()->setText("call before delivery");
    type_into(h->item_rows()[0]->rate_edit(), "5");  // counted in the stored total at once
    const std::size_t before = quorvex::test::history_count();
    h->save_draft_button()->click();

    ASSERT_EQ(quorvex::test::history_count(), before + 1);
    const auto row = db().get_history().front();
    EXPECT_EQ(row.ref_no, "DRAFT-REF-1");
    EXPECT_EQ(row.fbr_no, "DRAFT");
    EXPECT_EQ(row.buyer, "Ali Traders");
    // 2 × 100 = 200, less 10% is 180, plus 5% tax of 9, gives 189.
    EXPECT_EQ(row.total_amt, 189.0);
    EXPECT_EQ(row.status, "DRAFT");
    EXPECT_EQ(row.json_response, "{}");
    // The stored items keep the rate as typed, without a % sign. valueSalesExcludingST is quantity
    // × price before the discount (200), while totalValues is the row's shown total.
    EXPECT_EQ(row.items_json,
              R"([{"hsCode": "3304.1000", "productDescription": "Lip Make-up", "uoM": "Numbers, pieces, units", )"
              R"("quantity": 2.0, "rate": "5", "valueSalesExcludingST": 200.0, "totalValues": 189.0}])");
    EXPECT_EQ(row.po_number, "PO-77");
    EXPECT_EQ(row.custom_note, "call before delivery");
    // Taken from the current_user_id setting that the world stores.
    EXPECT_EQ(row.user_id, 7);
    EXPECT_EQ(row.tax_period, "202505");
    EXPECT_EQ(row.scenario_id, "SN001");
    EXPECT_EQ(row.invoice_type, "Sale Invoice");
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(h.dialogs.calls.size(), 1u);
    EXPECT_EQ(h.dialogs.calls[0].title, QStringLiteral("Saved"));
    EXPECT_EQ(h.dialogs.calls[0].text, QStringLiteral("Invoice saved as draft."));

    // A debit note's draft says so; an empty form is saved as well.
    quorvex::test::choose_scenario(*h, "DN01 (Debit Note)");
    h->clear_all_rows();
    h->save_draft();
    const auto debit = db().get_history().front();
    EXPECT_EQ(debit.scenario_id, "DN01");
    EXPECT_EQ(debit.invoice_type, "Debit Note");
    EXPECT_EQ(debit.items_json, "[]");
    EXPECT_EQ(debit.total_amt, 0.0);
}

TEST_F(Composer, ADraftThatCannotBeStoredSaysSo) {
    ComposerHarness h;
    const std::size_t before = quorvex::test::history_count();
    {
        // The trigger lives only inside this block, so the history is writable again before the
        // checks.
        quorvex::test::HistoryWriteBlocker blocked;
        h->save_draft();
    }
    // The failed insert adds no row, and exactly one error box is shown.
    EXPECT_EQ(quorvex::test::history_count(), before);
    ASSERT_EQ(h.dialogs.calls.size(), 1u);
    EXPECT_EQ(h.dialogs.calls[0].kind, DialogKind::Error);
    EXPECT_TRUE(h.dialogs.calls[0].text.startsWith(QStringLiteral("Failed to save draft: "))) << h.dialogs.calls[0].text.toStdString();
}
