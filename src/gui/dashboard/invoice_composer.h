#pragma once
// InvoiceComposer: the " Dashboard " tab. The user picks a buyer and a scenario, sets the date,
// reference, tax period and PO number, and fills item rows whose tax and total follow every change;
// a grand total sums the rows. From here an invoice is validated with the authority, submitted and
// stored in the history, or saved as a draft.
//
// GUI thread only. The authority calls run on worker threads and come back through a poster on this
// widget, so an answer for a closed window is dropped. Dialogs open over the window holding the
// composer. Store failures inside an action end that action (logged by the guard) unless the action
// says otherwise.

#include <cstdint>
#include <optional>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "config/scenarios.h"
#include "core/database/rows.h"
#include "core/drovane/results.h"
#include "gui/dashboard/composer_form.h"
#include "gui/dashboard/invoice_payload.h"
#include "gui/services.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quorvex::gui {

class InvoiceItemRow;
struct SubmissionOutcome;

class InvoiceComposer : public QWidget {
    Q_OBJECT
public:
    // Builds the tab, loads the buyers, applies "SN001 (Standard - Registered)" and adds one empty row.
    explicit InvoiceComposer(GuiServices services, QWidget* parent = nullptr);

    // The texts of every field and row as they stand.
    ComposerForm form() const;

    // --- Composing -------------------------------------------------------------------------------
    // With "Auto Ref" on, a fresh reference in the (then disabled) field; off, the field is editable.
    void toggle_ref();
    // Sale type, schedule and every row's rate from the scenario of that display name.
    void on_scenario_change(const QString& choice);
    // Reloads the buyers; the buyer selected before stays selected (by id) while it exists, else the
    // first buyer is selected.
    void refresh_buyers();
    // The unit-of-measure choices of new rows, read from the store once until clear_uom_cache().
    QStringList cached_uom_values();
    void clear_uom_cache();
    InvoiceItemRow* add_item_row(const config::scenarios::ItemRowSeed& seed = {});
    void delete_item_row(InvoiceItemRow* row);
    void clear_all_rows();
    // The HS code of the row looked up in the store: a known code fills an empty description; a
    // known barcode replaces HS code and description and sets price and unit.
    void lookup_hs_code(InvoiceItemRow* row);
    // Every row's tax and total and the grand total, from the texts as they stand.
    void calculate_totals();
    // Replaces the rows by the selected scenario's sample lines (asking first for unverified ones).
    void auto_fill_test_data();

    // --- The invoice road --------------------------------------------------------------------------
    // The checked payload, or nothing after a failed check or a "no". Writes a generated reference
    // into the reference field when that was blank.
    std::optional<BuiltPayload> build_invoice_payload();
    // "VALIDATE INVOICE": the authority's validation answer in a viewer; nothing is stored.
    void validate_invoice();
    // "SUBMIT INVOICE TO FBR": posts the invoice and stores the outcome in the history.
    void submit_invoice();
    // "SAVE DRAFT": the form stored as a DRAFT history row.
    void save_draft();

    // --- Fields ------------------------------------------------------------------------------------
    const std::vector<InvoiceItemRow*>& item_rows() const { return item_rows_; }
    const std::vector<database::BuyerRow>& buyers_data() const { return buyers_data_; }
    QComboBox* buyer_combo() const { return combo_buyer_; }
    QComboBox* scenario_combo() const { return combo_scenario_; }
    QLineEdit* date_edit() const { return ent_date_; }
    QCheckBox* auto_ref_check() const { return auto_ref_; }
    QLineEdit* ref_edit() const { return ent_ref_; }
    QLineEdit* tax_period_edit() const { return ent_tax_period_; }
    QLineEdit* po_edit() const { return ent_po_; }
    QLineEdit* sale_type_edit() const { return ent_sale_type_; }
    QLineEdit* schedule_edit() const { return ent_schedule_; }
    QLineEdit* note_edit() const { return ent_note_; }
    QLabel* total_label() const { return lbl_total_; }
    QPushButton* add_row_button() const { return add_row_; }
    QPushButton* clear_all_button() const { return clear_all_; }
    QPushButton* save_draft_button() const { return btn_draft_; }
    QPushButton* submit_button() const { return btn_submit_; }

    // The submit button's looks; it returns to Normal 3000 ms after an answer.
    enum class SubmitLook { Normal, Busy, Accepted, Failed };
    static constexpr int kSubmitResetMs = 3000;

signals:
    // A submission's outcome or a draft was stored in the history.
    void history_changed();

private:
    QWidget* build_header();
    QWidget* build_column_header();
    QWidget* build_footer();
    QWidget* build_actions();
    QWidget* dialog_parent();
    void set_reference(const QString& reference);
    void set_submit_look(SubmitLook look);

    // Everything the handling of a post's answer needs, taken before the worker starts.
    struct SubmissionRecord {
        QString buyer;
        double total = 0.0;
        QString ref;
        QString po;
        QString note;
        QString tax_period;
        std::string scenario_id;
        std::string invoice_type;
        std::int64_t user_id = 1;
        json::Value items;
    };
    void handle_submission_result(const SubmissionRecord& record, const drovane::InvoiceApiResult& result);
    void handle_submission_error(const std::string& error);
    void handle_validation_result(const drovane::InvoiceApiResult& result);
    // Stores a SUCCESS or FAILED row; on failure logs and returns the error text.
    std::optional<std::string> store_outcome(const SubmissionRecord& record, const SubmissionOutcome& outcome);

    GuiServices services_;
    std::vector<InvoiceItemRow*> item_rows_;
    std::vector<database::BuyerRow> buyers_data_;
    std::optional<QStringList> uom_values_cache_;

    QComboBox* combo_buyer_ = nullptr;
    QComboBox* combo_scenario_ = nullptr;
    QLineEdit* ent_date_ = nullptr;
    QCheckBox* auto_ref_ = nullptr;
    QLineEdit* ent_ref_ = nullptr;
    QLineEdit* ent_tax_period_ = nullptr;
    QLineEdit* ent_po_ = nullptr;
    QLineEdit* ent_sale_type_ = nullptr;
    QLineEdit* ent_schedule_ = nullptr;
    QLineEdit* ent_note_ = nullptr;
    QWidget* rows_holder_ = nullptr;
    QVBoxLayout* rows_layout_ = nullptr;
    QScrollArea* rows_area_ = nullptr;
    QLabel* lbl_total_ = nullptr;
    QPushButton* add_row_ = nullptr;
    QPushButton* clear_all_ = nullptr;
    QPushButton* btn_draft_ = nullptr;
    QPushButton* btn_submit_ = nullptr;
};

// The current user for the history: the setting current_user_id as a whole number, 1 when empty.
std::int64_t current_user_id();

}  // namespace quorvex::gui
