// The invoice road of the composer: the payload, "VALIDATE INVOICE", "SUBMIT INVOICE TO FBR" with
// the outcome stored in the history, and "SAVE DRAFT".

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/database/database_manager.h"
#include "gui/dashboard/buyer_entry.h"
#include "gui/dashboard/draft_builder.h"
#include "gui/dashboard/form_text.h"
#include "gui/dashboard/invoice_composer.h"
#include "gui/dashboard/invoice_outcome.h"
#include "gui/dashboard/submission.h"
#include "gui/dialogs/response_viewer.h"
#include "gui/guard.h"
#include "gui/style.h"
#include "utils/helpers.h"
#include "utils/log.h"

namespace quorvex::gui {

// Delegates the checks to the free build_invoice_payload, passing the current form, the loaded
// buyers and the seller settings. The field gets a reference only when one was generated, so the
// reference on screen matches the payload that goes out.
std::optional<BuiltPayload> InvoiceComposer::build_invoice_payload() {
    std::optional<BuiltPayload> built =
        gui::build_invoice_payload(form(), buyers_data_, read_seller_settings(), services_.dialogs, dialog_parent());
    if (built && built->reference_generated) set_reference(built->reference);
    return built;
}

// Maps each look to a label and a colour. Normal keeps the initializer's defaults, so every look
// sets text, colour and enabled state together.
void InvoiceComposer::set_submit_look(SubmitLook look) {
    struct Look {
        const char* text;
        const char* color;
    };
    Look shown{"SUBMIT INVOICE TO FBR", "#3B8ED0"};
    switch (look) {
    case SubmitLook::Normal: break;
    case SubmitLook::Busy: shown = {"Submitting...", "#E5A010"}; break;
    case SubmitLook::Accepted: shown = {"✓ SUCCESS!", "#2CC985"}; break;
    case SubmitLook::Failed: shown = {"✗ FAILED", "#C0392B"}; break;
    }
    btn_submit_->setText(QString::fromUtf8(shown.text));
    style_button(btn_submit_, {QColor(QString::fromUtf8(shown.color))});
    // Only Normal is clickable. While Busy, or while an Accepted or Failed label is shown, a
    // second click cannot post the invoice again.
    btn_submit_->setEnabled(look == SubmitLook::Normal);
}

void InvoiceComposer::validate_invoice() {
    std::optional<BuiltPayload> built;
    try {
        // An error thrown while building is shown as a validation error and ends the action, so
        // nothing is sent.
        built = build_invoice_payload();
    } catch (const std::exception& error) {
        services_.dialogs.error(dialog_parent(), QStringLiteral("Error"), QStringLiteral("Validation error: ") + error.what());
        return;
    }
    // No payload means the check failed or the user declined, so nothing goes to the authority.
    if (!built) return;
    // The answer comes back through the poster on this widget, so handle_validation_result runs on
    // the GUI thread.
    start_validation(ResultPoster(this), std::move(built->payload),
                     [this](const drovane::InvoiceApiResult& result) { handle_validation_result(result); });
}

// Valid and Invalid both open the viewer with the authority's response, flagged true or false.
// Failed shows only the message in an error dialog.
void InvoiceComposer::handle_validation_result(const drovane::InvoiceApiResult& result) {
    const ValidationOutcome outcome = classify_validation(result);
    const QString message = from_utf8(outcome.message);
    switch (outcome.verdict) {
    case ValidationVerdict::Valid:
        new ResponseViewer(dialog_parent(), services_, QStringLiteral("Validation Success"), message, outcome.response, true);
        break;
    case ValidationVerdict::Invalid:
        new ResponseViewer(dialog_parent(), services_, QStringLiteral("Validation Failed"), message, outcome.response, false);
        break;
    case ValidationVerdict::Failed:
        services_.dialogs.error(dialog_parent(), QStringLiteral("Error"), message);
        break;
    }
}

void InvoiceComposer::submit_invoice() {
    // Unlike validate_invoice, an exception while building the payload is not caught here.
    std::optional<BuiltPayload> built = build_invoice_payload();
    if (!built) return;

    // Taken now, with a generated reference in place, so the answer is stored with what was sent.
    const ComposerForm sent = form();
    SubmissionRecord record;
    record.buyer = buyer_name_of(sent.buyer_selection);
    // Total and items come from the payload rather than from the form, so the history holds the
    // figures that were posted.
    record.total = payload_total(built->payload);
    record.ref = sent.ref;
    record.po = sent.po;
    record.note = sent.note;
    record.tax_period = sent.tax_period;
    record.scenario_id = history_scenario_id(sent.scenario);
    record.invoice_type = built->payload["invoiceType"].get<std::string>();
    record.user_id = current_user_id();
    record.items = built->payload["items"];

    // Set before the worker starts, so the button stays disabled for the whole post.
    set_submit_look(SubmitLook::Busy);
    // The record is copied into the result callback, so it outlives this call. The second
    // callback, which takes an error text, goes to handle_submission_error.
    start_submission(
        ResultPoster(this), std::move(built->payload),
        [this, record](const drovane::InvoiceApiResult& result) { handle_submission_result(record, result); },
        [this](const std::string& error) { handle_submission_error(error); });
}

std::optional<std::string> InvoiceComposer::store_outcome(const SubmissionRecord& record,
                                                          const SubmissionOutcome& outcome) {
    // An accepted row carries the authority's invoice number and SUCCESS. Every other verdict
    // stores FAILED in both places.
    const bool accepted = outcome.verdict == SubmissionVerdict::Accepted;
    try {
        database::db().save_history(to_utf8(record.ref), accepted ? outcome.fbr_number : "FAILED", to_utf8(record.buyer),
                                    record.total, accepted ? "SUCCESS" : "FAILED", outcome.response, record.items,
                                    to_utf8(record.po), to_utf8(record.note), 1, record.user_id,
                                    to_utf8(record.tax_period), record.scenario_id, record.invoice_type);
        return std::nullopt;
    } catch (const std::exception& error) {
        // The log line keeps the FBR invoice number of an accepted invoice, so it can still be
        // found even though no history row was written.
        if (accepted)
            log::error("Accepted invoice could not be saved to the history - FBR Invoice No: " + outcome.fbr_number +
                       " (ref " + to_utf8(record.ref) + "): " + error.what());
        else
            log::error("Rejected invoice could not be saved to the history (ref " + to_utf8(record.ref) +
                       "): " + error.what());
        // The error text goes back to the caller, which adds it to the message shown to the user.
        return std::string(error.what());
    }
}

void InvoiceComposer::handle_submission_result(const SubmissionRecord& record, const drovane::InvoiceApiResult& result) {
    // Scheduled first, so the button comes back whatever happens below.
    QTimer::singleShot(kSubmitResetMs, this, guarded("submit button reset", [this] { set_submit_look(SubmitLook::Normal); }));

    const SubmissionOutcome outcome = classify_submission(result);
    switch (outcome.verdict) {
    case SubmissionVerdict::Accepted: {
        // Stored before the viewer opens, so a failed save can be reported in the same message.
        const std::optional<std::string> save_error = store_outcome(record, outcome);
        set_submit_look(SubmitLook::Accepted);
        QString message = QStringLiteral("Invoice submitted successfully!\n\nFBR Invoice No: ") + from_utf8(outcome.fbr_number);
        if (save_error)
            message += QStringLiteral("\n\nWARNING: FBR accepted this invoice, but it could not be saved in the local "
                                      "history (") +
                       from_utf8(*save_error) + QStringLiteral("). Keep the FBR Invoice No. above for your records.");
        new ResponseViewer(dialog_parent(), services_, QStringLiteral("Submission Success"), message, outcome.response, true);
        // History views are told to reload only when a row was actually written.
        if (!save_error) emit history_changed();
        // With Auto Ref on, the next invoice gets a new reference. A rejection, below, keeps the
        // reference that was sent.
        if (auto_ref_->isChecked()) set_reference(from_utf8(utils::helpers::generate_invoice_ref()));
        break;
    }
    case SubmissionVerdict::Rejected: {
        const std::optional<std::string> save_error = store_outcome(record, outcome);
        set_submit_look(SubmitLook::Failed);
        QString message = QStringLiteral("FBR rejected the invoice.\n\nReason: ") + from_utf8(outcome.reason);
        if (save_error)
            message += QStringLiteral("\n\nThe rejection could not be saved in the local history (") +
                       from_utf8(*save_error) + QStringLiteral(").");
        new ResponseViewer(dialog_parent(), services_, QStringLiteral("Submission Failed"), message, outcome.response, false);
        if (!save_error) emit history_changed();
        break;
    }
    // Failed stores nothing in the history and emits no history_changed.
    case SubmissionVerdict::Failed:
        set_submit_look(SubmitLook::Failed);
        services_.dialogs.error(dialog_parent(), QStringLiteral("Error"),
                                QStringLiteral("Submission failed: ") + from_utf8(outcome.reason));
        break;
    }
}

void InvoiceComposer::handle_submission_error(const std::string& error) {
    // An error from the post resets the button at once, with no Failed look and no delayed reset.
    set_submit_look(SubmitLook::Normal);
    services_.dialogs.error(dialog_parent(), QStringLiteral("Error"), QStringLiteral("Submission error: ") + from_utf8(error));
}

void InvoiceComposer::save_draft() {
    try {
        const ComposerForm current = form();
        // build_draft drops rows whose numbers cannot be used, so a bad row is left out rather
        // than stopping the save.
        const DraftInvoice draft = build_draft(current);
        // A draft is stored with DRAFT as both its invoice number and its status, plus an empty
        // response object. No check or authority call comes first.
        database::db().save_history(to_utf8(current.ref), "DRAFT", to_utf8(draft.buyer), draft.total, "DRAFT",
                                    json::Value::object(), draft.items, to_utf8(current.po), to_utf8(current.note), 1,
                                    current_user_id(), to_utf8(current.tax_period), history_scenario_id(current.scenario),
                                    invoice_type_of(current.scenario));
        emit history_changed();
        services_.dialogs.info(dialog_parent(), QStringLiteral("Saved"), QStringLiteral("Invoice saved as draft."));
    } catch (const std::exception& error) {
        services_.dialogs.error(dialog_parent(), QStringLiteral("Error"), QStringLiteral("Failed to save draft: ") + error.what());
    }
}

}  // namespace quorvex::gui
