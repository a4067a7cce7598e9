/*
 * Reads individual facts out of a response JSON using two lookup helpers. These helpers treat a
 * non-object or a missing member as an empty object or "". The error lookup falls back from the
 * top-level verdict error to the first invoiceStatuses entry, and then lets the error-code table
 * override the message. The summary and export-name builders are plain string assembly.
 */
#include "gui/dialogs/response_facts.h"

#include "config/api_endpoints.h"
#include "utils/number_helpers.h"

namespace quorvex::gui {
namespace {

// A function-local static lets the helpers return a reference in the missing case without pointing
// at a temporary.
const json::Value& empty_object() {
    static const json::Value empty = json::Value::object();
    return empty;
}

// The member as an object, or an empty object.
const json::Value& object_at(const json::Value& object, const char* key) {
    if (!object.is_object()) return empty_object();
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : empty_object();
}

// The member as text: "" when absent or null.
std::string text_at(const json::Value& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    // A present member, null included, goes through safe_str with "" as its fallback; only an
    // absent key skips it.
    return found == object.end() ? std::string() : utils::helpers::safe_str(*found, "");
}

bool is_safe_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string extract_fbr_number(const json::Value& response) {
    // The top-level key wins whenever it exists, even when its value is null or empty.
    // validationResponse is then never consulted.
    if (response.is_object() && response.contains("invoiceNumber")) return text_at(response, "invoiceNumber");
    return text_at(object_at(response, "validationResponse"), "invoiceNumber");
}

std::string extract_status_code(const json::Value& response) {
    return text_at(object_at(response, "validationResponse"), "statusCode");
}

std::optional<ErrorInfo> extract_error_info(const json::Value& response) {
    const json::Value& verdict = object_at(response, "validationResponse");
    ErrorInfo info;
    info.message = text_at(verdict, "error");
    // A code is read only from invoiceStatuses, so when validationResponse.error is set, the code
    // stays "".
    if (info.message.empty()) {
        const auto statuses = verdict.find("invoiceStatuses");
        if (statuses != verdict.end() && statuses->is_array() && !statuses->empty()) {
            const json::Value& first = statuses->front();
            info.message = text_at(first, "error");
            info.code = text_at(first, "errorCode");
        }
    }
    if (info.code.empty() && info.message.empty()) return std::nullopt;
    // A listed code overrides even a message the authority sent. An unlisted code keeps the
    // authority's text.
    if (!info.code.empty()) {
        const auto& table = config::api_endpoints::FBR_ERROR_CODES();
        const auto listed = table.find(info.code);
        if (listed != table.end()) info.message = listed->second;
    }
    return info;
}

std::string response_summary(bool is_success, const std::string& fbr_number, const std::string& title,
                             const std::string& message, const std::string& timestamp, const std::string& json_text) {
    std::string text;
    text += "FBR Response Summary\n";
    // A line of 20 "=" under the heading.
    text += std::string(20, '=') + "\n";
    text += std::string("Status: ") + (is_success ? "SUCCESS" : "FAILED") + "\n";
    text += "FBR Invoice No: " + (fbr_number.empty() ? std::string("N/A") : fbr_number) + "\n";
    text += "Title: " + title + "\n";
    text += "Message: " + message + "\n";
    text += "Timestamp: " + timestamp + "\n";
    text += "\n";
    text += "Response:\n";
    text += json_text + "\n";
    return text;
}

std::string response_export_name(const std::string& fbr_number, const std::string& stamp) {
    std::string safe;
    // Filters byte by byte, so "/", "." and every byte of a multi-byte UTF-8 character are
    // dropped. For example, "AB/1.2" becomes "FBR_Response_AB12_" followed by the stamp and
    // ".json".
    for (char c : fbr_number)
        if (is_safe_name_char(c)) safe += c;
    if (safe.empty()) safe = "response";
    return "FBR_Response_" + safe + "_" + stamp + ".json";
}

}  // namespace quorvex::gui
