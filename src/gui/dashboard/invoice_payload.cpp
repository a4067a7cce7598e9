/*
 * Builds the authority's invoice object from the composer's form and the stored seller settings.
 * build_invoice_payload runs the form checks and the buyer-type question first, then turns each
 * row into an item through build_invoice_item and fills the header fields. normalise_province and
 * the scenario catalogue supply the provinces, the invoice type and the scenario id. The separate
 * scenario helpers repeat single catalogue look-ups for callers that need only one value.
 * payload_total sums the lines of a finished payload.
 */
#include "gui/dashboard/invoice_payload.h"

#include <cmath>
#include <stdexcept>

#include "config/scenarios.h"
#include "config/settings.h"
#include "core/database/database_manager.h"
#include "gui/dashboard/buyer_entry.h"
#include "gui/dashboard/form_text.h"
#include "utils/helpers.h"
#include "utils/log.h"
#include "utils/number_text.h"

namespace quorvex::gui {
namespace {

namespace helpers = utils::helpers;
namespace scenarios = config::scenarios;

// Turns a NaN or infinite amount into an exception, which build_invoice_payload catches so the
// line is left out instead of a non-finite number being written into the JSON.
double finite(double value) {
    if (!std::isfinite(value)) throw std::runtime_error("amount out of range");
    return value;
}

// A missing stored value reads as empty text, which normalise_province then replaces with its
// fallback.
QString stored(const std::optional<std::string>& value) { return from_utf8(value.value_or("")); }

}  // namespace

SellerSettings read_seller_settings() {
    auto& store = database::db();
    return {from_utf8(store.get_setting("seller_ntn")), from_utf8(store.get_setting("seller_name")),
            from_utf8(store.get_setting("seller_addr")), from_utf8(store.get_setting("seller_province"))};
}

// Every amount text goes through safe_float, and the rate through rate_value, before
// calculate_line_totals derives total, net, tax and discount. Quantity is then rounded to four
// decimals and money to two.
json::Value build_invoice_item(const ItemRowTexts& row, const QString& sale_type, const QString& schedule) {
    const double qty = helpers::safe_float(to_utf8(row.qty));
    const double price = helpers::safe_float(to_utf8(row.price));
    const double disc = helpers::safe_float(to_utf8(row.disc));
    const double rate = rate_value(row.rate);
    const helpers::LineTotals totals = helpers::calculate_line_totals(qty, price, disc, rate);

    json::Value item = json::Value::object();
    item["hsCode"] = to_utf8(strip_blanks(row.hs));
    item["productDescription"] = to_utf8(strip_blanks(row.desc));
    item["rate"] = scenarios::format_rate_string(rate);
    item["uoM"] = to_utf8(strip_blanks(row.uom));
    item["quantity"] = finite(numbers::round_to(qty, 4));
    item["totalValues"] = finite(numbers::round_to(totals.total, 2));
    item["valueSalesExcludingST"] = finite(numbers::round_to(totals.net, 2));
    // Fields the composer has no input for are still sent, as 0.0 or an empty string, so every
    // item carries the same keys.
    item["fixedNotifiedValueOrRetailPrice"] = 0.0;
    item["salesTaxApplicable"] = finite(numbers::round_to(totals.tax, 2));
    item["salesTaxWithheldAtSource"] = 0.0;
    item["extraTax"] = 0.0;
    item["furtherTax"] = 0.0;
    item["sroScheduleNo"] = to_utf8(strip_blanks(schedule));
    item["fedPayable"] = 0.0;
    item["discount"] = finite(numbers::round_to(totals.discount, 2));
    item["saleType"] = to_utf8(strip_blanks(sale_type));
    item["sroItemSerialNo"] = "";
    return item;
}

// Matching is on upper-cased text, so " sindh " is sent in the catalogue's own spelling when the
// catalogue lists that name.
QString normalise_province(const QString& value, const QString& fallback) {
    const QString trimmed = strip_blanks(value);
    if (trimmed.isEmpty()) return fallback;
    const QString wanted = trimmed.toUpper();
    for (const std::string& name : config::settings::get_province_names()) {
        const QString known = from_utf8(name);
        if (known.toUpper() == wanted) return known;
    }
    log::warning("Unrecognized province value '" + to_utf8(trimmed) + "' — sending as-is");
    return trimmed;
}

// An empty id from the catalogue is replaced by "SN001" here, while history_scenario_id below
// passes it through unchanged.
std::string payload_scenario_id(const QString& scenario) {
    const std::string id = scenarios::get_scenario_config(to_utf8(scenario)).id;
    return id.empty() ? "SN001" : id;
}

std::string history_scenario_id(const QString& scenario) { return scenarios::get_scenario_config(to_utf8(scenario)).id; }

std::string invoice_type_of(const QString& scenario) {
    return scenarios::get_scenario_config(to_utf8(scenario)).invoice_type.value_or("Sale Invoice");
}

// Each check returns before any later one, so at most one box appears per call. The buyer-type
// question is asked only after every check has passed.
std::optional<BuiltPayload> build_invoice_payload(const ComposerForm& form, const std::vector<database::BuyerRow>& buyers,
                                                  const SellerSettings& seller, DialogService& dialogs, QWidget* parent) {
    if (is_no_buyer_selection(form.buyer_selection)) {
        dialogs.warning(parent, QStringLiteral("Buyer Required"), QStringLiteral("Please select a buyer."));
        return std::nullopt;
    }
    const database::BuyerRow* buyer = find_buyer(buyers, form.buyer_selection, form.buyer_id);
    if (!buyer) {
        dialogs.error(parent, QStringLiteral("Error"), QStringLiteral("Selected buyer not found."));
        return std::nullopt;
    }
    if (form.rows.empty()) {
        dialogs.warning(parent, QStringLiteral("Items Required"), QStringLiteral("Please add at least one item."));
        return std::nullopt;
    }
    const QString seller_ntn = strip_blanks(seller.ntn);
    const QString seller_name = strip_blanks(seller.name);
    if (seller_ntn.isEmpty() || seller_name.isEmpty()) {
        dialogs.warning(parent, QStringLiteral("Setup Required"),
                        QStringLiteral("Please configure seller information in Settings."));
        return std::nullopt;
    }

    const scenarios::ScenarioConfig& config = scenarios::get_scenario_config(to_utf8(form.scenario));
    // An empty type on either side has a meaning: a scenario without one accepts any buyer, and a
    // buyer without one counts as "Registered". Example: a scenario requiring some other type,
    // with an untyped buyer, compares that type to "Registered" and asks.
    const std::string required = config.buyer_type.empty() ? "Any" : config.buyer_type;
    const std::string buyer_type = buyer->type.value_or("");
    const std::string actual = buyer_type.empty() ? "Registered" : buyer_type;
    if (required != "Any" && required != actual) {
        const QString question =
            from_utf8("Scenario " + config.id + " requires a '" + required + "' buyer, but the selected buyer is '" +
                      actual + "'.\n\nFBR will likely reject this with error 0205 (\"Provided scenario not valid for "
                               "registered user\").\n\nSubmit anyway?");
        if (!dialogs.ask_yes_no(parent, QStringLiteral("Scenario / Buyer Mismatch"), question)) return std::nullopt;
    }

    // A row whose build throws is only logged and skipped, so the payload can hold fewer items
    // than the form has rows, or none at all.
    json::Value items = json::Value::array();
    for (const ItemRowTexts& row : form.rows) {
        try {
            items.push_back(build_invoice_item(row, form.sale_type, form.schedule));
        } catch (const std::exception& error) {
            log::error(std::string("Error building item: ") + error.what());
        }
    }

    BuiltPayload built;
    // The reference is generated only as a fallback, and reference_generated tells the caller that
    // the form's field was blank.
    built.reference = strip_blanks(form.ref);
    if (built.reference.isEmpty()) {
        built.reference = from_utf8(helpers::generate_invoice_ref());
        built.reference_generated = true;
        log::warning("invoiceRefNo was empty at payload build time — auto-generated a fallback");
    }

    const std::string ntn = buyer->ntn.value_or("");
    const std::string address = buyer->address.value_or("");
    const QString seller_addr = strip_blanks(seller.addr);
    // The payload is filled in place through this reference, so nothing needs copying into built
    // at the end.
    json::Value& payload = built.payload = json::Value::object();
    payload["invoiceType"] = config.invoice_type.value_or("Sale Invoice");
    payload["invoiceDate"] = to_utf8(strip_blanks(form.date));
    payload["sellerNTNCNIC"] = to_utf8(seller_ntn);
    payload["sellerBusinessName"] = to_utf8(seller_name);
    // Blank provinces fall back per side, CAPITAL TERRITORY for the seller and PUNJAB for the
    // buyer. Blank addresses become "Pakistan".
    payload["sellerProvince"] = to_utf8(normalise_province(seller.province, QStringLiteral("CAPITAL TERRITORY")));
    payload["sellerAddress"] = seller_addr.isEmpty() ? std::string("Pakistan") : to_utf8(seller_addr);
    // The buyer's NTN is preferred; the CNIC is sent only when the NTN is missing or empty.
    payload["buyerNTNCNIC"] = ntn.empty() ? buyer->cnic.value_or("") : ntn;
    payload["buyerBusinessName"] = buyer->name.value_or("");
    payload["buyerProvince"] = to_utf8(normalise_province(stored(buyer->province), QStringLiteral("PUNJAB")));
    payload["buyerAddress"] = address.empty() ? std::string("Pakistan") : address;
    // This is the same defaulted type used in the mismatch check, so an untyped buyer is sent as
    // "Registered".
    payload["buyerRegistrationType"] = actual;
    payload["invoiceRefNo"] = to_utf8(built.reference);
    // Same "SN001" default as payload_scenario_id, applied inline because config is already at
    // hand.
    payload["scenarioId"] = config.id.empty() ? std::string("SN001") : config.id;
    payload["items"] = std::move(items);
    return built;
}

// Example: lines with totalValues 118.0 and 59.5 give 177.5.
double payload_total(const json::Value& payload) {
    double total = 0.0;
    for (const auto& item : payload.at("items")) total += item.at("totalValues").get<double>();
    return total;
}

}  // namespace quorvex::gui
