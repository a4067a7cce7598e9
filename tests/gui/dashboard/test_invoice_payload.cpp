// The invoice road without widgets: the payload's checks and values, drafts, the meaning of the
// client's answers, and the unit choices.

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "config/settings.h"
#include "gui/dashboard/buyer_entry.h"
#include "gui/dashboard/draft_builder.h"
#include "gui/dashboard/invoice_outcome.h"
#include "gui/dashboard/invoice_payload.h"
#include "gui/dashboard/uom_choices.h"
#include "invoice_world.h"
#include "support/log_capture.h"

namespace gui = quorvex::gui;
namespace json = quorvex::json;
using quorvex::database::BuyerRow;
using quorvex::test::DialogKind;
using quorvex::test::FakeDialogService;
using quorvex::test::LogCapture;

namespace {

// Builds a buyer row in memory only; the province and address default to a filled pair unless they
// are given.
BuyerRow buyer(std::int64_t id, std::string name, std::string ntn, std::string cnic, std::string type,
               std::string province = "Punjab", std::string address = "Lahore") {
    BuyerRow row;
    row.id = id;
    row.name = std::move(name);
    row.ntn = std::move(ntn);
    row.cnic = std::move(cnic);
    row.type = std::move(type);
    row.province = std::move(province);
    row.address = std::move(address);
    return row;
}

// Only quantity, price, discount and rate vary; the last field is the shown total, here 0.00.
gui::ItemRowTexts line(QString qty, QString price, QString disc, QString rate) {
    return {"4819.1000", "Cartons", "Numbers, pieces, units", qty, price, disc, rate, "0.00"};
}

class Payload : public ::testing::Test {
protected:
    void SetUp() override {
        // Loads the shared world, so the endpoints file is written and reloaded before any payload
        // is built.
        quorvex::test::invoice_world();
        // Three buyers: a registered one, an unregistered one without province or address, and one
        // with an empty type.
        buyers = {buyer(1, "Ali Traders", "1234567", "", "Registered"), buyer(2, "Bilal Store", "", "3520212345671", "Unregistered", "", ""),
                  buyer(3, "Chand Co", "7654321", "", "")};
        form.buyer_selection = "Ali Traders (1234567)";
        form.scenario = "SN001 (Standard - Registered)";
        // The date is padded; the built header trims it.
        form.date = " 2025-05-21 ";
        form.ref = "INV-1";
        form.sale_type = "Goods at standard rate (default)";
        form.rows = {line("1", "1000", "0", "18%")};
    }
    // Reads the fixture's current form, buyers, seller and dialogs, so a test changes them and
    // calls again.
    std::optional<gui::BuiltPayload> build() { return gui::build_invoice_payload(form, buyers, seller, dialogs, nullptr); }

    std::vector<BuyerRow> buyers;
    gui::ComposerForm form;
    gui::SellerSettings seller{"7000007", "Quorvex", "Karachi", "Sindh"};
    FakeDialogService dialogs;
};

}  // namespace

TEST(BuyerEntry, NameWithNtnOrCnicAndLookUpByExactText) {
    // The entry is the name followed by the NTN in brackets, or by the CNIC when the NTN is empty;
    // with neither, the brackets are empty.
    EXPECT_EQ(gui::buyer_entry(buyer(1, "Ali", "1234567", "3520212345671", "")), QStringLiteral("Ali (1234567)"));
    EXPECT_EQ(gui::buyer_entry(buyer(1, "Ali", "", "3520212345671", "")), QStringLiteral("Ali (3520212345671)"));
    EXPECT_EQ(gui::buyer_entry(buyer(1, "Ali", "", "", "")), QStringLiteral("Ali ()"));
    // The name is cut at the first " (", so a name that itself holds brackets loses its tail.
    EXPECT_EQ(gui::buyer_name_of("Ali (Pvt) Ltd (1234567)"), QStringLiteral("Ali"));

    // Two buyers with the same entry: the selector's id tells them apart.
    const std::vector<BuyerRow> twins = {buyer(4, "Twin", "1111111", "", ""), buyer(9, "Twin", "1111111", "", "")};
    // Without an id the first match is taken, and the bare name matches nothing.
    EXPECT_EQ(gui::find_buyer(twins, "Twin (1111111)", 9)->id, 9);
    EXPECT_EQ(gui::find_buyer(twins, "Twin (1111111)")->id, 4);
    EXPECT_EQ(gui::find_buyer(twins, "Twin"), nullptr);
}

