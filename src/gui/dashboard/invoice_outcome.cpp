/*
 * Turns a client result from posting or validating an invoice into a verdict for the dashboard.
 * Both classify functions read the authority's answer through parse_fbr_response, and use
 * verdict_of when they need the validationResponse object itself. A call that failed before any
 * answer came back becomes Failed with the client's error. The one exception is a failed post
 * whose body is an object carrying validationResponse: that is judged as a rejection.
 */
#include "gui/dashboard/invoice_outcome.h"

#include "core/drovane/fbr_drovane.h"
#include "utils/number_helpers.h"

namespace quorvex::gui {
namespace {

// Null unless the answer has a validationResponse member that is an object, so callers can test
// one pointer instead of checking both the key and its type.
const json::Value* verdict_of(const json::Value& response) {
    const auto found = response.find("validationResponse");
    return found != response.end() && found->is_object() ? &*found : nullptr;
}

// True only when statusCode is the string "00". A numeric value, a missing key or a missing
// validationResponse all read as false.
bool outer_code_00(const json::Value& response) {
    const json::Value* verdict = verdict_of(response);
    if (!verdict) return false;
    const auto code = verdict->find("statusCode");
    return code != verdict->end() && code->is_string() && code->get<std::string>() == "00";
}

SubmissionOutcome failed(std::string error) {
    SubmissionOutcome outcome;
    outcome.verdict = SubmissionVerdict::Failed;
    outcome.reason = std::move(error);
    return outcome;
}

}  // namespace

SubmissionOutcome classify_submission(const drovane::InvoiceApiResult& result) {
    const bool has_answer = result.data && result.data->is_object();
    // A failed post whose body still carries validationResponse counts as the authority's answer,
    // so it goes on below to be classified instead of becoming Failed.
    const bool bad_request_answer = !result.success && has_answer && verdict_of(*result.data);
    if (!result.success && !bad_request_answer) return failed(result.error);
    if (!has_answer) return failed("FBR sent an answer that is not a JSON object");

    const drovane::FBRResponseSummary summary = drovane::fbr_api().parse_fbr_response(*result.data);
    SubmissionOutcome outcome;
    outcome.response = *result.data;
    // Both must hold: an answer that parses as accepted but arrived with a failed call falls
    // through to Rejected.
    if (summary.success && result.success) {
        outcome.verdict = SubmissionVerdict::Accepted;
        outcome.fbr_number = summary.fbr_number.value_or("");
        // Example: an accepted answer without invoiceNumber gives fbr_number "N/A", so an accepted
        // outcome never has an empty number.
        if (outcome.fbr_number.empty()) outcome.fbr_number = "N/A";
        return outcome;
    }
    outcome.verdict = SubmissionVerdict::Rejected;
    // An HTTP 400 that nonetheless reads as accepted has no reason of its own: the client's error says it.
    outcome.reason = summary.success ? result.error : summary.error_message.value_or("");
    return outcome;
}

ValidationOutcome classify_validation(const drovane::InvoiceApiResult& result) {
    ValidationOutcome outcome;
    // Unlike classify_submission, a failed call stays Failed here even when its body carries
    // validationResponse.
    if (!result.success) {
        outcome.message = "Validation failed: " + result.error;
        return outcome;
    }
    if (!result.data || !result.data->is_object()) {
        outcome.message = "Validation failed: FBR sent an answer that is not a JSON object";
        return outcome;
    }
    outcome.response = *result.data;
    const drovane::FBRResponseSummary summary = drovane::fbr_api().parse_fbr_response(*result.data);
    if (summary.success) {
        outcome.verdict = ValidationVerdict::Valid;
        outcome.message = "Invoice data is valid!";
        return outcome;
    }
    outcome.verdict = ValidationVerdict::Invalid;
    // Without an outer "00", the outer validationResponse.error is used instead, and "Unknown
    // error" when that key is absent.
    if (outer_code_00(*result.data)) {
        // A line rejected under an outer "00": the line says why.
        outcome.message = "Validation failed: " + summary.error_message.value_or("");
        return outcome;
    }
    std::string reason = "Unknown error";
    if (const json::Value* verdict = verdict_of(*result.data)) {
        const auto error = verdict->find("error");
        // Once the key exists, safe_str's text replaces "Unknown error" whatever it returns,
        // including its "" fallback.
        if (error != verdict->end()) reason = utils::helpers::safe_str(*error, "");
    }
    outcome.message = "Validation failed: " + reason;
    return outcome;
}

}  // namespace quorvex::gui
