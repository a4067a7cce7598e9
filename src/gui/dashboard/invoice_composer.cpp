// The composer's form: its layout, buyers, scenarios, item rows, look-ups, totals and sample data.
// The invoice road (payload, validation, submission, drafts) is in invoice_actions.cpp.

#include "gui/dashboard/invoice_composer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "core/database/database_manager.h"
#include "gui/dashboard/buyer_entry.h"
#include "gui/dashboard/form_text.h"
#include "gui/dashboard/item_row.h"
#include "gui/dashboard/uom_choices.h"
#include "gui/guard.h"
#include "gui/style.h"
#include "utils/helpers.h"
#include "utils/log.h"
#include "utils/number_text.h"

namespace quorvex::gui {
namespace {

namespace helpers = utils::helpers;
namespace scenarios = config::scenarios;

// Display name applied by the constructor. If no combo entry has this text, setCurrentText leaves
// the combo on its first entry, while sale type and schedule still follow this name.
constexpr const char* kDefaultScenario = "SN001 (Standard - Registered)";

// A width of 0 leaves the label's width to the layout.
QLabel* field_label(const QString& text, int width = 0) {
    auto* label = new QLabel(text);
    if (width > 0) label->setFixedWidth(width);
    return label;
}

QLineEdit* field_entry(int width, const QString& text = {}) {
    auto* entry = new QLineEdit(text);
    entry->setFixedWidth(width);
    return entry;
}

QPushButton* colored_button(const QString& text, const QString& color) {
    auto* button = new QPushButton(text);
    style_button(button, {QColor(color)});
    return button;
}

}  // namespace

// Read from the settings on each call, so a changed user applies to the next stored row.
std::int64_t current_user_id() {
    return helpers::safe_int(database::db().get_setting("current_user_id"), 1);
}

// Order matters: the widgets exist before refresh_buyers and on_scenario_change fill them. Because
// add_item_row runs after on_scenario_change, the first row keeps its default seed instead of
// receiving the scenario's rate.
InvoiceComposer::InvoiceComposer(GuiServices services, QWidget* parent) : QWidget(parent), services_(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(build_header());
    layout->addWidget(build_column_header());

    rows_holder_ = new QWidget;
    rows_layout_ = new QVBoxLayout(rows_holder_);
    rows_layout_->setContentsMargins(0, 0, 0, 0);
    rows_layout_->setSpacing(2);
    // The stretch stays last, and rows are inserted before it so they pack at the top of the
    // scroll area.
    rows_layout_->addStretch(1);
    rows_area_ = new QScrollArea;
    rows_area_->setWidgetResizable(true);
    // The bar is always shown so the rows' width never shifts, which keeps them lined up with the
    // column header that reserves the bar's room.
    rows_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rows_area_->setWidget(rows_holder_);
    layout->addWidget(rows_area_, 1);

    layout->addWidget(build_footer());
    layout->addWidget(build_actions());

    refresh_buyers();
    // setCurrentText does not emit textActivated, so the scenario is applied explicitly on the
    // next line.
    combo_scenario_->setCurrentText(QString::fromUtf8(kDefaultScenario));
    on_scenario_change(QString::fromUtf8(kDefaultScenario));
    add_item_row();
}

QWidget* InvoiceComposer::build_header() {
    auto* header = new QWidget;
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);

