#pragma once
// A snapshot of the invoice composer's fields, all as the user typed them. The payload and draft
// builders read only this, so they can be tested without widgets.

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

namespace quorvex::gui {

// The texts of one item row, in column order, and what its total label shows.
struct ItemRowTexts {
    QString hs;
    QString desc;
    QString uom;
    QString qty;
    QString price;
    QString disc;
    QString rate;
    QString total_label;  // "0.00" until the first computation
};

struct ComposerForm {
    QString buyer_selection;                // the buyer entry shown, "{name} ({ntn or cnic})"
    std::optional<std::int64_t> buyer_id;   // the id of the buyer behind it, when the selector has one
    QString scenario;                       // a display name of SCENARIOS
    QString date;
    QString ref;
    QString tax_period;
    QString po;
    QString note;
    QString sale_type;
    QString schedule;
    std::vector<ItemRowTexts> rows;
};

}  // namespace quorvex::gui