TEST_F(Payload, EachFailedCheckHasItsBoxAndBuildsNothing) {
    struct Case {
        const char* name;
        std::function<void(gui::ComposerForm&, gui::SellerSettings&)> change;
        DialogKind kind;
        const char* title;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"no selection", [](auto& f, auto&) { f.buyer_selection = ""; }, DialogKind::Warning, "Buyer Required",
         "Please select a buyer."},
        {"no buyers", [](auto& f, auto&) { f.buyer_selection = gui::kNoBuyersEntry; }, DialogKind::Warning,
         "Buyer Required", "Please select a buyer."},
        {"bare name", [](auto& f, auto&) { f.buyer_selection = "Ali Traders"; }, DialogKind::Error, "Error",
         "Selected buyer not found."},
        {"no rows", [](auto& f, auto&) { f.rows.clear(); }, DialogKind::Warning, "Items Required",
         "Please add at least one item."},
        {"no seller NTN", [](auto&, auto& s) { s.ntn = ""; }, DialogKind::Warning, "Setup Required",
         "Please configure seller information in Settings."},
        {"blank seller name", [](auto&, auto& s) { s.name = "   "; }, DialogKind::Warning, "Setup Required",
         "Please configure seller information in Settings."},
    };
    for (const Case& c : cases) {
        // SetUp runs again, so each case starts from the fixture's form and seller rather than
        // from the last case's changes.
        SetUp();
        dialogs.clear();
        c.change(form, seller);
        // Each failed check returns nothing and shows exactly one box, of the kind and with the
        // words listed; a seller name made only of spaces counts as missing.
        EXPECT_FALSE(build().has_value()) << c.name;
        ASSERT_EQ(dialogs.calls.size(), 1u) << c.name;
        EXPECT_EQ(dialogs.calls[0].kind, c.kind) << c.name;
        EXPECT_EQ(dialogs.calls[0].title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(dialogs.calls[0].text, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST_F(Payload, AScenarioForAnotherBuyerTypeAsksFirst) {
    // An unregistered buyer under SN001, which needs a registered one, makes the build ask first.
    form.buyer_selection = "Bilal Store (3520212345671)";
    EXPECT_FALSE(build().has_value());  // the fake answers "no"
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, DialogKind::YesNo);
    EXPECT_EQ(dialogs.calls[0].title, QStringLiteral("Scenario / Buyer Mismatch"));
    EXPECT_EQ(dialogs.calls[0].text,
              QStringLiteral("Scenario SN001 requires a 'Registered' buyer, but the selected buyer is 'Unregistered'.\n\n"
                             "FBR will likely reject this with error 0205 (\"Provided scenario not valid for registered "
                             "user\").\n\nSubmit anyway?"));
    // With a queued yes, the same form builds.
    dialogs.yes_no_answers.push_back(true);
    EXPECT_TRUE(build().has_value());

    // A buyer without a type counts as registered.
    dialogs.clear();
    form.buyer_selection = "Chand Co (7654321)";
    form.scenario = "SN002 (Standard - Unregistered)";
    // Under SN002 that buyer therefore brings up the question, with the types reversed.
    EXPECT_FALSE(build().has_value());
    EXPECT_TRUE(dialogs.calls[0].text.startsWith(
        QStringLiteral("Scenario SN002 requires a 'Unregistered' buyer, but the selected buyer is 'Registered'.")));
    // "Any" asks nothing.
    dialogs.clear();
    form.scenario = "SN005 (Reduced Rate 8th Sch)";
    const auto built = build();
    ASSERT_TRUE(built.has_value());
    EXPECT_TRUE(dialogs.calls.empty());
    // The empty type is also sent as Registered.
    EXPECT_EQ(built->payload["buyerRegistrationType"], "Registered");
}

TEST_F(Payload, HeaderValuesFallBackAsTheAuthorityNeedsThem) {
    LogCapture log;
    form.buyer_selection = "Bilal Store (3520212345671)";
    form.scenario = "DN01 (Debit Note)";
    form.ref = "   ";
    // The seller NTN and name are trimmed, and a blank address is sent as Pakistan. An unknown
    // province is sent trimmed but not upper-cased, with a warning.
    seller = {" 7000007 ", " Quorvex ", "  ", " gwadar free zone "};
    const auto built = build();
    ASSERT_TRUE(built.has_value());
    const json::Value& p = built->payload;
    EXPECT_EQ(p["invoiceType"], "Debit Note");
    EXPECT_EQ(p["invoiceDate"], "2025-05-21");
    EXPECT_EQ(p["sellerNTNCNIC"], "7000007");
    EXPECT_EQ(p["sellerBusinessName"], "Quorvex");
    EXPECT_EQ(p["sellerAddress"], "Pakistan");
    EXPECT_EQ(p["sellerProvince"], "gwadar free zone");
    EXPECT_TRUE(log.contains(quorvex::log::Level::Warning, "Unrecognized province value 'gwadar free zone' — sending as-is"));
    EXPECT_EQ(p["buyerNTNCNIC"], "3520212345671");
    // The buyer's empty province and address fall back to PUNJAB and Pakistan.
    EXPECT_EQ(p["buyerProvince"], "PUNJAB");
    EXPECT_EQ(p["buyerAddress"], "Pakistan");
    EXPECT_EQ(p["scenarioId"], "DN01");
    // A blank reference is replaced, and the caller is told to show it.
    EXPECT_TRUE(built->reference_generated);
    EXPECT_TRUE(built->reference.startsWith(QStringLiteral("INV-")));
    EXPECT_EQ(p["invoiceRefNo"], built->reference.toStdString());
    EXPECT_TRUE(log.contains(quorvex::log::Level::Warning,
                             "invoiceRefNo was empty at payload build time — auto-generated a fallback"));

    // An empty province gives the fallback; a known one, padded and in lower case, comes back
    // trimmed and in upper case.
    EXPECT_EQ(gui::normalise_province("", "CAPITAL TERRITORY"), QStringLiteral("CAPITAL TERRITORY"));
    EXPECT_EQ(gui::normalise_province(" khyber pakhtunkhwa ", "X"), QStringLiteral("KHYBER PAKHTUNKHWA"));
    // A scenario text that is not in the list is sent as SN001.
    form.scenario = "Unknown scenario";
    EXPECT_EQ(build()->payload["scenarioId"], "SN001");
}

TEST(InvoiceItem, RatesAmountsAndRounding) {
    struct Case {
        QString qty, price, disc, rate;
        const char* rate_text;
        double quantity, total, net, tax, discount;
    };
    // Worked cases: 3 × 500 = 1500, a 5% discount of 75, net 1425, 17% tax of 242.25, total
    // 1667.25. For 1.25 at 18% the tax is 0.225, shown as 0.22, yet the total 1.475 rounds to
    // 1.48, so the total is rounded from the unrounded sum. " 19.5 % " becomes "19.5%", and 200 ×
    // 19.5% = 39. Exempt and "Rs.3" are sent as 0% with no tax. 1.23456 × 10 with a 100% discount
    // gives a discount of 12.35 and a zero net, and the quantity rounds to 1.2346. Unparsable text
    // counts as zero, and an empty rate is sent as 0%.
    const std::vector<Case> cases = {
        {"3", "500", "5", "17", "17%", 3.0, 1667.25, 1425.0, 242.25, 75.0},
        {"1", "1.25", "0", "18%", "18%", 1.0, 1.48, 1.25, 0.22, 0.0},
        {"2", "100", "0", " 19.5 % ", "19.5%", 2.0, 239.0, 200.0, 39.0, 0.0},
        {"200", "150", "0", "Exempt", "0%", 200.0, 30000.0, 30000.0, 0.0, 0.0},
        {"1", "100", "0", "Rs.3", "0%", 1.0, 100.0, 100.0, 0.0, 0.0},
        {"1.23456", "10", "100", "1.43%", "1.43%", 1.2346, 0.0, 0.0, 0.0, 12.35},
        {"abc", "1,000", "", "", "0%", 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    // Text fields come in padded; the HS code, unit, sale type and schedule go out trimmed, and
    // the shown-total field is not used.
    for (const Case& c : cases) {
        const json::Value item = gui::build_invoice_item({" 4819.1000 ", " Cartons ", " KG ", c.qty, c.price, c.disc, c.rate, ""},
                                                         " Goods at standard rate (default) ", " Third Schedule ");
        const std::string label = c.qty.toStdString() + "/" + c.rate.toStdString();
        EXPECT_EQ(item["rate"], c.rate_text) << label;
        EXPECT_EQ(item["quantity"].get<double>(), c.quantity) << label;
        EXPECT_EQ(item["totalValues"].get<double>(), c.total) << label;
        EXPECT_EQ(item["valueSalesExcludingST"].get<double>(), c.net) << label;
        EXPECT_EQ(item["salesTaxApplicable"].get<double>(), c.tax) << label;
        EXPECT_EQ(item["discount"].get<double>(), c.discount) << label;
        EXPECT_EQ(item["hsCode"], "4819.1000");
        EXPECT_EQ(item["uoM"], "KG");
        EXPECT_EQ(item["sroScheduleNo"], "Third Schedule");
        EXPECT_EQ(item["saleType"], "Goods at standard rate (default)");
    }
}

TEST_F(Payload, ALineOutOfRangeIsLeftOutAndTheRestIsSent) {
    LogCapture log;
    // 1e200 × 1e200 is out of range, so that line is dropped with an error log. The other line,
    // 100 plus 18% tax, is sent, and payload_total gives that 118.
    form.rows = {line("1e200", "1e200", "0", "18%"), line("1", "100", "0", "18%")};
    const auto built = build();
    ASSERT_TRUE(built.has_value());
    ASSERT_EQ(built->payload["items"].size(), 1u);
    EXPECT_EQ(built->payload["items"][0]["totalValues"].get<double>(), 118.0);
    EXPECT_TRUE(log.contains(quorvex::log::Level::Error, "Error building item: "));
    EXPECT_EQ(gui::payload_total(built->payload), 118.0);
}

TEST(Draft, KeepsTheRowsAsTypedWithTheirShownTotals) {
    gui::ComposerForm form;
    form.buyer_selection = "Ali Traders (1234567)";
    form.rows = {{" 4819.1000", "Cartons ", "KG", "3", "500", "5", "17", "1667.25"},
                 {"", "", "Numbers, pieces, units", "x", "10", "0", "Exempt", "0.00"},
                 {"", "", "", "1e200", "1e200", "0", "", "1.00"}};
    // Drafts keep the typed text untrimmed and the rate as written. Quantity and
    // valueSalesExcludingST (3 × 500 = 1500) are computed, but totalValues is the row's shown
    // total. Unparsable text counts as zero. The 1e200 row is left out even though its label reads
    // 1.00, so the draft total is the first row's 1667.25.
    const gui::DraftInvoice draft = gui::build_draft(form);
    EXPECT_EQ(draft.buyer, QStringLiteral("Ali Traders"));
    EXPECT_EQ(json::dumps(draft.items),
              R"([{"hsCode": " 4819.1000", "productDescription": "Cartons ", "uoM": "KG", "quantity": 3.0, "rate": "17", )"
              R"("valueSalesExcludingST": 1500.0, "totalValues": 1667.25}, {"hsCode": "", "productDescription": "", )"
              R"("uoM": "Numbers, pieces, units", "quantity": 0.0, "rate": "Exempt", "valueSalesExcludingST": 0.0, )"
              R"("totalValues": 0.0}])");
    EXPECT_EQ(draft.total, 1667.25);

    // With no buyers the draft's buyer is "Draft", and with no rows the items are empty and the
    // total is zero.
    form.buyer_selection = gui::kNoBuyersEntry;
    form.rows.clear();
    const gui::DraftInvoice empty = gui::build_draft(form);
    EXPECT_EQ(empty.buyer, QStringLiteral("Draft"));
    EXPECT_EQ(json::dumps(empty.items), "[]");
    EXPECT_EQ(empty.total, 0.0);
}

TEST(Outcome, AcceptanceNeedsEveryLineAndA400RejectionIsARejection) {
    quorvex::test::invoice_world();
    const auto& table = quorvex::config::api_endpoints::FBR_ERROR_CODES();
    // A reply the client took as a success, with the given body.
    auto ok = [](const std::string& body) {
        quorvex::drovane::InvoiceApiResult result;
        result.success = true;
        result.data = json::loads(body);
        return result;
    };
    // A failed reply with its error text and, for an HTTP error answer, the body it carried.
    auto failed = [](std::string error, std::optional<std::string> body = std::nullopt) {
        quorvex::drovane::InvoiceApiResult result;
        result.error = std::move(error);
        if (body) result.data = json::loads(*body);
        return result;
    };
    struct Case {
        const char* name;
        quorvex::drovane::InvoiceApiResult result;
        gui::SubmissionVerdict verdict;
        std::string detail;  // the number, the reason or the error
    };
    // Acceptance needs a 00 header and every line at 00. A failing line under a 00 header rejects,
    // with the code's text from the table and "(Code: …)". A 01 header gives its own error text;
    // failing that, the first line's code looked up in the table; failing that, the line's own
    // text when the code is unlisted; otherwise an empty reason. An HTTP 400 counts as a rejection
    // only when its body holds a validation response; otherwise, like no answer at all, it fails
    // with the error text. A body that is not an object fails too.
    const std::vector<Case> cases = {
        {"accepted", ok(R"({"invoiceNumber":"7000007DI1","validationResponse":{"statusCode":"00","invoiceStatuses":[{"statusCode":"00"}]}})"),
         gui::SubmissionVerdict::Accepted, "7000007DI1"},
        {"accepted without number", ok(R"({"validationResponse":{"statusCode":"00","invoiceStatuses":null}})"),
         gui::SubmissionVerdict::Accepted, "N/A"},
        {"second line rejected under 00",
         ok(R"({"validationResponse":{"statusCode":"00","error":"","invoiceStatuses":[{"statusCode":"00","error":""},)"
            R"({"statusCode":"01","errorCode":"0046","error":"Provide rate."}]}})"),
         gui::SubmissionVerdict::Rejected, table.at("0046") + " (Code: 0046)"},
        {"header with text", ok(R"({"validationResponse":{"statusCode":"01","errorCode":"0052","error":"Bad HS","invoiceStatuses":null}})"),
         gui::SubmissionVerdict::Rejected, "Bad HS"},
        {"header without text",
         ok(R"({"validationResponse":{"statusCode":"01","error":"","invoiceStatuses":[{"errorCode":"0052","error":"x"}]}})"),
         gui::SubmissionVerdict::Rejected, table.at("0052") + " (Code: 0052)"},
        {"unlisted code", ok(R"({"validationResponse":{"statusCode":"01","error":"","invoiceStatuses":[{"errorCode":"7777","error":"Odd"}]}})"),
         gui::SubmissionVerdict::Rejected, "Odd"},
        {"header without any reason", ok(R"({"validationResponse":{"statusCode":"01","error":"","invoiceStatuses":[]}})"),
         gui::SubmissionVerdict::Rejected, ""},
        {"HTTP 400 with a verdict",
         failed("Bad Request: {...}", R"({"validationResponse":{"statusCode":"01","error":"Seller not registered"}})"),
         gui::SubmissionVerdict::Rejected, "Seller not registered"},
        {"HTTP 400 without a verdict", failed("Bad Request: {\"message\": \"x\"}", R"({"message":"x"})"),
         gui::SubmissionVerdict::Failed, "Bad Request: {\"message\": \"x\"}"},
        {"no answer", failed("Could not connect to FBR server"), gui::SubmissionVerdict::Failed,
         "Could not connect to FBR server"},
        {"answer not an object", ok("[1]"), gui::SubmissionVerdict::Failed, "FBR sent an answer that is not a JSON object"},
    };
    for (const Case& c : cases) {
        const gui::SubmissionOutcome outcome = gui::classify_submission(c.result);
        EXPECT_EQ(outcome.verdict, c.verdict) << c.name;
        // For an acceptance the detail is the FBR number, or N/A when the answer has none;
        // otherwise it is the reason.
        EXPECT_EQ(outcome.verdict == gui::SubmissionVerdict::Accepted ? outcome.fbr_number : outcome.reason, c.detail) << c.name;
        // Failed outcomes need not carry the answer, so the answer is compared only for the other
        // verdicts.
        if (c.verdict != gui::SubmissionVerdict::Failed) {
            EXPECT_EQ(outcome.response, *c.result.data) << c.name;
        }
    }

    struct ValidationCase {
        quorvex::drovane::InvoiceApiResult result;
        gui::ValidationVerdict verdict;
        std::string message;
    };
    // Validation messages are "Validation failed: " followed by the header's error text. When the
    // header has no error field, that text is "Unknown error"; under a 00 header it is the table
    // text of a failing line. A transport error fails with its own text.
    const std::vector<ValidationCase> validations = {
        {ok(R"({"validationResponse":{"statusCode":"00","errorCode":null,"error":"","invoiceStatuses":[{"statusCode":"00"}]}})"),
         gui::ValidationVerdict::Valid, "Invoice data is valid!"},
        {ok(R"({"validationResponse":{"statusCode":"01","error":"Bad HS"}})"), gui::ValidationVerdict::Invalid,
         "Validation failed: Bad HS"},
        // The header's text alone, without the table: empty here.
        {ok(R"({"validationResponse":{"statusCode":"01","error":"","invoiceStatuses":[{"errorCode":"0052"}]}})"),
         gui::ValidationVerdict::Invalid, "Validation failed: "},
        {ok(R"({"validationResponse":{"statusCode":"01"}})"), gui::ValidationVerdict::Invalid, "Validation failed: Unknown error"},
        {ok(R"({"validationResponse":{"statusCode":"00","error":"","invoiceStatuses":[{"statusCode":"01","errorCode":"0046","error":"Provide rate."}]}})"),
         gui::ValidationVerdict::Invalid, "Validation failed: " + table.at("0046") + " (Code: 0046)"},
        {failed("Request timed out"), gui::ValidationVerdict::Failed, "Validation failed: Request timed out"},
    };
    for (const ValidationCase& c : validations) {
        const gui::ValidationOutcome outcome = gui::classify_validation(c.result);
        EXPECT_EQ(outcome.verdict, c.verdict) << c.message;
        EXPECT_EQ(outcome.message, c.message);
    }
}

TEST(UomChoices, StoredUnitsSortedWithTheCommonOnesFirst) {
    auto unit = [](std::string description) {
        quorvex::database::UomRow row;
        row.description = std::move(description);
        return row;
    };
    // Numbers, pieces, units, then KG and Liter, come first in that order. The rest follow in byte
    // order, so capitals come before lower case. The exact duplicate KG is dropped, while Bag and
    // bag both stay.
    EXPECT_EQ(gui::order_uom_choices({unit("Pair"), unit("KG"), unit("Bag"), unit("Numbers, pieces, units"), unit("bag"),
                                      unit("Liter"), unit("KG"), unit("Dozen")}),
              (std::vector<std::string>{"Numbers, pieces, units", "KG", "Liter", "Bag", "Dozen", "Pair", "bag"}));
    // An empty store gives the settings' default descriptions.
    EXPECT_EQ(gui::order_uom_choices({}), quorvex::config::settings::get_default_uom_descriptions());
}