    auto* first = new QHBoxLayout;
    combo_buyer_ = new QComboBox;
    combo_buyer_->setFixedWidth(300);
    combo_scenario_ = new QComboBox;
    combo_scenario_->setFixedWidth(280);
    for (const std::string& name : scenarios::get_all_scenario_names()) combo_scenario_->addItem(from_utf8(name));
    first->addWidget(field_label(QStringLiteral("Buyer:"), 80));
    first->addWidget(combo_buyer_);
    first->addSpacing(20);
    first->addWidget(field_label(QStringLiteral("Scenario:"), 80));
    first->addWidget(combo_scenario_);
    first->addStretch(1);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    // Today's date in year-month-day form and the current tax period prefill the fields; both stay
    // editable.
    ent_date_ = field_entry(120, from_utf8(helpers::get_current_date("%Y-%m-%d")));
    auto_ref_ = new QCheckBox(QStringLiteral("Auto Ref"));
    auto_ref_->setChecked(true);
    ent_ref_ = field_entry(200);
    ent_tax_period_ = field_entry(100, from_utf8(helpers::get_tax_period()));
    ent_tax_period_->setPlaceholderText(QStringLiteral("YYYYMM"));
    ent_po_ = field_entry(120);
    second->addWidget(field_label(QStringLiteral("Date:")));
    second->addWidget(ent_date_);
    second->addSpacing(10);
    second->addWidget(auto_ref_);
    second->addWidget(ent_ref_);
    second->addSpacing(10);
    second->addWidget(field_label(QStringLiteral("Tax Period:")));
    second->addWidget(ent_tax_period_);
    second->addSpacing(10);
    second->addWidget(field_label(QStringLiteral("PO #:")));
    second->addWidget(ent_po_);
    second->addStretch(1);
    rows->addLayout(second);

    auto* third = new QHBoxLayout;
    ent_sale_type_ = field_entry(400);
    ent_schedule_ = field_entry(250);
    third->addWidget(field_label(QStringLiteral("Sale Type:")));
    third->addWidget(ent_sale_type_);
    third->addSpacing(10);
    third->addWidget(field_label(QStringLiteral("Schedule:")));
    third->addWidget(ent_schedule_);
    third->addStretch(1);
    rows->addLayout(third);

    // Run once before the connection, so the reference field starts filled and disabled, since
    // Auto Ref starts checked.
    toggle_ref();
    on(auto_ref_, &QCheckBox::toggled, this, "Auto Ref", [this] { toggle_ref(); });
    // textActivated fires only on a user's choice, so programmatic changes to the combo do not
    // rewrite sale type, schedule and rates.
    on(combo_scenario_, &QComboBox::textActivated, this, "scenario change",
       [this](const QString& choice) { on_scenario_change(choice); });
    return header;
}

QWidget* InvoiceComposer::build_column_header() {
    auto* header = new QWidget;
    header->setFixedHeight(35);
    auto* grid = new QGridLayout(header);
    configure_item_grid(grid);
    // The rows below scroll beside a scroll bar; the header keeps that room free so the columns line up.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Right margin is 5 plus the scroll bar width plus 2. With a 17-pixel bar that is 24 pixels,
    // matching the room the bar takes beside the rows.
    grid->setContentsMargins(5, 2, 5 + bar + 2, 2);
    int column = 0;
    // Ten titles, one per item grid column; the running index reads kItemColumnWidths in the same
    // order.
    for (const char* title : {"HS Code", "Description", "UoM", "Qty", "Price", "Disc%", "Rate", "Tax", "Total", "X"}) {
        auto* label = new QLabel(QString::fromUtf8(title));
        label->setFont(make_font(QStringLiteral("Arial"), 11, true));
        label->setAlignment(Qt::AlignCenter);
        if (kItemColumnWidths[column] > 0) label->setFixedWidth(kItemColumnWidths[column]);
        grid->addWidget(label, 0, column++);
    }
    return header;
}

QWidget* InvoiceComposer::build_footer() {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    ent_note_ = field_entry(500);
    add_row_ = colored_button(QStringLiteral("+ Add Row"), QStringLiteral("#555"));
    add_row_->setFixedWidth(100);
    clear_all_ = colored_button(QStringLiteral("Clear All"), QStringLiteral("#C0392B"));
    clear_all_->setFixedWidth(80);
    lbl_total_ = new QLabel(QStringLiteral("GRAND TOTAL: PKR 0.00"));
    lbl_total_->setFont(make_font(QStringLiteral("Arial"), 22, true));
    set_text_color(lbl_total_, QColor(QStringLiteral("#2CC985")));
    row->addWidget(field_label(QStringLiteral("Note:")));
    row->addWidget(ent_note_);
    row->addSpacing(10);
    row->addWidget(add_row_);
    row->addWidget(clear_all_);
    row->addStretch(1);
    row->addWidget(lbl_total_);

    on(add_row_, &QPushButton::clicked, this, "+ Add Row", [this] { add_item_row(); });
    on(clear_all_, &QPushButton::clicked, this, "Clear All", [this] { clear_all_rows(); });
    return footer;
}

