// Validation and submission against the authority's fake: the exact bodies it receives, what is
// stored in the history for each outcome, what the user is shown, and the submit button's looks.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "gui/dashboard/dashboard_tab.h"
#include "gui/dashboard/item_row.h"
#include "gui/dialogs/response_viewer.h"
#include "gui/main_window/fbr_app.h"
#include "gui/style.h"
#include "invoice_world.h"
#include "support/log_capture.h"

namespace gui = quorvex::gui;
namespace json = quorvex::json;
using quorvex::database::db;
using quorvex::test::ComposerHarness;
using quorvex::test::DialogKind;
using quorvex::test::FakeAnswer;
using quorvex::test::FakeFbrServer;
using quorvex::test::invoice_world;
using quorvex::test::ItemLine;
using quorvex::test::LogCapture;
using quorvex::test::newest_viewer;
using quorvex::test::wait_until;
namespace fake_fbr = quorvex::test::fake_fbr;

namespace {

// One scenario for the exact-body test: `name` only labels failures, `scenario` is the combo text
// to pick, `registered_buyer` chooses between the world's two buyers, and `body` must equal the
// sent request body character for character, including key order and spacing.
struct PayloadCase {
    const char* name;
    std::string scenario;
    bool registered_buyer;
    std::string ref;
    std::vector<ItemLine> lines;
    std::string body;
};

std::vector<PayloadCase> payload_cases() {
    return {
        {"standard rate SN001",
         "SN001 (Standard - Registered)",
         true,
         "INV-TEST-0001",
         {{"3304.1000", "Lip Make-up Preparations", "Numbers, pieces, units", "2", "50000", "0", "18%"},
          {" 4819.1000 ", "Cartons", "KG", "3", "500", "5", "17"}},
         R"~({"invoiceType": "Sale Invoice", "invoiceDate": "2025-05-21", "sellerNTNCNIC": "7000007", )~"
         R"~("sellerBusinessName": "Quorvex Test Traders", "sellerProvince": "SINDH", )~"
         R"~("sellerAddress": "Karachi", "buyerNTNCNIC": "1234567", "buyerBusinessName": "Ali Traders", )~"
         R"~("buyerProvince": "PUNJAB", "buyerAddress": "Lahore", "buyerRegistrationType": "Registered", )~"
         R"~("invoiceRefNo": "INV-TEST-0001", "scenarioId": "SN001", "items": [{"hsCode": "3304.1000", )~"
         R"~("productDescription": "Lip Make-up Preparations", "rate": "18%", "uoM": "Numbers, pieces, )~"
         R"~(units", "quantity": 2.0, "totalValues": 118000.0, "valueSalesExcludingST": 100000.0, )~"
         R"~("fixedNotifiedValueOrRetailPrice": 0.0, "salesTaxApplicable": 18000.0, )~"
         R"~("salesTaxWithheldAtSource": 0.0, "extraTax": 0.0, "furtherTax": 0.0, "sroScheduleNo": "", )~"
         R"~("fedPayable": 0.0, "discount": 0.0, "saleType": "Goods at standard rate (default)", )~"
         R"~("sroItemSerialNo": ""}, {"hsCode": "4819.1000", "productDescription": "Cartons", "rate": "17%", )~"
         R"~("uoM": "KG", "quantity": 3.0, "totalValues": 1667.25, "valueSalesExcludingST": 1425.0, )~"
         R"~("fixedNotifiedValueOrRetailPrice": 0.0, "salesTaxApplicable": 242.25, )~"
         R"~("salesTaxWithheldAtSource": 0.0, "extraTax": 0.0, "furtherTax": 0.0, "sroScheduleNo": "", )~"
         R"~("fedPayable": 0.0, "discount": 75.0, "saleType": "Goods at standard rate (default)", )~"
         R"~("sroItemSerialNo": ""}]})~"},
        {"reduced rate with schedule SN005",
         "SN005 (Reduced Rate 8th Sch)",
         true,
         "INV-TEST-0005",
         {{"0402.1000", "Milk in powder/granules, by weight, of fat content", "Numbers, pieces, units", "12.34567", "40.5", "0", "1%"}},
         R"~({"invoiceType": "Sale Invoice", "invoiceDate": "2025-05-21", "sellerNTNCNIC": "7000007", )~"
         R"~("sellerBusinessName": "Quorvex Test Traders", "sellerProvince": "SINDH", )~"
         R"~("sellerAddress": "Karachi", "buyerNTNCNIC": "1234567", "buyerBusinessName": "Ali Traders", )~"
         R"~("buyerProvince": "PUNJAB", "buyerAddress": "Lahore", "buyerRegistrationType": "Registered", )~"
         R"~("invoiceRefNo": "INV-TEST-0005", "scenarioId": "SN005", "items": [{"hsCode": "0402.1000", )~"
         R"~("productDescription": "Milk in powder/granules, by weight, of fat content", "rate": "1%", )~"
         R"~("uoM": "Numbers, pieces, units", "quantity": 12.3457, "totalValues": 505.0, )~"
         R"~("valueSalesExcludingST": 500.0, "fixedNotifiedValueOrRetailPrice": 0.0, )~"
         R"~("salesTaxApplicable": 5.0, "salesTaxWithheldAtSource": 0.0, "extraTax": 0.0, "furtherTax": 0.0, )~"
         R"~("sroScheduleNo": "EIGHTH SCHEDULE Table 1", "fedPayable": 0.0, "discount": 0.0, )~"
         R"~("saleType": "Goods at Reduced Rate", "sroItemSerialNo": ""}]})~"},
        {"third schedule SN008 to an unregistered buyer",
         "SN008 (3rd Schedule Goods)",
         false,
         "INV-TEST-0008",
         {{"2402.2000", "سگریٹ Cigarettes Containing Tobacco", "Numbers, pieces, units", "100", "250", "0", "18%"}},
         R"~({"invoiceType": "Sale Invoice", "invoiceDate": "2025-05-21", "sellerNTNCNIC": "7000007", )~"
         R"~("sellerBusinessName": "Quorvex Test Traders", "sellerProvince": "SINDH", )~"
         R"~("sellerAddress": "Karachi", "buyerNTNCNIC": "3520212345671", )~"
         R"~("buyerBusinessName": "Bilal Store", "buyerProvince": "PUNJAB", "buyerAddress": "Pakistan", )~"
         R"~("buyerRegistrationType": "Unregistered", "invoiceRefNo": "INV-TEST-0008", )~"
         R"~("scenarioId": "SN008", "items": [{"hsCode": "2402.2000", )~"
         R"~("productDescription": "\u0633\u06af\u0631\u06cc\u0679 Cigarettes Containing Tobacco", )~"
         R"~("rate": "18%", "uoM": "Numbers, pieces, units", "quantity": 100.0, "totalValues": 29500.0, )~"
         R"~("valueSalesExcludingST": 25000.0, "fixedNotifiedValueOrRetailPrice": 0.0, )~"
         R"~("salesTaxApplicable": 4500.0, "salesTaxWithheldAtSource": 0.0, "extraTax": 0.0, )~"
         R"~("furtherTax": 0.0, "sroScheduleNo": "Third Schedule", "fedPayable": 0.0, "discount": 0.0, )~"
         R"~("saleType": "3rd Schedule Goods", "sroItemSerialNo": ""}]})~"},
        {"debit note DN01",
         "DN01 (Debit Note)",
         true,
         "7000007DI1744111990654",
         {{"3304.1000", "Lip Make-up Preparations (Debit Adjustment)", "Numbers, pieces, units", "1", "5000", "0", "18%"}},
         R"~({"invoiceType": "Debit Note", "invoiceDate": "2025-05-21", "sellerNTNCNIC": "7000007", )~"
         R"~("sellerBusinessName": "Quorvex Test Traders", "sellerProvince": "SINDH", )~"
         R"~("sellerAddress": "Karachi", "buyerNTNCNIC": "1234567", "buyerBusinessName": "Ali Traders", )~"
         R"~("buyerProvince": "PUNJAB", "buyerAddress": "Lahore", "buyerRegistrationType": "Registered", )~"
         R"~("invoiceRefNo": "7000007DI1744111990654", "scenarioId": "DN01", )~"
         R"~("items": [{"hsCode": "3304.1000", )~"
         R"~("productDescription": "Lip Make-up Preparations (Debit Adjustment)", "rate": "18%", )~"
         R"~("uoM": "Numbers, pieces, units", "quantity": 1.0, "totalValues": 5900.0, )~"
         R"~("valueSalesExcludingST": 5000.0, "fixedNotifiedValueOrRetailPrice": 0.0, )~"
         R"~("salesTaxApplicable": 900.0, "salesTaxWithheldAtSource": 0.0, "extraTax": 0.0, )~"
         R"~("furtherTax": 0.0, "sroScheduleNo": "", "fedPayable": 0.0, "discount": 0.0, )~"
         R"~("saleType": "Goods at standard rate (default)", "sroItemSerialNo": ""}]})~"},
    };
}

