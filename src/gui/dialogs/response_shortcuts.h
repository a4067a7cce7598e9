#pragma once
// Shortcuts around the response viewer: plain message boxes for a quick outcome, and viewers whose
// title, message and badge are derived from the answer itself. GUI thread only.

#include <QString>

#include "gui/services.h"
#include "utils/json_text.h"

class QWidget;

namespace quorvex::gui {

class ResponseViewer;

// Message boxes over `parent`: success shows the message and, after an empty line, the details;
// error and warning add "Details: " before them. Empty details add nothing.
struct QuickResponsePopup {
    static void success(DialogService& dialogs, QWidget* parent, const QString& title, const QString& message,
                        const QString& details = {});
    static void error(DialogService& dialogs, QWidget* parent, const QString& title, const QString& message,
                      const QString& details = {});
    static void warning(DialogService& dialogs, QWidget* parent, const QString& title, const QString& message,
                        const QString& details = {});
};

// A viewer of a post's answer: "Invoice Submitted Successfully" with "FBR Invoice Number: {n}", or
// "Invoice Submission Failed" with "Error: {reason}"; " ({invoice_ref})" is added to the title when
// a reference is given. Accepted only when validationResponse.statusCode is "00" and no entry of
// invoiceStatuses has another code.
ResponseViewer* show_fbr_response(QWidget* parent, GuiServices services, const json::Value& response_data,
                                  const QString& invoice_ref = {});

// A viewer of a validation's answer: "Validation Successful" or "Validation Failed" with "Please fix
// the following: {error}", by the same acceptance rule.
ResponseViewer* show_validation_response(QWidget* parent, GuiServices services, const json::Value& response_data);

}  // namespace quorvex::gui
