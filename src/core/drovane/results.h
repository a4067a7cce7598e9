#pragma once
// The records that the tax-authority client returns. Each is a plain value, new for every call, and
// belongs to the caller.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Drovane_export.h"
#include "utils/json_text.h"

namespace quorvex::drovane {

// The outcome of posting or validating an invoice.
//
// success is true only when the authority answered HTTP 200 with a JSON body, which is then `data`
// (normally the authority's FBRInvoiceResponse, kept exactly as received). Whether the authority
// accepted the invoice is told inside `data`: see FBRDrovane::parse_fbr_response.
// On failure `error` holds the reason; a post answered HTTP 400 with a JSON body also carries that
// body as `data`, so that the rejection can be stored and shown.
struct InvoiceApiResult {
    bool success = false;
    std::optional<json::Value> data;
    std::string error;
};

// The record with its keys in the client's order: {success, data} on success, {success, error} or
// {success, error, data} on failure.
DROVANE_EXPORT json::Value to_json(const InvoiceApiResult& result);

// The reduction of an authority answer to its verdict (FBRDrovane::parse_fbr_response).
// success true: fbr_number holds the authority's invoice number ("N/A" when the answer has none),
// error_code and error_message are empty optionals. success false: fbr_number is empty, error_code
// and error_message say why ("" when the answer gives no reason); both are empty optionals only when
// the answer could not be read, and error_message then holds that failure's text.
struct FBRResponseSummary {
    bool success = false;
    std::optional<std::string> fbr_number;
    std::optional<std::string> error_code;
    std::optional<std::string> error_message;
};

// {success, fbr_number, error_code, error_message}, empty optionals as null.
DROVANE_EXPORT json::Value to_json(const FBRResponseSummary& summary);

// (valid, message): the outcome of one reference sync, the connection test or the token test.
struct CheckResult {
    bool valid = false;
    std::string message;
};

// The answer of a registration check (FBRDrovane::verify_registration).
//
// success true: the authority answered HTTP 200 with a JSON object. status_code and registration_no
// are its "statuscode" and "REGISTRATION_NO" as received (JSON null when absent), registration_type
// its "REGISTRATION_TYPE" text exactly as received (empty when absent), is_registered tells whether
// that text, lower-cased, is "registered", and raw_response is the whole answer.
// success false: `error` says why and is_registered is false; the other members are left empty.
struct RegistrationResult {
    bool success = false;
    json::Value status_code;
    json::Value registration_no;
    std::optional<std::string> registration_type;
    bool is_registered = false;
    json::Value raw_response;
    std::string error;
};

// {success, status_code, registration_no, registration_type, is_registered, raw_response} on
// success, {success, error, is_registered} on failure.
DROVANE_EXPORT json::Value to_json(const RegistrationResult& result);

// Called once per run of FBRDrovane::sync_all_reference_data, on the worker thread that finished
// last (never on the caller's thread): the number of syncs that succeeded, the number that failed
// (the two add up to three), and one message per data type in the order provinces, hs_codes,
// uom_codes, each "<key>: <message>". It must not touch the user interface directly.
using SyncCompleteCallback =
    std::function<void(int successes, int failures, const std::vector<std::string>& messages)>;

// A named callback of FBRDrovane::register_sync_callback: (success, message).
using SyncCallback = std::function<void(bool success, const std::string& message)>;

}  // namespace quorvex::drovane
