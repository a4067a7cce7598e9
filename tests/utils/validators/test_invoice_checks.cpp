/*
 * Tests fix the field checks and the whole-invoice checks on nlohmann ordered_json input. Field
 * checks return a flag and a message, and the registration check also returns a kind. Item and
 * payload checks return a CheckListResult: a flag and an ordered list of messages, each prefixed
 * with a field label, and with "Item n - " for items, counting from one. Absent, null or empty
 * values count as missing, but a filled value of the wrong JSON kind throws std::invalid_argument,
 * whose text names the parameter and the kind. valid_payload is the passing baseline that each
 * payload test changes.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "utils/validators/invoice_checks.h"
#include "utils/validators/invoice_field_checks.h"
#include "utils/validators/result_printers.h"

using namespace quorvex::validators;
using Json = nlohmann::ordered_json;
using Messages = std::vector<std::string>;

namespace {

// This is the shared answer for any digit count other than 7 or 13, with kind UNKNOWN, the same
// kind blank input gets.
const RegistrationNoCheckResult kRegnoLength{false, "Registration number must be 7 digits (NTN) or 13 digits (CNIC)",
                                             "UNKNOWN"};

// A line as the composer builds it: the checks read only the HS code, quantity and description.
Json composer_line() {
    // The keys beyond HS code, quantity and description are present so the item test can show they
    // are ignored. The dotted HS code and quantity 1 are valid.
    return Json::parse(R"j({"hsCode": "0101.2100", "productDescription": "Live horses", "rate": "500%",
        "uoM": "Numbers, pieces, units", "quantity": 1, "totalValues": 0, "valueSalesExcludingST": 1000,
        "fixedNotifiedValueOrRetailPrice": 0, "salesTaxApplicable": 180, "discount": 0, "saleType": "Goods at standard rate (default)"})j");
}

Json valid_payload() {
    // Every checked field passes here. The buyer is "Registered" with a 13-digit CNIC, so the
    // buyer-number rule runs. scenarioId holds text that no scenario format matches, which shows
    // the payload check leaves it alone.
    Json p = Json::parse(R"j({"invoiceType": "Sale Invoice", "invoiceDate": "2025-03-07",
        "sellerNTNCNIC": "1234567", "sellerBusinessName": "Quorvex Traders", "sellerProvince": "Sindh",
        "sellerAddress": "Karachi", "buyerNTNCNIC": "12345-6789012-3", "buyerBusinessName": "Buyer Ltd",
        "buyerProvince": "Punjab", "buyerAddress": "Lahore", "buyerRegistrationType": "Registered",
        "invoiceRefNo": "INV-2025/001", "scenarioId": "not checked"})j");
    p["items"] = Json::array({composer_line()});
    return p;
}

}  // namespace

// Unlike the NTN check, this drops every non-digit, letters included, so "NTN: 12a34b567" yields
// seven digits and counts as an NTN. It then sorts by count: 7 is NTN, 13 is CNIC and anything
// else is UNKNOWN, so "1234567-8" has eight digits and fails.
TEST(BuyerRegistrationNo, ClassifiesByCountOfDigits) {
    const struct {
        std::string input;
        RegistrationNoCheckResult expected;
    } cases[] = {
        {"", {false, "Registration number is required", "UNKNOWN"}},
        {"   ", {false, "Registration number is required", "UNKNOWN"}},
        {"1234567", {true, "Valid NTN", "NTN"}},
        {" 123-45 67 ", {true, "Valid NTN", "NTN"}},
        {"NTN: 12a34b567", {true, "Valid NTN", "NTN"}},
        {"\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7", {true, "Valid NTN", "NTN"}},
        {"12345-6789012-3", {true, "Valid CNIC", "CNIC"}},
        {"1234567890123", {true, "Valid CNIC", "CNIC"}},
        {"12345678", kRegnoLength},
        {"1234567-8", kRegnoLength},  // an NTN with its check digit after a dash
        {"ABC-DEF", kRegnoLength},
        {"123456789012", kRegnoLength},
        {"12345678901234", kRegnoLength},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_buyer_registration_no(c.input), c.expected) << c.input;
}

// After stripping, a type must match its fixed list exactly, including case and inner spacing. A
// no-break space alone strips to blank and gets "required".
TEST(TypeChecks, BuyerAndInvoiceTypesMatchExactlyAfterStrip) {
    const CheckResult buyer_list{false, "Buyer type must be one of: Registered, Unregistered"};
    EXPECT_EQ(validate_buyer_type(" Registered\t"), (CheckResult{true, "Valid buyer type"}));
    EXPECT_EQ(validate_buyer_type("Unregistered"), (CheckResult{true, "Valid buyer type"}));
    EXPECT_EQ(validate_buyer_type("registered"), buyer_list);
    EXPECT_EQ(validate_buyer_type("REGISTERED"), buyer_list);
    EXPECT_EQ(validate_buyer_type("Register ed"), buyer_list);
    EXPECT_EQ(validate_buyer_type(""), (CheckResult{false, "Buyer type is required"}));
    EXPECT_EQ(validate_buyer_type("\u00A0"), (CheckResult{false, "Buyer type is required"}));

    const CheckResult invoice_list{false, "Invoice type must be one of: Sale Invoice, Debit Note"};
    EXPECT_EQ(validate_invoice_type("Sale Invoice"), (CheckResult{true, "Valid invoice type"}));
    EXPECT_EQ(validate_invoice_type(" Debit Note "), (CheckResult{true, "Valid invoice type"}));
    EXPECT_EQ(validate_invoice_type("debit note"), invoice_list);
    EXPECT_EQ(validate_invoice_type("Sale  Invoice"), invoice_list);
    EXPECT_EQ(validate_invoice_type(" "), (CheckResult{false, "Invoice type is required"}));
}

TEST(TypeChecks, ScenarioIdIsAFormCheck) {
    const CheckResult valid{true, "Valid scenario ID"};
    const CheckResult invalid{false, "Invalid scenario ID format (expected SN001-SN028 or DN01)"};
    const struct {
        std::string input;
        CheckResult expected;
    } cases[] = {
        {"SN001", valid},
        {"sn001", valid},
        {" DN01 ", valid},
        {"dn99", valid},
        {"SN029", valid},
        {"SN000", valid},
        {"SN999", valid},
        {"SN\u0660\u0660\u0661", valid},  // decimal digits of any script
        {"\u017Fn001", valid},            // long s upper-cases to S
        {"SN01", invalid},
        {"DN001", invalid},
        {"SN0010", invalid},
        {"SN 001", invalid},
        {"SN\u00B9\u00B2\u00B3", invalid},  // superscripts are digits but not decimal digits
        {"XN001", invalid},
        {"", {false, "Scenario ID is required"}},
        {"\t", {false, "Scenario ID is required"}},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_scenario_id(c.input), c.expected) << c.input;
}

TEST(InvoiceItem, ReadsTheFirstFilledKeyOfEachField) {
    const struct {
        const char* item;
        CheckListResult expected;
    } cases[] = {
        {R"j({})j", {false, {"HS Code: HS Code is required", "Quantity: Quantity must be greater than 0",
                           "Description: Product description is required"}}},
        {R"j({"hsCode": "0101", "quantity": 0, "qty": 5, "productDescription": "x"})j", {true, {}}},
        {R"j({"hsCode": "", "hs_code": null, "hs": "0101", "quantity": 2, "description": "x"})j", {true, {}}},
        {R"j({"hs": "0101.2100", "desc": "Widget", "qty": "3"})j", {true, {}}},  // an item-row seed
        {R"j({"hsCode": "0101", "qty": null, "desc": "x"})j", {false, {"Quantity: Invalid quantity value"}}},
        {R"j({"hsCode": "0101", "quantity": 1, "productDescription": "   "})j",
         {false, {"Description: Product description is required"}}},
        {R"j({"hsCode": "0101", "quantity": 1, "productDescription": false, "description": 0, "desc": []})j",
         {false, {"Description: Product description is required"}}},
        {R"j({"hsCode": "010", "quantity": "abc", "desc": "x"})j",
         {false, {"HS Code: HS Code must be at least 4 digits", "Quantity: Invalid quantity value"}}},
        {R"j({"hsCode": "0101", "quantity": 1e10, "desc": "x"})j", {false, {"Quantity: Quantity too large"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_invoice_item(Json::parse(c.item)), c.expected) << c.item;
}

TEST(InvoiceItem, LooksAtNothingBesidesTheThreeFields) {
    EXPECT_EQ(validate_invoice_item(composer_line()), (CheckListResult{true, {}}));
}

TEST(InvoiceItem, WrongKindsAreProgrammingErrors) {
    // Any filled HS code or description that is not text throws, and so does an item that is not
    // an object. In the second row the empty keys are skipped and the last key, null, is then
    // rejected.
    for (const char* item : {
             R"j({"hsCode": 101, "quantity": 1, "desc": "x"})j",
             R"j({"hsCode": "", "hs_code": "", "hs": null, "quantity": 1, "desc": "x"})j",
             R"j({"hsCode": "0101", "quantity": 1, "productDescription": 5})j",
             R"j({"hsCode": "0101", "quantity": 1, "desc": ["x"]})j",
             R"j([])j",
             R"j("0101")j",
             R"j(null)j",
         }) {
        EXPECT_THROW(validate_invoice_item(Json::parse(item)), std::invalid_argument) << item;
    }
    // try/catch is used instead of EXPECT_THROW so the exception text can be compared. The message
    // uses the parameter name hs_code, not the JSON key, and the kind word "number".
    try {
        validate_invoice_item(Json::parse(R"j({"hsCode": 101})j"));
        FAIL() << "no type error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "hs_code must be text, not number");
    }
}

TEST(InvoicePayload, AValidPayloadHasNoMessages) {
    EXPECT_EQ(validate_invoice_payload(valid_payload()), (CheckListResult{true, {}}));
}

TEST(InvoicePayload, AnEmptyRecordGivesEveryRequiredFieldInOrder) {
    // An empty object gives one message per required field in a fixed order. Buyer number,
    // province and address give none, because with no buyerRegistrationType no buyer number is
    // demanded.
    EXPECT_EQ(validate_invoice_payload(Json::object()),
              (CheckListResult{false,
                               {"Invoice Type: Invoice type is required", "Invoice Date: Date is required",
                                "Seller NTN: Required", "Seller Name: Required", "Buyer Name: Required",
                                "Invoice Reference: Invoice reference is required",
                                "Items: At least one item is required"}}));
}

TEST(InvoicePayload, SeveralFaultsGiveAllMessagesInOrder) {
    Json p = valid_payload();
    p["invoiceType"] = "sale invoice";
    p["invoiceDate"] = "2025-02-29";
    p["sellerNTNCNIC"] = "1234567890123";
    p["sellerBusinessName"] = " \t ";
    p["buyerNTNCNIC"] = "12345678";
    p["buyerBusinessName"] = "";
    p["invoiceRefNo"] = "INV #1";
    p["items"] = Json::array({
        composer_line(),
        Json::parse(R"j({"hsCode": "0101", "quantity": 2, "productDescription": ""})j"),
        Json::parse(R"j({"hsCode": "01 01", "quantity": -1, "productDescription": "ok"})j"),
        composer_line(),
        Json::object(),
    });
    EXPECT_EQ(validate_invoice_payload(p).messages,
              (Messages{
                  "Invoice Type: Invoice type must be one of: Sale Invoice, Debit Note",
                  "Invoice Date: Invalid date format. Expected: YYYY-MM-DD",
                  "Seller NTN: NTN must be exactly 7 digits (got 13)",
                  "Seller Name: Required",
                  "Buyer NTN/CNIC: Registration number must be 7 digits (NTN) or 13 digits (CNIC)",
                  "Buyer Name: Required",
                  "Invoice Reference: Invoice reference contains invalid characters (use letters, numbers, - _ / only)",
                  "Item 2 - Description: Product description is required",
                  "Item 3 - HS Code: HS Code must contain only digits and dots",
                  "Item 3 - Quantity: Quantity must be greater than 0",
                  "Item 5 - HS Code: HS Code is required",
                  "Item 5 - Quantity: Quantity must be greater than 0",
                  "Item 5 - Description: Product description is required",
              }));
    // The flag comes from a second call on the same payload and must agree with the non-empty
    // messages.
    EXPECT_FALSE(validate_invoice_payload(p).valid);
}

// The buyer number is demanded only when buyerRegistrationType is exactly "Registered". Lower
// case, a leading space or a non-text type such as 42 skip the demand without throwing. A
// whitespace-only number still counts as given and reaches the registration check.
TEST(InvoicePayload, BuyerNumberIsRequiredOnlyForExactlyRegistered) {
    const std::string required = "Buyer NTN/CNIC: Required for registered buyers";
    const auto messages_for = [](const Json& type, const Json& number) {
        Json p = valid_payload();
        p["buyerRegistrationType"] = type;
        // The discarded value is the marker for erasing the key, which keeps "absent" separate
        // from a stored null.
        if (number.is_discarded()) {
            p.erase("buyerNTNCNIC");
        } else {
            p["buyerNTNCNIC"] = number;
        }
        return validate_invoice_payload(p).messages;
    };
    const Json missing(Json::value_t::discarded);
    EXPECT_EQ(messages_for("Registered", missing), Messages{required});
    EXPECT_EQ(messages_for("Registered", ""), Messages{required});
    EXPECT_EQ(messages_for("Registered", nullptr), Messages{required});
    EXPECT_EQ(messages_for("Registered", 0), Messages{required});
    EXPECT_EQ(messages_for("registered", ""), Messages{});
    EXPECT_EQ(messages_for(" Registered", ""), Messages{});
    EXPECT_EQ(messages_for("Unregistered", missing), Messages{});
    EXPECT_EQ(messages_for(42, ""), Messages{});
    // A number that is given is checked whatever the type says.
    EXPECT_EQ(messages_for("Unregistered", "   "),
              Messages{"Buyer NTN/CNIC: Registration number is required"});
    EXPECT_EQ(messages_for("Unregistered", "1234567"), Messages{});
}

TEST(InvoicePayload, EmptySellerNumberAndItemsCountAsMissing) {
    // For the seller number and items, every empty value counts as missing, even an empty object
    // for items, which as a non-empty object would throw. Emptiness is therefore tested before
    // kind.
    for (const Json& empty : {Json(nullptr), Json(false), Json(0), Json(""), Json::array(), Json::object()}) {
        Json p = valid_payload();
        p["sellerNTNCNIC"] = empty;
        p["items"] = empty;
        EXPECT_EQ(validate_invoice_payload(p).messages,
                  (Messages{"Seller NTN: Required", "Items: At least one item is required"}))
            << empty.dump();
    }
}

TEST(InvoicePayload, WrongKindsAreProgrammingErrors) {
    const struct {
        const char* key;
        Json value;
        const char* what;
    } cases[] = {
        {"invoiceType", 1, "invoice_type must be text, not number"},
        {"invoiceDate", nullptr, "date_str must be text, not null"},
        {"sellerNTNCNIC", 1234567, "ntn must be text, not number"},
        {"sellerBusinessName", nullptr, "sellerBusinessName must be text, not null"},
        {"buyerNTNCNIC", Json::array({"1234567"}), "regno must be text, not list"},
        {"buyerBusinessName", false, "buyerBusinessName must be text, not boolean"},
        {"invoiceRefNo", 7, "ref must be text, not number"},
        {"items", "abc", "items must be a list of records, not text"},
        {"items", Json::object({{"hsCode", "0101"}}), "items must be a list of records, not record"},
        {"items", Json::array({1}), "item must be a key-value record, not number"},
    };
    for (const auto& c : cases) {
        Json p = valid_payload();
        p[c.key] = c.value;
        try {
            validate_invoice_payload(p);
            // ADD_FAILURE is used instead of FAIL so the loop goes on to the remaining cases.
            ADD_FAILURE() << c.key << " " << c.value.dump() << ": no type error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.what) << c.key;
        }
    }
    // A payload that is not an object throws as well, though its text is not compared.
    EXPECT_THROW(validate_invoice_payload(Json::array()), std::invalid_argument);
    EXPECT_THROW(validate_invoice_payload(Json("payload")), std::invalid_argument);
}
