#pragma once
// How the composer names a buyer: "{name} ({ntn or cnic})", and finding the buyer behind a name.

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "core/database/rows.h"

namespace quorvex::gui {

// The selector's text when the store holds no buyer.
inline const QString kNoBuyersEntry = QStringLiteral("No buyers - Add in Buyers tab");

// The name, a blank and in parentheses the NTN, or the CNIC when the NTN is empty ("Ali ()" when
// both are).
QString buyer_entry(const database::BuyerRow& buyer);

// True when the selection names no buyer (empty, or the "No buyers" choice).
bool is_no_buyer_selection(const QString& selection);

// The buyer whose entry equals `selection` exactly: the one with `id` when it is given and its entry
// matches (two buyers may share an entry), else the first in list order; null when none matches.
const database::BuyerRow* find_buyer(const std::vector<database::BuyerRow>& buyers, const QString& selection,
                                     std::optional<std::int64_t> id = std::nullopt);

// The name stored in the history: the selection up to its first " (".
QString buyer_name_of(const QString& selection);

}  // namespace quorvex::gui
