#pragma once
// The units of measure that every item row offers.

#include <optional>
#include <string>
#include <vector>

#include "core/database/rows.h"

namespace quorvex::gui {

// The stored units' descriptions without duplicates, sorted by character code, with "Numbers,
// pieces, units", "Kilogram", "KG", "Pcs", "Meter" and "Liter" (those present, in that order) moved
// to the front. Without stored units: the configuration's default descriptions unchanged.
std::vector<std::string> order_uom_choices(const std::vector<database::UomRow>& stored);

}  // namespace quorvex::gui
