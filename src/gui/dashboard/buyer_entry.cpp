/*
 * Builds the composer's buyer label from a buyer row, and works back from a label. find_buyer
 * matches rows by recomputing each label. buyer_name_of cuts a label back to its name.
 */
#include "gui/dashboard/buyer_entry.h"

#include "gui/dashboard/form_text.h"

namespace quorvex::gui {

QString buyer_entry(const database::BuyerRow& buyer) {
    const std::string ntn = buyer.ntn.value_or("");
    // The CNIC is used only when the NTN is absent or empty.
    const std::string number = ntn.empty() ? buyer.cnic.value_or("") : ntn;
    return from_utf8(buyer.name.value_or("")) + QStringLiteral(" (") + from_utf8(number) + QStringLiteral(")");
}

bool is_no_buyer_selection(const QString& selection) {
    return selection.isEmpty() || selection.contains(QStringLiteral("No buyers"));
}

const database::BuyerRow* find_buyer(const std::vector<database::BuyerRow>& buyers, const QString& selection,
                                     std::optional<std::int64_t> id) {
    const database::BuyerRow* first = nullptr;
    for (const auto& buyer : buyers) {
        if (buyer_entry(buyer) != selection) continue;
        // An exact id match returns at once. Otherwise the scan keeps the first matching label.
        if (id && buyer.id == *id) return &buyer;
        if (!first) first = &buyer;
    }
    return first;
}

QString buyer_name_of(const QString& selection) {
    // A name that itself contains " (" is cut there too.
    const qsizetype cut = selection.indexOf(QStringLiteral(" ("));
    return cut < 0 ? selection : selection.left(cut);
}

}  // namespace quorvex::gui