QWidget* InvoiceComposer::build_actions() {
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 5, 0, 0);
    btn_draft_ = colored_button(QStringLiteral("SAVE DRAFT"), QStringLiteral("#555"));
    btn_draft_->setFixedSize(200, 50);
    btn_draft_->setFont(make_font(QStringLiteral("Arial"), 14, true));
    btn_submit_ = new QPushButton;
    btn_submit_->setFixedHeight(50);
    btn_submit_->setFont(make_font(QStringLiteral("Arial"), 16, true));
    // The submit button gets its text and colour only from set_submit_look.
    set_submit_look(SubmitLook::Normal);
    row->addWidget(btn_draft_);
    row->addWidget(btn_submit_, 1);

    on(btn_draft_, &QPushButton::clicked, this, "SAVE DRAFT", [this] { save_draft(); });
    on(btn_submit_, &QPushButton::clicked, this, "SUBMIT INVOICE TO FBR", [this] { submit_invoice(); });
    return actions;
}

// Dialogs open over the top-level window, not over this tab.
QWidget* InvoiceComposer::dialog_parent() { return window(); }

ComposerForm InvoiceComposer::form() const {
    ComposerForm form;
    form.buyer_selection = combo_buyer_->currentText();
    // buyer_id is set only when the index points into buyers_data_. With the no-buyers placeholder
    // the list is empty and the id stays unset.
    const int index = combo_buyer_->currentIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < buyers_data_.size()) form.buyer_id = buyers_data_[index].id;
    form.scenario = combo_scenario_->currentText();
    form.date = ent_date_->text();
    form.ref = ent_ref_->text();
    form.tax_period = ent_tax_period_->text();
    form.po = ent_po_->text();
    form.note = ent_note_->text();
    form.sale_type = ent_sale_type_->text();
    form.schedule = ent_schedule_->text();
    // Row texts are copied in display order, since item_rows_ follows the order in which rows were
    // added.
    for (const InvoiceItemRow* row : item_rows_) form.rows.push_back(row->texts());
    return form;
}

void InvoiceComposer::set_reference(const QString& reference) {
    // A disabled field is opened for the write and closed again.
    const bool enabled = ent_ref_->isEnabled();
    ent_ref_->setEnabled(true);
    ent_ref_->setText(reference);
    ent_ref_->setEnabled(enabled);
}

void InvoiceComposer::toggle_ref() {
    if (auto_ref_->isChecked()) {
        ent_ref_->setEnabled(true);
        // Written while enabled, then disabled, so the generated reference cannot be typed over.
        ent_ref_->clear();
        ent_ref_->setText(from_utf8(helpers::generate_invoice_ref()));
        ent_ref_->setEnabled(false);
    } else {
        // Turning Auto Ref off keeps the generated text as an editable starting point.
        ent_ref_->setEnabled(true);
    }
}

void InvoiceComposer::on_scenario_change(const QString& choice) {
    const scenarios::ScenarioConfig& config = scenarios::get_scenario_config(to_utf8(choice));
    ent_sale_type_->setText(from_utf8(config.saleType));
    ent_schedule_->setText(from_utf8(config.schedule));
    // A scenario without a rate falls back to 18%. The rate replaces whatever was typed in every
    // existing row, and the totals are recomputed at once.
    const QString rate = config.rate.empty() ? QStringLiteral("18%") : from_utf8(config.rate);
    for (InvoiceItemRow* row : item_rows_) row->rate_edit()->setText(rate);
    calculate_totals();
}

