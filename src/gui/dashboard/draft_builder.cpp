/*
 * Turns the composer's form into a draft. Each item row becomes a JSON object built from its typed
 * texts, and the draft collects the rows that build without error along with the sum of their
 * totals. build_draft calls build_draft_item once per row and drops any row whose build throws, so
 * one bad number does not stop the draft.
 */
#include "gui/dashboard/draft_builder.h"

#include <cmath>
#include <stdexcept>

#include "gui/dashboard/buyer_entry.h"
#include "gui/dashboard/form_text.h"
#include "utils/number_helpers.h"

namespace quorvex::gui {
namespace {

// Guards each computed amount before it enters the JSON: an infinite or NaN product throws, and
// build_draft catches that and leaves the row out.
double finite(double value) {
    if (!std::isfinite(value)) throw std::runtime_error("amount out of range");
    return value;
}

}  // namespace

json::Value build_draft_item(const ItemRowTexts& row) {
    const double qty = utils::helpers::safe_float(to_utf8(row.qty));
    const double price = utils::helpers::safe_float(to_utf8(row.price));
    json::Value item = json::Value::object();
    item["hsCode"] = to_utf8(row.hs);
    item["productDescription"] = to_utf8(row.desc);
    item["uoM"] = to_utf8(row.uom);
    item["quantity"] = qty;
    item["rate"] = to_utf8(row.rate);
    // Quantity times price only. For example, qty "2" and price "150" give 300 even when Disc% is
    // 10.
    item["valueSalesExcludingST"] = finite(qty * price);
    item["totalValues"] = utils::helpers::safe_float(to_utf8(row.total_label));
    return item;
}

DraftInvoice build_draft(const ComposerForm& form) {
    DraftInvoice draft;
    // With no buyer chosen, the draft is named "Draft" rather than after the placeholder entry's
    // text.
    draft.buyer = is_no_buyer_selection(form.buyer_selection) ? QStringLiteral("Draft") : buyer_name_of(form.buyer_selection);
    draft.items = json::Value::array();
    for (const ItemRowTexts& row : form.rows) {
        try {
            json::Value item = build_draft_item(row);
            // Summed only after the item is built, so a row that throws is neither in the list nor
            // in the total.
            draft.total += item["totalValues"].get<double>();
            draft.items.push_back(std::move(item));
        } catch (const std::exception&) {
            // A draft keeps what it can; such a row is left out.
        }
    }
    return draft;
}

}  // namespace quorvex::gui
