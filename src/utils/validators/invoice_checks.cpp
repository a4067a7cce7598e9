/*
 * Collects every fault of one invoice line or of a whole payload by reading fields through the
 * detail JSON helpers and passing them to the single-field checks, prefixing each refusal with a
 * label. A content fault is appended and checking goes on, so all faults come back in one result.
 * A value of the wrong JSON kind throws std::invalid_argument from require_record or text_argument
 * and ends the whole check. The result is valid exactly when no message was collected.
 */
#include "utils/validators/invoice_checks.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "utils/validators/amount_checks.h"
#include "utils/validators/date_checks.h"
#include "utils/validators/field_text.h"
#include "utils/validators/identifier_checks.h"
#include "utils/validators/invoice_field_checks.h"
#include "utils/validators/json_values.h"
#include "utils/validators/unicode_chars.h"

namespace quorvex::validators {
namespace {

using detail::is_empty;
using detail::Json;
using detail::text_argument;
using detail::value_or;

// Fallbacks for missing keys live at namespace scope so that the references handed back by
// value_or and first_filled stay valid after those calls return.
const Json kEmptyText = "";
const Json kZero = 0;
const Json kNoItems = Json::array();

void require_record(const Json& value, const char* parameter) {
    if (!value.is_object())
        throw std::invalid_argument(std::string(parameter) + " must be a key-value record, not " +
                                    detail::kind_name(value));
}

// The value of the first key whose value is not empty; the last key's value is taken as it is.
const Json& first_filled(const Json& record, std::initializer_list<std::string_view> keys, const Json& fallback) {
    // Starting at the fallback makes an empty key list return it; when every key is missing or
    // empty the last key's value is kept, e.g. {"hsCode": "", "hs": 0} yields the 0 under "hs".
    const Json* value = &fallback;
    for (std::string_view key : keys) {
        value = &value_or(record, key, fallback);
        if (!is_empty(*value)) break;
    }
    return *value;
}

// Unlike is_empty, this treats white-space-only text as blank; a value that is not text throws
// with `parameter` in the message.
bool is_blank_text(const Json& value, std::string_view parameter) {
    return detail::is_blank(detail::decode_utf8(text_argument(value, parameter)));
}

void add(std::vector<std::string>& messages, std::string_view label, const std::string& message) {
    messages.push_back(std::string(label) + ": " + message);
}

}  // namespace

CheckListResult validate_invoice_item(const Json& item) {
    require_record(item, "item");
    std::vector<std::string> messages;

    // A missing HS code becomes "" and is then refused by validate_hs_code as a required field.
    const Json& hs_code = first_filled(item, {"hsCode", "hs_code", "hs"}, kEmptyText);
    if (const CheckResult r = validate_hs_code(text_argument(hs_code, "hs_code")); !r.valid)
        add(messages, "HS Code", r.message);

    const Json& quantity = first_filled(item, {"quantity", "qty"}, kZero);
    if (const AmountCheckResult r = validate_quantity(quantity); !r.valid) add(messages, "Quantity", r.message);

    const Json& description = first_filled(item, {"productDescription", "description", "desc"}, kEmptyText);
    // is_empty is tested first so that a null, false or 0 description is reported as missing
    // instead of throwing in text_argument.
    if (is_empty(description) || is_blank_text(description, "item description"))
        add(messages, "Description", "Product description is required");

    return {messages.empty(), std::move(messages)};
}

CheckListResult validate_invoice_payload(const Json& payload) {
    require_record(payload, "payload");
    std::vector<std::string> messages;
    // Every payload field defaults to the empty text, so a missing key reaches the checks as ""
    // rather than throwing.
    const auto field = [&payload](std::string_view key) -> const Json& { return value_or(payload, key, kEmptyText); };

    if (const CheckResult r = validate_invoice_type(text_argument(field("invoiceType"), "invoice_type")); !r.valid)
        add(messages, "Invoice Type", r.message);

    if (const CheckResult r = validate_date(text_argument(field("invoiceDate"), "date_str")); !r.valid)
        add(messages, "Invoice Date", r.message);

    // The seller's number is checked as an NTN only: a CNIC there is refused.
    const Json& seller_number = field("sellerNTNCNIC");
    // Any empty value (null, "", 0, false) is reported as Required here, before text_argument
    // could throw on a kind that is not text.
    if (is_empty(seller_number)) {
        add(messages, "Seller NTN", "Required");
    } else if (const CheckResult r = validate_ntn(text_argument(seller_number, "ntn")); !r.valid) {
        add(messages, "Seller NTN", r.message);
    }

    if (is_blank_text(field("sellerBusinessName"), "sellerBusinessName")) add(messages, "Seller Name", "Required");

    const Json& buyer_number = field("buyerNTNCNIC");
    const Json& registration_type = field("buyerRegistrationType");
    // The comparison is with the JSON text "Registered" exactly; any other text, any other kind or
    // a missing key does not make the buyer number required.
    if (registration_type == "Registered" && is_empty(buyer_number))
        add(messages, "Buyer NTN/CNIC", "Required for registered buyers");
    // A given buyer number is checked whatever the registration type says.
    if (!is_empty(buyer_number)) {
        const RegistrationNoCheckResult r = validate_buyer_registration_no(text_argument(buyer_number, "regno"));
        if (!r.valid) add(messages, "Buyer NTN/CNIC", r.message);
    }

    if (is_blank_text(field("buyerBusinessName"), "buyerBusinessName")) add(messages, "Buyer Name", "Required");

    if (const CheckResult r = validate_invoice_ref(text_argument(field("invoiceRefNo"), "ref")); !r.valid)
        add(messages, "Invoice Reference", r.message);

    // Missing, null, [] and {} all give the single Items message; a non-empty value that is not a
    // list throws.
    const Json& items = value_or(payload, "items", kNoItems);
    if (is_empty(items)) {
        add(messages, "Items", "At least one item is required");
    } else {
        if (!items.is_array())
            throw std::invalid_argument("items must be a list of records, not " + detail::kind_name(items));
        size_t number = 0;
        // Lines are numbered from 1 whether or not they have faults, so the numbers match
        // positions in the list; a line that is not a record throws from validate_invoice_item.
        for (const Json& item : items) {
            ++number;
            for (const std::string& message : validate_invoice_item(item).messages)
                messages.push_back("Item " + std::to_string(number) + " - " + message);
        }
    }

    return {messages.empty(), std::move(messages)};
}

}  // namespace quorvex::validators
