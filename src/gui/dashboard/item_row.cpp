/*
 * Builds one item row of the composer: a frame whose ten cells sit in a grid set up by
 * configure_item_grid, the same grid the column header uses. The row holds only widgets and
 * reports changes through signals. An amount edit emits amounts_changed at once, and an HS code
 * edit restarts a single-shot timer whose timeout emits lookup_due. Callers read the cells back as
 * text through texts() and write computed amounts through show_totals.
 */
#include "gui/dashboard/item_row.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui/dashboard/form_text.h"
#include "gui/guard.h"
#include "gui/style.h"

namespace quorvex::gui {
namespace {

// An empty seeded value stays empty; the fallback applies only when the seed holds no value at
// all.
QString seeded(const std::optional<std::string>& value, const char* fallback) {
    return value ? from_utf8(*value) : QString::fromUtf8(fallback);
}

QLineEdit* make_entry(const QString& text, int column) {
    auto* entry = new QLineEdit(text);
    entry->setCursorPosition(0);  // a long seeded text shows its beginning
    // A width of 0 marks the description column, which is left free to stretch.
    if (kItemColumnWidths[column] > 0) entry->setFixedWidth(kItemColumnWidths[column]);
    return entry;
}

QLabel* make_amount_label(int column) {
    auto* label = new QLabel(QStringLiteral("0.00"));
    // The tax and total columns have fixed non-zero widths, so no zero check is needed.
    label->setFixedWidth(kItemColumnWidths[column]);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

void configure_item_grid(QGridLayout* grid) {
    grid->setContentsMargins(5, 2, 5, 2);
    grid->setHorizontalSpacing(5);
    for (int column = 0; column < 10; ++column) {
        // Only the description column stretches (factor 3), so extra width goes to it and the
        // fixed columns stay aligned with the header's.
        grid->setColumnStretch(column, column == 1 ? 3 : 0);
        if (kItemColumnWidths[column] > 0) grid->setColumnMinimumWidth(column, kItemColumnWidths[column]);
    }
}

InvoiceItemRow::InvoiceItemRow(const config::scenarios::ItemRowSeed& seed, const QStringList& uom_choices, QWidget* parent)
    : QFrame(parent) {
    hs_ = make_entry(seeded(seed.hs, ""), 0);
    desc_ = make_entry(seeded(seed.desc, ""), 1);
    uom_ = new QComboBox;
    uom_->setFixedWidth(kItemColumnWidths[2]);
    uom_->addItems(uom_choices);
    // A seeded unit missing from uom_choices is added by set_uom, so this row's menu can differ
    // from the others'.
    set_uom(seeded(seed.uom, "Numbers, pieces, units"));
    qty_ = make_entry(seeded(seed.qty, "1"), 3);
    price_ = make_entry(seeded(seed.price, "0"), 4);
    disc_ = make_entry(seeded(seed.disc, "0"), 5);
    rate_ = make_entry(seeded(seed.rate, "18%"), 6);
    tax_ = make_amount_label(7);
    total_ = make_amount_label(8);
    delete_ = new QPushButton(QStringLiteral("X"));
    delete_->setFixedWidth(kItemColumnWidths[9]);
    style_button(delete_, {QColor(QStringLiteral("#C0392B"))});

    auto* grid = new QGridLayout(this);
    configure_item_grid(grid);
    int column = 0;
    // This order assigns columns 0 to 9 and has to match kItemColumnWidths and the header's
    // columns.
    for (QWidget* cell : std::initializer_list<QWidget*>{hs_, desc_, uom_, qty_, price_, disc_, rate_, tax_, total_, delete_})
        grid->addWidget(cell, 0, column++);

    lookup_timer_ = new QTimer(this);
    lookup_timer_->setSingleShot(true);
    lookup_timer_->setInterval(kHsLookupDelayMs);
    // Each change restarts the wait, so a typed code or a scanner's burst gives one look-up.
    on(hs_, &QLineEdit::textChanged, this, "HS code changed", [this] { lookup_timer_->start(); });
    on(lookup_timer_, &QTimer::timeout, this, "HS look-up", [this] { emit lookup_due(this); });
    for (QLineEdit* amount : {qty_, price_, disc_, rate_})
        on(amount, &QLineEdit::textChanged, this, "item amounts changed", [this] { emit amounts_changed(); });
    on(delete_, &QPushButton::clicked, this, "delete item row", [this] { emit delete_requested(this); });
}

ItemRowTexts InvoiceItemRow::texts() const {
    // The total is the text last given to show_totals, not recomputed here.
    return {hs_->text(),   desc_->text(), uom_->currentText(), qty_->text(),
            price_->text(), disc_->text(), rate_->text(),       total_->text()};
}

void InvoiceItemRow::set_uom(const QString& uom) {
    if (uom_->findText(uom) < 0) uom_->addItem(uom);
    uom_->setCurrentText(uom);
}

void InvoiceItemRow::show_totals(const QString& tax, const QString& total) {
    tax_->setText(tax);
    total_->setText(total);
}

// isActive stays true from each HS code change until the timer fires, so this turns false again
// once lookup_due has been emitted.
bool InvoiceItemRow::lookup_pending() const { return lookup_timer_->isActive(); }

}  // namespace quorvex::gui
