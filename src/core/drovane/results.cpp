/*
 * Turns each of the client's result records into a JSON object, with keys in the order each record
 * documents. Optional texts become JSON null through text_or_null.
 */
#include "core/drovane/results.h"

namespace quorvex::drovane {
namespace {

json::Value text_or_null(const std::optional<std::string>& text) { return text ? json::Value(*text) : json::Value(); }

}  // namespace

json::Value to_json(const InvoiceApiResult& result) {
    json::Value out = {{"success", result.success}};
    if (result.success) {
        // A success without data still writes "data" as null, so the key is always present on
        // success.
        out["data"] = result.data.value_or(json::Value());
        return out;
    }
    out["error"] = result.error;
    // Only failures that kept a body, such as a rejected post, add data after error.
    if (result.data) out["data"] = *result.data;
    return out;
}

json::Value to_json(const FBRResponseSummary& summary) {
    return {{"success", summary.success},
            {"fbr_number", text_or_null(summary.fbr_number)},
            {"error_code", text_or_null(summary.error_code)},
            {"error_message", text_or_null(summary.error_message)}};
}

json::Value to_json(const RegistrationResult& result) {
    // A failure writes only three keys, whatever status_code, registration_no and the other
    // members hold.
    if (!result.success) return {{"success", false}, {"error", result.error}, {"is_registered", false}};
    return {{"success", true},
            {"status_code", result.status_code},
            {"registration_no", result.registration_no},
            {"registration_type", text_or_null(result.registration_type)},
            {"is_registered", result.is_registered},
            {"raw_response", result.raw_response}};
}

}  // namespace quorvex::drovane
