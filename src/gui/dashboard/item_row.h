#pragma once
// InvoiceItemRow: one item row of the invoice composer, with its cells in the grid the column header
// shares (HS code, description, unit, quantity, price, discount %, rate, tax, total, delete), and its
// pending HS look-up: 400 ms after the last change of the HS code, lookup_due() is emitted once.
//
// All cell values are text; numbers are read from them only when totals or the payload are
// computed. GUI thread only.

#include <QFrame>
#include <QStringList>

#include "config/scenarios.h"
#include "gui/dashboard/composer_form.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace quorvex::gui {

// The grid of the column header and of every row: widths of columns 0 to 9 (0 for the stretching
// description column).
inline constexpr int kItemColumnWidths[10] = {100, 0, 120, 70, 90, 60, 70, 90, 90, 40};
inline constexpr int kHsLookupDelayMs = 400;
void configure_item_grid(QGridLayout* grid);

class InvoiceItemRow : public QFrame {
    Q_OBJECT
public:
    // Cells start with the seed's values, else "", "", "Numbers, pieces, units", "1", "0", "0", "18%";
    // tax and total show "0.00". A seeded unit that is not among the choices is added to this row's menu.
    InvoiceItemRow(const config::scenarios::ItemRowSeed& seed, const QStringList& uom_choices, QWidget* parent = nullptr);

    ItemRowTexts texts() const;

    QLineEdit* hs_edit() const { return hs_; }
    QLineEdit* desc_edit() const { return desc_; }
    QComboBox* uom_combo() const { return uom_; }
    QLineEdit* qty_edit() const { return qty_; }
    QLineEdit* price_edit() const { return price_; }
    QLineEdit* disc_edit() const { return disc_; }
    QLineEdit* rate_edit() const { return rate_; }
    QLabel* tax_label() const { return tax_; }
    QLabel* total_label() const { return total_; }
    QPushButton* delete_button() const { return delete_; }

    // Selects the unit, adding it to the menu first when it is not a choice.
    void set_uom(const QString& uom);
    void show_totals(const QString& tax, const QString& total);
    // True while a look-up waits for its 400 ms.
    bool lookup_pending() const;

signals:
    // A quantity, price, discount or rate text changed (typed or set by the program).
    void amounts_changed();
    // 400 ms have passed since the last change of the HS code.
    void lookup_due(quorvex::gui::InvoiceItemRow* row);
    void delete_requested(quorvex::gui::InvoiceItemRow* row);

private:
    QLineEdit* hs_;
    QLineEdit* desc_;
    QComboBox* uom_;
    QLineEdit* qty_;
    QLineEdit* price_;
    QLineEdit* disc_;
    QLineEdit* rate_;
    QLabel* tax_;
    QLabel* total_;
    QPushButton* delete_;
    QTimer* lookup_timer_;
};

}  // namespace quorvex::gui