// A single SN001 line: 2 × 100 = 200 plus 18% tax of 36 gives the 236.0 total that several tests
// expect in the stored row.
const std::vector<ItemLine> kOneLine = {{"3304.1000", "Lip Make-up Preparations", "Numbers, pieces, units", "2", "100", "0", "18%"}};

// Expected reasons for coded rejections are read from the application's own error-code table, so
// these tests follow that table's wording instead of repeating it.
std::string table_text(const std::string& code) { return quorvex::config::api_endpoints::FBR_ERROR_CODES().at(code); }

// Every test here uses the same fake through invoice_world(), so each test sets the answer it
// needs, or clears recorded requests, before it acts.
class Road : public quorvex::test::InvoiceRoadTest {
protected:
    // Answers set with set_answer and requests recorded by the fake stay on this shared object
    // between tests.
    FakeFbrServer& fake() { return invoice_world().fake; }

    // An SN001 invoice of one line (total 236.00) to the registered buyer.
    void fill_simple(ComposerHarness& h, const std::string& ref = "INV-ROAD-1") {
        // The invoice goes to the registered buyer, so rows stored from it have buyer "Ali
        // Traders" and total 236.0.
        quorvex::test::fill_invoice(*h, "SN001 (Standard - Registered)", invoice_world().registered_buyer, ref, kOneLine);
        // The PO number and note are set after filling so that the accepted-invoice test can find
        // them in the stored history row.
        h->po_edit()->setText("PO-9");
        h->note_edit()->setText("note 9");
    }

