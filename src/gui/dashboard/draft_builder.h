#pragma once
// A draft: the composer's form stored as it stands, without any check or call to the authority.
// Stateless; any thread.

#include <QString>

#include "gui/dashboard/composer_form.h"
#include "utils/json_text.h"

namespace quorvex::gui {

// One DraftInvoiceItem of 7 keys: hsCode, productDescription and uoM as typed, quantity read as a
// number, rate as typed, valueSalesExcludingST (quantity × price, before discount, not rounded) and
// totalValues as the row's total label shows it. Throws std::runtime_error when a number is out of
// range (not finite).
json::Value build_draft_item(const ItemRowTexts& row);

struct DraftInvoice {
    QString buyer;            // the selected buyer's name, or "Draft" when none is selected
    json::Value items;        // the DraftInvoiceItem list
    double total = 0.0;       // the sum of the items' totalValues
};

// Rows that cannot be stored are left out silently.
DraftInvoice build_draft(const ComposerForm& form);

}  // namespace quorvex::gui