void InvoiceComposer::refresh_buyers() {
    // The selected id is taken before clear(), which would reset the index.
    std::optional<std::int64_t> selected;
    const int index = combo_buyer_->currentIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < buyers_data_.size()) selected = buyers_data_[index].id;

    // The store is read before anything changes, so a failed read leaves the combo and
    // buyers_data_ as they were.
    std::vector<database::BuyerRow> buyers = database::db().get_buyers();
    buyers_data_ = std::move(buyers);
    combo_buyer_->clear();
    if (buyers_data_.empty()) {
        // The placeholder is the only entry, and with buyers_data_ empty, form() reports no buyer
        // id.
        combo_buyer_->addItem(kNoBuyersEntry);
        return;
    }
    int keep = 0;
    for (std::size_t i = 0; i < buyers_data_.size(); ++i) {
        combo_buyer_->addItem(buyer_entry(buyers_data_[i]));
        if (selected && buyers_data_[i].id == *selected) keep = static_cast<int>(i);
    }
    // Example: with ids 4, 7, 9 and 7 selected, a reload giving 4, 9 selects index 0 (buyer 4),
    // while a reload giving 9, 7 keeps buyer 7 at index 1.
    combo_buyer_->setCurrentIndex(keep);
}

QStringList InvoiceComposer::cached_uom_values() {
    // A hit returns a copy of the cached list. Only the first call after construction or after
    // clear_uom_cache reads the store.
    if (uom_values_cache_) return *uom_values_cache_;
    QStringList values;
    for (const std::string& text : order_uom_choices(database::db().get_uom_codes())) values << from_utf8(text);
    uom_values_cache_ = values;
    return values;
}

void InvoiceComposer::clear_uom_cache() { uom_values_cache_.reset(); }

InvoiceItemRow* InvoiceComposer::add_item_row(const scenarios::ItemRowSeed& seed) {
    auto* row = new InvoiceItemRow(seed, cached_uom_values());
    // count() - 1 is the stretch's index, so the new row goes just above it. With two rows plus
    // the stretch, count is 3 and the row lands at 2.
    rows_layout_->insertWidget(rows_layout_->count() - 1, row);
    // Each row reports its own changes, and the composer recomputes, looks up and deletes, keeping
    // item_rows_ as the single list of live rows.
    on(row, &InvoiceItemRow::amounts_changed, this, "item totals", [this] { calculate_totals(); });
    on(row, &InvoiceItemRow::lookup_due, this, "HS look-up", [this](InvoiceItemRow* due) { lookup_hs_code(due); });
    on(row, &InvoiceItemRow::delete_requested, this, "delete item row",
       [this](InvoiceItemRow* doomed) { delete_item_row(doomed); });
    item_rows_.push_back(row);
    calculate_totals();
    return row;
}

// A row not in item_rows_, already deleted or cleared, is ignored, so a repeated request cannot
// erase it twice.
void InvoiceComposer::delete_item_row(InvoiceItemRow* row) {
    const auto found = std::find(item_rows_.begin(), item_rows_.end(), row);
    if (found == item_rows_.end()) return;
    item_rows_.erase(found);
    // Hidden and taken out of the layout at once, so the row vanishes before its deferred
    // deletion.
    row->hide();
    rows_layout_->removeWidget(row);
    // The row may be the sender of the click that got here: it goes once the click is over.
    row->deleteLater();
    calculate_totals();
}

// Rows are removed the same way as in delete_item_row, and the grand total is then recomputed over
// an empty list.
void InvoiceComposer::clear_all_rows() {
    for (InvoiceItemRow* row : item_rows_) {
        row->hide();
        rows_layout_->removeWidget(row);
        row->deleteLater();
    }
    item_rows_.clear();
    calculate_totals();
}