    // Clicks submit and waits until the answer has been handled.
    void submit(ComposerHarness& h) {
        // Clicking sets the busy text at once, as the accepted-invoice test shows. Waiting for
        // that text to change therefore waits until the answer, success or failure, has been
        // handled.
        h->submit_button()->click();
        ASSERT_TRUE(wait_until([&] { return h->submit_button()->text() != QStringLiteral("Submitting..."); }));
    }
};

}  // namespace

// The requests are cleared for each case, so the one request counted belongs to that case. The
// bearer token must be the fake's valid token, and no dialog may appear on the way.
TEST_F(Road, TheAuthorityReceivesEachScenarioExactly) {
    for (const PayloadCase& c : payload_cases()) {
        fake().clear_requests();
        ComposerHarness h;
        quorvex::test::fill_invoice(*h, c.scenario, c.registered_buyer ? invoice_world().registered_buyer
                                                                       : invoice_world().unregistered_buyer,
                                    c.ref, c.lines);
        submit(h);
        const auto requests = fake().requests_to(FakeFbrServer::POST_SANDBOX);
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].body, c.body) << c.name;
        EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + fake().valid_token()) << c.name;
        EXPECT_TRUE(h.dialogs.calls.empty()) << c.name;  // no question on the way
        EXPECT_EQ(h->submit_button()->text(), QStringLiteral("✓ SUCCESS!")) << c.name;
    }
}

