#pragma once
// The authority's invoice object built from the composer's form: the InvoicePayload with its
// InvoiceItem lines, keyed and ordered exactly as the authority names the fields, after the
// composer's own checks (the field validation library is not used on this road).
//
// GUI thread (the checks answer through message boxes). The store is read for the seller settings
// by read_seller_settings(); its failures pass to the caller.

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "core/database/rows.h"
#include "gui/dashboard/composer_form.h"
#include "gui/dialog_service.h"
#include "utils/json_text.h"

class QWidget;

namespace quorvex::gui {

struct SellerSettings {
    QString ntn;
    QString name;
    QString addr;
    QString province;
};

// The settings seller_ntn, seller_name, seller_addr and seller_province.
SellerSettings read_seller_settings();

// One InvoiceItem of 17 keys from a row's texts and the composer's sale type and schedule. Throws
// std::runtime_error when the line's amounts are out of range (not finite).
json::Value build_invoice_item(const ItemRowTexts& row, const QString& sale_type, const QString& schedule);

// The value trimmed, in the spelling of get_province_names() when it names one of them ignoring
// case; the fallback when it is blank; otherwise sent trimmed, with a warning in the log.
QString normalise_province(const QString& value, const QString& fallback);

// The scenario's id for the payload ("SN001" for a name not in the catalogue) and for the history
// ("" for such a name), and its invoice type ("Sale Invoice" unless the scenario names one).
std::string payload_scenario_id(const QString& scenario);
std::string history_scenario_id(const QString& scenario);
std::string invoice_type_of(const QString& scenario);

struct BuiltPayload {
    json::Value payload;
    QString reference;               // invoiceRefNo as sent
    bool reference_generated = false;  // the reference field was blank and `reference` is new
};

// Checks the form in this order, each failure answered by its box over `parent`: a buyer is
// selected ("Buyer Required"), it is in `buyers` ("Error", "Selected buyer not found."), there is a
// row ("Items Required"), the seller is configured ("Setup Required"); then, when the scenario
// requires another buyer type, asks "Scenario / Buyer Mismatch". Nothing after a failed check or a
// "no". A row whose line cannot be built is left out (logged "Error building item: ").
std::optional<BuiltPayload> build_invoice_payload(const ComposerForm& form, const std::vector<database::BuyerRow>& buyers,
                                                  const SellerSettings& seller, DialogService& dialogs, QWidget* parent);

// The plain sum of the lines' totalValues (not rounded again).
double payload_total(const json::Value& payload);

}  // namespace quorvex::gui
