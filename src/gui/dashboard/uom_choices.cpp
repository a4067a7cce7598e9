/*
 * Orders the unit-of-measure choices offered by every item row, putting a few common units first.
 */
#include "gui/dashboard/uom_choices.h"

#include <algorithm>
#include <set>

#include "config/settings.h"

namespace quorvex::gui {

std::vector<std::string> order_uom_choices(const std::vector<database::UomRow>& stored) {
    if (stored.empty()) return config::settings::get_default_uom_descriptions();
    std::set<std::string> unique;  // byte order of UTF-8 is code-point order
    for (const auto& row : stored)
        if (row.description) unique.insert(*row.description);
    std::vector<std::string> sorted(unique.begin(), unique.end());

    std::vector<std::string> ordered;
    // Each preferred name found is moved from the sorted list to the front, in this order.
    // Example: stored KG, Box and Kilogram give Kilogram, KG, Box.
    for (const char* first : {"Numbers, pieces, units", "Kilogram", "KG", "Pcs", "Meter", "Liter"}) {
        const auto found = std::find(sorted.begin(), sorted.end(), first);
        if (found == sorted.end()) continue;
        ordered.push_back(*found);
        sorted.erase(found);
    }
    ordered.insert(ordered.end(), sorted.begin(), sorted.end());
    return ordered;
}

}  // namespace quorvex::gui