// This test follows one accepted submission through three things: the button's busy, success and
// idle states, the viewer shown to the user, and the row written to the history.
TEST_F(Road, AnAcceptedInvoiceIsStoredShownAndTheButtonComesBack) {
    fake().set_answer(FakeFbrServer::POST_SANDBOX, fake_fbr::post_success());
    ComposerHarness h;
    // The spy counts history_changed emissions, and exactly one is expected once the row is
    // stored.
    QSignalSpy history(h.composer.get(), &gui::InvoiceComposer::history_changed);
    fill_simple(h);
    // Auto Ref is switched on before the reference is read. The captured value is the one sent,
    // and a later text differs only if a new reference is generated after success.
    h->auto_ref_check()->setChecked(true);
    const QString ref = h->ref_edit()->text();
    const std::size_t before = quorvex::test::history_count();
    // Capture starts before the click so that the payload log written during submission is
    // recorded.
    LogCapture log;

    auto look = [&] { return gui::flat_button_look(h->submit_button())->background; };
    // Blue is the idle colour and is checked again once the button comes back.
    EXPECT_EQ(look(), QColor("#3B8ED0"));
    h->submit_button()->click();
    // Right after the click, and before any answer arrives, the button reads "Submitting...", is
    // disabled and turns amber.
    EXPECT_EQ(h->submit_button()->text(), QStringLiteral("Submitting..."));
    EXPECT_FALSE(h->submit_button()->isEnabled());
    EXPECT_EQ(look(), QColor("#E5A010"));
    ASSERT_TRUE(wait_until([&] { return newest_viewer() != nullptr; }));
    // The payload is logged at Info level as pretty-printed JSON with two-space indentation,
    // starting with invoiceType.
    EXPECT_TRUE(log.contains(quorvex::log::Level::Info, "Submitting payload: {\n  \"invoiceType\": \"Sale Invoice\",\n"));

    gui::ResponseViewer* viewer = newest_viewer();
    EXPECT_EQ(viewer->title_text(), QStringLiteral("Submission Success"));
    EXPECT_EQ(viewer->message(), QStringLiteral("Invoice submitted successfully!\n\nFBR Invoice No: 7000007DI1747119701593"));
    EXPECT_TRUE(viewer->is_success());
    EXPECT_EQ(viewer->fbr_number_value()->text(), QStringLiteral("7000007DI1747119701593"));
    // The viewer is parented to the composer. In the main-window test it is parented to the window
    // instead.
    EXPECT_EQ(viewer->parentWidget(), h.composer.get());

    ASSERT_EQ(quorvex::test::history_count(), before + 1);
    // front() is taken as the newest row, since the row count grew by exactly one.
    const auto row = db().get_history().front();
    EXPECT_EQ(row.ref_no, ref.toStdString());
    EXPECT_EQ(row.fbr_no, "7000007DI1747119701593");
    EXPECT_EQ(row.buyer, "Ali Traders");
    EXPECT_EQ(row.total_amt, 236.0);
    EXPECT_EQ(row.status, "SUCCESS");
    // The stored response is compared in its re-serialised form, so whitespace in the fake's body
    // does not matter. Only the JSON content has to match.
    EXPECT_EQ(row.json_response, json::dumps(json::loads(fake_fbr::post_success().body)));
    // items_json holds just the items array of the body actually sent, again in re-serialised
    // form.
    EXPECT_EQ(row.items_json, json::dumps(json::loads(fake().requests_to(FakeFbrServer::POST_SANDBOX)[0].body)["items"]));
    EXPECT_EQ(row.po_number, "PO-9");
    EXPECT_EQ(row.custom_note, "note 9");
    // Branch 1 and user 7 come from the fixture's world. The main-window test also builds its user
    // with id 7.
    EXPECT_EQ(row.branch_id, 1);
    EXPECT_EQ(row.user_id, 7);
    EXPECT_EQ(row.tax_period, "202505");
    EXPECT_EQ(row.scenario_id, "SN001");
    EXPECT_EQ(row.invoice_type, "Sale Invoice");
    EXPECT_EQ(history.count(), 1);

    // With "Auto Ref" on, the next invoice gets a fresh reference.
    EXPECT_NE(h->ref_edit()->text(), ref);
    EXPECT_TRUE(h->ref_edit()->text().startsWith(QStringLiteral("INV-")));
    // The success state is green and disabled.
    EXPECT_EQ(h->submit_button()->text(), QStringLiteral("✓ SUCCESS!"));
    EXPECT_FALSE(h->submit_button()->isEnabled());
    EXPECT_EQ(look(), QColor("#2CC985"));
    // The wait allows up to 6000 ms for the button to return to its enabled, blue, idle label.
    ASSERT_TRUE(wait_until([&] { return h->submit_button()->isEnabled(); }, 6000));
    EXPECT_EQ(h->submit_button()->text(), QStringLiteral("SUBMIT INVOICE TO FBR"));
    EXPECT_EQ(look(), QColor("#3B8ED0"));
}

