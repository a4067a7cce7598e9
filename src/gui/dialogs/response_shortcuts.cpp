/*
 * Turns a response JSON into a title, a message and a success flag for a new ResponseViewer, or
 * shows plain message boxes through the dialog service. Acceptance needs a "00" status on
 * validationResponse and on every invoiceStatuses entry. The helper that picks the explaining
 * entry is shared by the acceptance test and by the failure message, so both look at the same
 * entry.
 */
#include "gui/dialogs/response_shortcuts.h"

#include "config/api_endpoints.h"
#include "gui/dialogs/response_viewer.h"
#include "utils/number_helpers.h"

namespace quorvex::gui {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Gives a shared empty object when the response is not an object or has no object under
// validationResponse.
const json::Value& verdict_of(const json::Value& response) {
    static const json::Value empty = json::Value::object();
    if (!response.is_object()) return empty;
    const auto found = response.find("validationResponse");
    return found != response.end() && found->is_object() ? *found : empty;
}

// The fallback is used only when the key is absent or the value is not an object. A present value
// goes through safe_str with "", so an explicit empty string stays empty.
std::string text_at(const json::Value& object, const char* key, const char* fallback = "") {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    return found == object.end() ? std::string(fallback) : utils::helpers::safe_str(*found, "");
}

// Only text that comes out exactly as "00" counts as accepted.
bool is_00(const json::Value& object) { return text_at(object, "statusCode") == "00"; }

// The entry of invoiceStatuses that explains the verdict: the first rejected line under an outer
// "00", else the first entry; null when there is none.
const json::Value* explaining_status(const json::Value& verdict) {
    const auto statuses = verdict.find("invoiceStatuses");
    if (statuses == verdict.end() || !statuses->is_array() || statuses->empty()) return nullptr;
    if (is_00(verdict))
        for (const auto& entry : *statuses)
            if (!is_00(entry)) return &entry;
    return &statuses->front();
}

// Under an outer "00", the helper returns the first non-"00" entry. When every entry is "00" it
// returns the first one, which is also "00". The result is therefore true exactly when there are
// no entries or all of them are "00".
bool accepted(const json::Value& response) {
    const json::Value& verdict = verdict_of(response);
    if (!is_00(verdict)) return false;
    const json::Value* status = explaining_status(verdict);
    return !status || is_00(*status);
}

void box(DialogService& dialogs, QWidget* parent, MessageKind kind, const QString& title, const QString& message,
         const QString& details, const QString& lead) {
    // With empty details, only the message is shown. Otherwise the result is the message, a blank
    // line, the lead text and then the details.
    dialogs.show_message(parent, kind, title, details.isEmpty() ? message : message + QStringLiteral("\n\n") + lead + details);
}

}  // namespace

void QuickResponsePopup::success(DialogService& dialogs, QWidget* parent, const QString& title, const QString& message,
                                 const QString& details) {
    // A success box has no "Details: " lead.
    box(dialogs, parent, MessageKind::Information, title, message, details, {});
}

void QuickResponsePopup::error(DialogService& dialogs, QWidget* parent, const QString& title, const QString& message,
                               const QString& details) {
    box(dialogs, parent, MessageKind::Error, title, message, details, QStringLiteral("Details: "));
}

void QuickResponsePopup::warning(DialogService& dialogs, QWidget* parent, const QString& title, const QString& message,
                                 const QString& details) {
    box(dialogs, parent, MessageKind::Warning, title, message, details, QStringLiteral("Details: "));
}

ResponseViewer* show_fbr_response(QWidget* parent, GuiServices services, const json::Value& response_data,
                                  const QString& invoice_ref) {
    const bool success = accepted(response_data);
    QString title;
    QString message;
    if (success) {
        // Reads invoiceNumber from the top level only; "N/A" covers an absent key, and the check
        // below covers an empty one.
        const std::string number = text_at(response_data, "invoiceNumber", "N/A");
        title = QStringLiteral("Invoice Submitted Successfully");
        message = QStringLiteral("FBR Invoice Number: ") + qs(number.empty() ? "N/A" : number);
    } else {
        const json::Value& verdict = verdict_of(response_data);
        // The outer error comes first. Only when it is empty is the explaining entry used: its
        // error, or "Unknown error" when absent, and then the table text for a listed non-empty
        // code.
        std::string error = text_at(verdict, "error");
        if (error.empty()) {
            if (const json::Value* status = explaining_status(verdict)) {
                error = text_at(*status, "error", "Unknown error");
                const std::string code = text_at(*status, "errorCode");
                const auto& table = config::api_endpoints::FBR_ERROR_CODES();
                if (const auto listed = table.find(code); !code.empty() && listed != table.end()) error = listed->second;
            }
        }
        title = QStringLiteral("Invoice Submission Failed");
        // Still empty when there was no outer error and no invoiceStatuses entry at all.
        message = QStringLiteral("Error: ") + qs(error.empty() ? "Unknown error" : error);
    }
    if (!invoice_ref.isEmpty()) title += QStringLiteral(" (") + invoice_ref + QStringLiteral(")");
    // Created with new and returned; nothing here shows or deletes it.
    return new ResponseViewer(parent, services, title, message, response_data, success);
}

ResponseViewer* show_validation_response(QWidget* parent, GuiServices services, const json::Value& response_data) {
    if (accepted(response_data))
        return new ResponseViewer(parent, services, QStringLiteral("Validation Successful"),
                                  QStringLiteral("Invoice data is valid and ready for submission."), response_data, true);
    // A failed validation reads only the outer error, defaulting to "Validation failed" when the
    // key is absent. invoiceStatuses and the code table are not used here.
    const std::string error = text_at(verdict_of(response_data), "error", "Validation failed");
    return new ResponseViewer(parent, services, QStringLiteral("Validation Failed"),
                              QStringLiteral("Please fix the following: ") + qs(error), response_data, false);
}

}  // namespace quorvex::gui
