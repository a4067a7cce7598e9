// parse_fbr_response: the verdict of an authority answer, its number and its reason.

#include <stdexcept>
#include <string>

#include "config/api_endpoints.h"
#include "core/drovane/fbr_drovane.h"
#include "core/drovane/json_truth.h"
#include "utils/log.h"

namespace quorvex::drovane {
namespace {

// A member as text: `fallback` when absent, nothing for null, the text itself, or any other value
// written as JSON.
std::optional<std::string> text_of(const json::Value& object, const char* key, const char* fallback) {
    const auto found = object.find(key);
    if (found == object.end()) return std::string(fallback);
    if (found->is_null()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    // A non-string value such as the number 12 comes back as its JSON text "12". An errorCode sent
    // as a number is therefore still looked up in the error-code table as text.
    return json::dumps(*found);
}

// Only the string "00" counts. The number 0, a null or a missing statusCode do not count as
// acceptance.
bool is_code_00(const json::Value& object) {
    const auto found = object.find("statusCode");
    return found != object.end() && found->is_string() && found->get<std::string>() == "00";
}

// Throwing here sends a non-object entry to the catch in parse_fbr_response. It is then reported
// as an unreadable answer with no error_code.
const json::Value& entry_object(const json::Value& entry) {
    if (!entry.is_object()) throw std::runtime_error("An entry of invoiceStatuses is not an object");
    return entry;
}

void require_list(const json::Value& statuses) {
    if (!statuses.is_array()) throw std::runtime_error("invoiceStatuses is not a list");
}

}  // namespace

// This is the only routine that decides accepted or rejected. Any throw below lands in the catch
// at the end, so it never throws except for the invalid_argument on the first line.
FBRResponseSummary FBRDrovane::parse_fbr_response(const json::Value& response_data) const {
    if (!response_data.is_object()) throw std::invalid_argument("The FBR response must be a JSON object");
    try {
        const auto verdict_at = response_data.find("validationResponse");
        // A missing validationResponse counts as an empty object. That object has no statusCode
        // "00", so the rejection branch runs. With no error and no lines, it yields error_code ""
        // and error_message "".
        const json::Value verdict = verdict_at == response_data.end() ? json::Value::object() : *verdict_at;
        if (!verdict.is_object()) throw std::runtime_error("validationResponse is not an object");
        const auto statuses_at = verdict.find("invoiceStatuses");
        const json::Value statuses = statuses_at == verdict.end() ? json::Value::array() : *statuses_at;

        std::optional<std::string> message;
        // This starts as "" rather than an empty optional, so every rejection reports an
        // error_code. Only the catch below leaves it empty.
        std::optional<std::string> code = std::string();
        if (is_code_00(verdict)) {
            // The authority answers a rejected line with an outer "00": acceptance needs every line.
            const json::Value* rejected = nullptr;
            if (!is_empty_value(statuses)) {
                require_list(statuses);
                for (const auto& entry : statuses) {
                    if (!is_code_00(entry_object(entry))) {
                        rejected = &entry;
                        break;
                    }
                }
            }
            if (!rejected) {
                FBRResponseSummary accepted;
                accepted.success = true;
                // An absent invoiceNumber gives "N/A". A JSON null gives an empty fbr_number even
                // though success is true.
                accepted.fbr_number = text_of(response_data, "invoiceNumber", "N/A");
                return accepted;
            }
            message = text_of(*rejected, "error", "Unknown error");
            code = text_of(*rejected, "errorCode", "");
        } else {
            // When the outer code is not "00", the verdict's own error wins. The first line's
            // error and errorCode stand in only when that error is absent, null or "".
            message = text_of(verdict, "error", "");
            if (!message || message->empty()) {
                if (!is_empty_value(statuses)) {
                    require_list(statuses);
                    // Only the first line is consulted, whatever the later lines hold.
                    const json::Value& first = entry_object(statuses.front());
                    message = text_of(first, "error", "Unknown error");
                    code = text_of(first, "errorCode", "");
                }
            }
        }

        // A listed code replaces the message. A code C listed with text T gives "T (Code: C)".
        // Unlisted codes keep the authority's message.
        if (code && !code->empty()) {
            const auto& table = config::api_endpoints::FBR_ERROR_CODES();
            const auto listed = table.find(*code);
            if (listed != table.end()) message = listed->second + " (Code: " + *code + ")";
        }
        FBRResponseSummary rejected;
        rejected.error_code = code;
        rejected.error_message = message;
        return rejected;
    } catch (const std::exception& e) {
        log::error(std::string("Error parsing FBR response: ") + e.what());
        FBRResponseSummary unreadable;
        unreadable.error_message = e.what();
        return unreadable;
    }
}

}  // namespace quorvex::drovane