// When the history write fails after the authority has accepted the invoice, the FBR number must
// still reach the user and the error log. The button still resets to idle.
TEST_F(Road, AnAcceptedInvoiceThatCannotBeStoredIsNotLostFromSight) {
    fake().set_answer(FakeFbrServer::POST_SANDBOX, fake_fbr::post_success());
    ComposerHarness h;
    fill_simple(h);
    const std::size_t before = quorvex::test::history_count();
    LogCapture log;
    {
        // The blocker lasts only for the click and the wait for the viewer, so the later count
        // check and the next test see normal history writes.
        quorvex::test::HistoryWriteBlocker blocked;
        h->submit_button()->click();
        ASSERT_TRUE(wait_until([&] { return newest_viewer() != nullptr; }));
    }
    EXPECT_EQ(quorvex::test::history_count(), before);
    // The FBR number is written to the error log so it can be recovered even though no row was
    // stored.
    EXPECT_TRUE(log.contains(quorvex::log::Level::Error, "FBR Invoice No: 7000007DI1747119701593"));
    const QString message = newest_viewer()->message();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Invoice submitted successfully!\n\nFBR Invoice No: 7000007DI1747119701593")));
    // The user's message keeps the success text at its start and adds a note that the local
    // history save failed.
    EXPECT_TRUE(message.contains(QStringLiteral("could not be saved in the local history"))) << message.toStdString();
    ASSERT_TRUE(wait_until([&] { return h->submit_button()->isEnabled(); }, 6000));
    EXPECT_EQ(h->submit_button()->text(), QStringLiteral("SUBMIT INVOICE TO FBR"));
}

// Each of these answers counts as a rejection, not a failed call. The row is stored with status
// and FBR number "FAILED", and the viewer gives the reason.
TEST_F(Road, RejectionsAreStoredAsFailedWithTheirReason) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"header rejection", fake_fbr::header_rejection(), "Provide proper HS Code with invoice no. null"},
        {"line rejection under 00", fake_fbr::line_rejection(), table_text("0046") + " (Code: 0046)"},
        {"header without text",
         fake_fbr::json(200, R"j({"validationResponse":{"statusCode":"01","error":"",)j"
                             R"j("invoiceStatuses":[{"statusCode":"01","errorCode":"0052","error":"x"}]}})j"),
         table_text("0052") + " (Code: 0052)"},
        {"HTTP 400 with the authority's verdict",
         fake_fbr::json(400, R"j({"validationResponse":{"statusCode":"01","errorCode":"0401","error":"Token not valid"}})j"),
         "Token not valid"},
    };
    for (const Case& c : cases) {
        fake().set_answer(FakeFbrServer::POST_SANDBOX, c.answer);
        ComposerHarness h;
        fill_simple(h, std::string("INV-REJ-") + c.name);
        // DN01 is chosen after filling. The stored scenario_id and invoice_type come from it,
        // while buyer, lines and total stay those of fill_simple.
        quorvex::test::choose_scenario(*h, "DN01 (Debit Note)");
        const std::size_t before = quorvex::test::history_count();
        submit(h);
        ASSERT_TRUE(wait_until([&] { return newest_viewer() != nullptr; })) << c.name;

        gui::ResponseViewer* viewer = newest_viewer();
        EXPECT_EQ(viewer->title_text(), QStringLiteral("Submission Failed")) << c.name;
        EXPECT_EQ(viewer->message().toStdString(), "FBR rejected the invoice.\n\nReason: " + c.reason) << c.name;
        EXPECT_FALSE(viewer->is_success()) << c.name;
        EXPECT_EQ(h->submit_button()->text(), QStringLiteral("✗ FAILED")) << c.name;
        // A rejection turns the button red with "✗ FAILED", and no dialog box is raised beside the
        // viewer.
        EXPECT_EQ(gui::flat_button_look(h->submit_button())->background, QColor("#C0392B")) << c.name;
        EXPECT_TRUE(h.dialogs.calls.empty()) << c.name;

        ASSERT_EQ(quorvex::test::history_count(), before + 1) << c.name;
        const auto row = db().get_history().front();
        EXPECT_EQ(row.ref_no, std::string("INV-REJ-") + c.name);
        EXPECT_EQ(row.fbr_no, "FAILED") << c.name;
        EXPECT_EQ(row.status, "FAILED") << c.name;
        EXPECT_EQ(row.buyer, "Ali Traders") << c.name;
        EXPECT_EQ(row.total_amt, 236.0) << c.name;
        EXPECT_EQ(row.json_response, json::dumps(json::loads(c.answer.body))) << c.name;
        EXPECT_EQ(row.user_id, 7) << c.name;
        EXPECT_EQ(row.tax_period, "202505") << c.name;
        EXPECT_EQ(row.scenario_id, "DN01") << c.name;
        EXPECT_EQ(row.invoice_type, "Debit Note") << c.name;
    }
}