void InvoiceComposer::lookup_hs_code(InvoiceItemRow* row) {
    // A look-up for a row that has since been removed is dropped, since the pointer may already be
    // queued for deletion.
    if (std::find(item_rows_.begin(), item_rows_.end(), row) == item_rows_.end()) return;
    const std::string code = to_utf8(strip_blanks(row->hs_edit()->text()));
    if (code.empty()) return;

    std::optional<database::HsCodeRow> known;
    try {
        known = database::db().get_hs_code(code);
    } catch (const std::exception& error) {
        log::warning("HS code lookup failed for '" + code + "': " + error.what());
    }
    if (known) {
        // A known HS code never overwrites a typed description.
        if (strip_blanks(row->desc_edit()->text()).isEmpty())
            row->desc_edit()->setText(from_utf8(known->description.value_or("")));
        return;
    }

    std::optional<database::ProductBarcodeRow> product;
    try {
        product = database::db().get_product_barcode(code);
    } catch (const std::exception& error) {
        log::warning("Barcode lookup failed for '" + code + "': " + error.what());
        // A failing barcode read ends the look-up with the row unchanged.
        return;
    }
    if (!product) return;
    row->hs_edit()->setText(from_utf8(product->hs_code.value_or("")));
    row->desc_edit()->setText(from_utf8(product->description.value_or("")));
    // Cursor at the start, so a long description shows its beginning in the narrow field.
    row->desc_edit()->setCursorPosition(0);
    // Price is written only when the product has a finite non-zero price; otherwise the typed
    // price stays.
    if (product->price && *product->price != 0.0 && std::isfinite(*product->price))
        row->price_edit()->setText(from_utf8(numbers::python_repr(*product->price)));
    // The unit changes only when the stored unit is non-empty.
    if (product->uom && !product->uom->empty()) row->set_uom(from_utf8(*product->uom));
}

void InvoiceComposer::calculate_totals() {
    double grand = 0.0;
    for (InvoiceItemRow* row : item_rows_) {
        const ItemRowTexts texts = row->texts();
        try {
            const helpers::LineTotals totals = helpers::calculate_line_totals(
                helpers::safe_float(to_utf8(texts.qty)), helpers::safe_float(to_utf8(texts.price)),
                helpers::safe_float(to_utf8(texts.disc)), rate_value(texts.rate));
            if (!std::isfinite(totals.tax) || !std::isfinite(totals.total))
                throw std::runtime_error("amount out of range");
            row->show_totals(from_utf8(numbers::format_fixed(totals.tax, 2)),
                             from_utf8(numbers::format_fixed(totals.total, 2)));
            grand += totals.total;
        } catch (const std::exception& error) {
            log::debug(std::string("Calculation error: ") + error.what());
        }
    }
    // A grand total that overflows leaves the label showing its last good value.
    if (!std::isfinite(grand)) {
        log::debug("Calculation error: the grand total is out of range");
        return;
    }
    // Row figures use format_fixed with two decimals, while the grand total uses format_grouped.
    lbl_total_->setText(QStringLiteral("GRAND TOTAL: PKR ") + from_utf8(numbers::format_grouped(grand, 2)));
}

void InvoiceComposer::auto_fill_test_data() {
    const QString key = combo_scenario_->currentText();
    std::string id = scenarios::get_scenario_config(to_utf8(key)).id;
    // A scenario with no id falls back to SN001's sample lines.
    if (id.empty()) id = "SN001";
    if (scenarios::is_scenario_unverified(id)) {
        const QString question = from_utf8(
            "The test data for " + id + " is NOT confirmed to pass FBR validation:\n\n" +
            scenarios::get_unverified_reason(id) +
            "\n\nFill it in anyway? You'll likely need to adjust the HS code, UoM, or rate manually before this "
            "validates.");
        // Declining leaves the existing rows untouched.
        if (!services_.dialogs.ask_yes_no(dialog_parent(), QStringLiteral("Unverified Test Data"), question)) return;
    }
    // Rows are cleared first so on_scenario_change touches none of them, and each seed then keeps
    // its own rate instead of the scenario's.
    clear_all_rows();
    const std::vector<scenarios::ItemRowSeed> seeds = scenarios::get_test_data(id);
    // Applied by display name, so sale type and schedule follow the selected scenario even when
    // the sample lines are SN001's.
    on_scenario_change(key);
    for (const auto& seed : seeds) add_item_row(seed);
}

}  // namespace quorvex::gui
