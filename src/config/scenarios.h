#pragma once
// The catalogue of the tax authority's sale scenarios SN001 to SN028 and the debit note DN01, with
// sample invoice lines and the look-ups the invoice composer uses.
//
// Static data: built once, never changed. The records returned by reference are shared and
// read-only; callers copy before changing anything. Every function may be called from any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "quorvex_common_export.h"

namespace quorvex::config::scenarios {

// One catalogue entry, members in the catalogue's key order.
struct ScenarioConfig {
    std::string id;        // "SN001".."SN028", "DN01": the payload's scenarioId
    std::string saleType;  // the authority's sale type
    std::string rate;      // rate text, "18%", "19.5%"
    std::string schedule;  // schedule or SRO reference, "" for none
    std::optional<std::string> invoice_type;  // "Debit Note" for DN01 only; absent means "Sale Invoice"
    std::string description;
    std::string buyer_type;  // "Registered", "Unregistered" or "Any"
    std::string tax_treatment;

    // The empty record that a look-up miss returns (every text empty, no invoice_type).
    bool empty() const { return id.empty(); }
};

// A catalogue entry with its display name, for the look-ups that return new records.
struct KeyedScenario {
    std::string key;  // the display name
    ScenarioConfig config;
};

// The values that prefill one invoice item row; an absent value takes the row's default.
struct ItemRowSeed {
    std::optional<std::string> hs;
    std::optional<std::string> desc;
    std::optional<std::string> uom;
    std::optional<std::string> qty;
    std::optional<std::string> price;
    std::optional<std::string> disc;
    std::optional<std::string> rate;
};

// Display name ("SN001 (Standard - Registered)") -> entry; 29 entries in drop-down order.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, ScenarioConfig>& SCENARIOS();
// Category name -> scenario ids, 11 categories in order.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, std::vector<std::string>>& SCENARIO_CATEGORIES();
// Scenario id -> its sample lines (hs, desc, qty, price, rate, uom; never disc), one key per entry.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, std::vector<ItemRowSeed>>& SCENARIO_TEST_DATA();
// Rate text -> its number.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, double>& TAX_RATES();
// Scenario id -> why its sample lines may fail the authority's validation.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, std::string>& UNVERIFIED_SCENARIOS();

// The display names in catalogue order.
QUORVEX_COMMON_EXPORT std::vector<std::string> get_all_scenario_names();
// The entry of a display name, or the empty record (an id such as "SN001" is not a display name).
QUORVEX_COMMON_EXPORT const ScenarioConfig& get_scenario_config(std::string_view scenario_key);
// The sample lines of an id; for an id without any, one line: hs "4819.1000", desc "Test Product",
// qty "1", price "1000", rate "18%", no uom.
QUORVEX_COMMON_EXPORT std::vector<ItemRowSeed> get_test_data(std::string_view scenario_id);
QUORVEX_COMMON_EXPORT bool is_scenario_unverified(std::string_view scenario_id);
QUORVEX_COMMON_EXPORT std::string get_unverified_reason(std::string_view scenario_id);  // "" when none

// The first entry in catalogue order with this id.
QUORVEX_COMMON_EXPORT std::optional<KeyedScenario> get_scenario_by_id(std::string_view scenario_id);
// The non-empty ids in catalogue order.
QUORVEX_COMMON_EXPORT std::vector<std::string> get_all_scenario_ids();
// Every "%" removed, white space trimmed, read as a number; 0.0 when that is not a number
// ("Rs.3", "nan" and "inf" included).
QUORVEX_COMMON_EXPORT double get_rate_value(std::string_view rate_str);
// "18%" for a whole value, "19.5%" otherwise (shortest form). Throws std::domain_error for NaN
// and infinities.
QUORVEX_COMMON_EXPORT std::string format_rate_string(double rate);
// The category's entries in the category's order; empty for an unknown category.
QUORVEX_COMMON_EXPORT std::vector<KeyedScenario> get_scenarios_by_category(std::string_view category);
// In catalogue order, every entry whose rate text is exactly `rate` ("18%", not "18").
QUORVEX_COMMON_EXPORT std::vector<KeyedScenario> get_scenarios_by_rate(std::string_view rate);
QUORVEX_COMMON_EXPORT std::optional<KeyedScenario> get_default_scenario();  // SN001
// Looks the argument up as a display name, else as an id.
QUORVEX_COMMON_EXPORT bool is_debit_note(std::string_view scenario_key_or_id);
// By display name: the entry's invoice_type, "Sale Invoice" when it has none or the name is unknown.
QUORVEX_COMMON_EXPORT std::string get_invoice_type(std::string_view scenario_key);
QUORVEX_COMMON_EXPORT std::string get_schedule_info(std::string_view scenario_key);         // "" if unknown
QUORVEX_COMMON_EXPORT std::string get_scenario_description(std::string_view scenario_key);  // "" if unknown
// True exactly when the id is one of get_all_scenario_ids() (case-sensitive).
QUORVEX_COMMON_EXPORT bool validate_scenario_id(std::string_view scenario_id);
// "• SN001: Standard rate sales to registered buyers (Rate: 18%)", one line per entry, no final "\n".
QUORVEX_COMMON_EXPORT std::string get_scenario_summary();

}  // namespace quorvex::config::scenarios