// These answers yield no verdict, so no row is stored and no viewer appears. A single error box
// titled "Error" starts with "Submission failed: " followed by the listed text.
TEST_F(Road, AFailedCallIsToldAndNothingIsStored) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing credentials", fake_fbr::missing_credentials(), "Unauthorized - Check your API token in Settings"},
        {"server error", fake_fbr::server_error(), "Status 500: "},
        {"not JSON", fake_fbr::trailing_commas(), ""},
        {"HTTP 400 without a verdict", fake_fbr::json(400, R"j({"message":"bad"})j"), "Bad Request: "},
    };
    for (const Case& c : cases) {
        fake().set_answer(FakeFbrServer::POST_SANDBOX, c.answer);
        ComposerHarness h;
        fill_simple(h);
        const std::size_t before = quorvex::test::history_count();
        submit(h);
        EXPECT_EQ(quorvex::test::history_count(), before) << c.name;
        EXPECT_EQ(newest_viewer(), nullptr) << c.name;
        ASSERT_EQ(h.dialogs.calls.size(), 1u) << c.name;
        EXPECT_EQ(h.dialogs.calls[0].kind, DialogKind::Error) << c.name;
        EXPECT_EQ(h.dialogs.calls[0].title, QStringLiteral("Error")) << c.name;
        EXPECT_TRUE(h.dialogs.calls[0].text.startsWith(QString::fromStdString("Submission failed: " + c.error)))
            << c.name << ": " << h.dialogs.calls[0].text.toStdString();
        EXPECT_EQ(h->submit_button()->text(), QStringLiteral("✗ FAILED")) << c.name;
    }
}

TEST_F(Road, AFailedCheckSendsNothingAndLeavesTheButton) {
    // Blanking the seller NTN setting makes the pre-submit check fail before anything is sent.
    db().save_setting("seller_ntn", "");
    ComposerHarness h;
    fill_simple(h);
    // Requests are cleared after filling, so only the click's requests could appear.
    fake().clear_requests();
    h->submit_button()->click();
    ASSERT_EQ(h.dialogs.calls.size(), 1u);
    EXPECT_EQ(h.dialogs.calls[0].title, QStringLiteral("Setup Required"));
    // A failed check raises only "Setup Required" and leaves the button idle and enabled, never
    // entering the busy state.
    EXPECT_EQ(h->submit_button()->text(), QStringLiteral("SUBMIT INVOICE TO FBR"));
    EXPECT_TRUE(h->submit_button()->isEnabled());
    // The 100 ms wait gives any stray asynchronous request time to reach the fake before the check
    // that nothing was sent.
    QTest::qWait(100);
    EXPECT_TRUE(fake().requests().empty());
}

// A reference of only spaces counts as blank. One is generated, written into the field, sent and
// stored, all with the same value.
TEST_F(Road, ABlankReferenceIsGeneratedShownSentAndStored) {
    ComposerHarness h;
    fill_simple(h, "   ");
    submit(h);
    const json::Value sent = json::loads(fake().requests_to(FakeFbrServer::POST_SANDBOX).back().body);
    const std::string ref = sent["invoiceRefNo"].get<std::string>();
    // rfind with position 0 checks only whether the reference starts with "INV-".
    EXPECT_EQ(ref.rfind("INV-", 0), 0u) << ref;
    EXPECT_EQ(h->ref_edit()->text().toStdString(), ref);
    EXPECT_TRUE(h->ref_edit()->isEnabled());  // "Auto Ref" stays off
    EXPECT_EQ(db().get_history().front().ref_no, ref);
}

