#pragma once
// What the response viewer reads out of an answer of the authority (an FBRInvoiceResponse, or any
// other JSON object a caller shows): the invoice number, the status code, the error, the summary
// text and the proposed export file name. Keys that are absent, null or of another shape simply
// give "" (or no error). Stateless; any thread.

#include <optional>
#include <string>

#include "utils/json_text.h"

namespace quorvex::gui {

// invoiceNumber at the top level, else inside validationResponse, else "". Values that are not text
// are written as Python's str() writes them.
std::string extract_fbr_number(const json::Value& response);

// validationResponse.statusCode, "" when either is absent.
std::string extract_status_code(const json::Value& response);

struct ErrorInfo {
    std::string code;     // "" when the answer names none
    std::string message;  // the authority's text, or the error-code table's text for a listed code
};

// validationResponse.error; when that is empty, the error and errorCode of the first entry of
// invoiceStatuses. A code listed in FBR_ERROR_CODES replaces the message by the table's text.
// Nothing when there is neither a code nor a message.
std::optional<ErrorInfo> extract_error_info(const json::Value& response);

// The text "Copy Summary" puts on the clipboard; `json_text` is the indented answer, `timestamp`
// the local time as "%Y-%m-%d %H:%M:%S".
std::string response_summary(bool is_success, const std::string& fbr_number, const std::string& title,
                             const std::string& message, const std::string& timestamp, const std::string& json_text);

// "FBR_Response_{number}_{stamp}.json". The number keeps only ASCII letters, digits, "-" and "_",
// whatever the authority sent, so that it can name no other folder or odd file; "response" when
// nothing is left. `stamp` is the local time as "%Y%m%d_%H%M%S".
std::string response_export_name(const std::string& fbr_number, const std::string& stamp);

}  // namespace quorvex::gui