// Validation sends exactly one request to the validate endpoint and none to post. It stores
// nothing and leaves the submit button's label alone. A verdict opens a viewer, while a credential
// failure raises an error box.
TEST_F(Road, ValidationShowsTheAnswerAndStoresNothing) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        const char* title;  // of the viewer; nullptr for an error box
        std::string message;
    };
    const std::vector<Case> cases = {
        {"valid", fake_fbr::validate_success(), "Validation Success", "Invoice data is valid!"},
        {"header rejection", fake_fbr::header_rejection(), "Validation Failed",
         "Validation failed: Provide proper HS Code with invoice no. null"},
        {"line rejection", fake_fbr::line_rejection(), "Validation Failed",
         "Validation failed: " + table_text("0046") + " (Code: 0046)"},
        {"bad token", fake_fbr::invalid_credentials(), nullptr, "Validation failed: Unauthorized - Check your API token"},
    };
    for (const Case& c : cases) {
        fake().set_answer(FakeFbrServer::VALIDATE_SANDBOX, c.answer);
        fake().clear_requests();
        ComposerHarness h;
        fill_simple(h);
        const std::size_t before = quorvex::test::history_count();
        // validate_invoice is called directly here. The main-window test reaches it through the
        // sidebar button.
        h->validate_invoice();
        if (c.title) {
            ASSERT_TRUE(wait_until([&] { return newest_viewer() != nullptr; })) << c.name;
            EXPECT_EQ(newest_viewer()->title_text(), QString::fromUtf8(c.title)) << c.name;
            EXPECT_EQ(newest_viewer()->message().toStdString(), c.message) << c.name;
        } else {
            ASSERT_TRUE(wait_until([&] { return !h.dialogs.calls.empty(); })) << c.name;
            EXPECT_EQ(h.dialogs.calls[0].kind, DialogKind::Error) << c.name;
            EXPECT_EQ(h.dialogs.calls[0].text.toStdString(), c.message) << c.name;
        }
        EXPECT_EQ(fake().requests_to(FakeFbrServer::VALIDATE_SANDBOX).size(), 1u) << c.name;
        EXPECT_TRUE(fake().requests_to(FakeFbrServer::POST_SANDBOX).empty()) << c.name;
        EXPECT_EQ(quorvex::test::history_count(), before) << c.name;
        EXPECT_EQ(h->submit_button()->text(), QStringLiteral("SUBMIT INVOICE TO FBR")) << c.name;
    }
}

TEST_F(Road, TheMainWindowOffersTheComposerAndItsSidebarActions) {
    quorvex::test::StandInServices fakes;
    quorvex::database::UserRow user;
    user.id = 7;
    user.username = "amina";
    user.role = "Admin";
    auto* window = new gui::FBRApp(user, fakes.services);
    QPointer<gui::FBRApp> alive = window;
    // The Dashboard tab is first, and its label includes the surrounding spaces.
    ASSERT_EQ(window->tabs()->tabText(0), QStringLiteral(" Dashboard "));
    gui::InvoiceComposer* composer = gui::composer_of(*window);
    ASSERT_NE(composer, nullptr);

    // One queued "yes" answers the confirmation that auto-fill asks for SN001's sample data.
    // Without it, the two sample rows are not expected.
    fakes.dialogs.yes_no_answers.push_back(true);  // SN001's sample data is unverified
    window->sidebar_button(QStringLiteral("AUTO-FILL TEST DATA"))->click();
    ASSERT_EQ(composer->item_rows().size(), 2u);
    EXPECT_EQ(composer->item_rows()[0]->hs_edit()->text(), QStringLiteral("3304.1000"));

    fake().set_answer(FakeFbrServer::VALIDATE_SANDBOX, fake_fbr::validate_success());
    fake().clear_requests();
    // A buyer is selected before validating, and the one validate request is counted after
    // clearing earlier ones.
    quorvex::test::select_buyer(*composer, invoice_world().registered_buyer);
    window->sidebar_button(QStringLiteral("VALIDATE INVOICE"))->click();
    ASSERT_TRUE(wait_until([&] { return newest_viewer() != nullptr; }));
    // When validation is started from the window, the viewer is parented to the window, not to the
    // composer.
    EXPECT_EQ(newest_viewer()->parentWidget(), window);
    EXPECT_EQ(fake().requests_to(FakeFbrServer::VALIDATE_SANDBOX).size(), 1u);
    // The window was created with new and has no parent in the shown code, so it is deleted here
    // by hand.
    delete window;
}
