/*
 * Answers questions about the scenario catalogue from the tables in scenario_data. A display name
 * is looked up through find_by_name, an id through a linear scan of SCENARIOS, and a category
 * through SCENARIO_CATEGORIES. A lookup that misses returns empty text, an empty record, an empty
 * optional or false rather than throwing. The one deliberate throw is format_rate_string's, on a
 * rate that is not finite.
 */
#include "config/scenarios.h"

#include <cmath>
#include <stdexcept>

#include "utils/number_text.h"

namespace quorvex::config::scenarios {
namespace {

const ScenarioConfig* find_by_name(std::string_view scenario_key) {
    const auto& catalogue = SCENARIOS();
    const auto found = catalogue.find(std::string(scenario_key));
    return found == catalogue.end() ? nullptr : &found->second;
}

// Takes a plain function pointer, so only lambdas without captures can be passed in. The records
// keep the catalogue's order.
std::vector<KeyedScenario> keyed_where(bool (*matches)(const ScenarioConfig&, std::string_view), std::string_view arg) {
    std::vector<KeyedScenario> records;
    for (const auto& [key, config] : SCENARIOS()) {
        if (matches(config, arg)) records.push_back({key, config});
    }
    return records;
}

}  // namespace

std::vector<std::string> get_all_scenario_names() {
    std::vector<std::string> names;
    for (const auto& entry : SCENARIOS()) names.push_back(entry.first);
    return names;
}

const ScenarioConfig& get_scenario_config(std::string_view scenario_key) {
    // A record with every member default-constructed, returned for an unknown name so that the
    // caller still gets a reference that stays valid.
    static const ScenarioConfig empty_record{};
    const ScenarioConfig* config = find_by_name(scenario_key);
    return config ? *config : empty_record;
}

std::vector<ItemRowSeed> get_test_data(std::string_view scenario_id) {
    const auto& data = SCENARIO_TEST_DATA();
    const auto found = data.find(std::string(scenario_id));
    if (found != data.end()) return found->second;
    // The fallback line sets HS code, description, quantity, price and rate; its unit of measure
    // keeps ItemRowSeed's default.
    ItemRowSeed fallback;
    fallback.hs = "4819.1000";
    fallback.desc = "Test Product";
    fallback.qty = "1";
    fallback.price = "1000";
    fallback.rate = "18%";
    return {fallback};
}

bool is_scenario_unverified(std::string_view scenario_id) {
    return UNVERIFIED_SCENARIOS().count(std::string(scenario_id)) > 0;
}

std::string get_unverified_reason(std::string_view scenario_id) {
    const auto& reasons = UNVERIFIED_SCENARIOS();
    const auto found = reasons.find(std::string(scenario_id));
    return found == reasons.end() ? std::string() : found->second;
}

std::optional<KeyedScenario> get_scenario_by_id(std::string_view scenario_id) {
    for (const auto& [key, config] : SCENARIOS()) {
        // Scans in catalogue order, so the first record carrying the id is the one returned.
        if (config.id == scenario_id) return KeyedScenario{key, config};
    }
    return std::nullopt;
}

std::vector<std::string> get_all_scenario_ids() {
    std::vector<std::string> ids;
    for (const auto& entry : SCENARIOS()) {
        if (!entry.second.id.empty()) ids.push_back(entry.second.id);
    }
    return ids;
}

// Removes every '%' wherever it stands, not only a trailing one; "19.5%" becomes "19.5" before it
// is read. When read_number yields no value, the result is 0.0, which cannot be told apart from a
// real 0%.
double get_rate_value(std::string_view rate_str) {
    std::string digits;
    for (const char c : rate_str) {
        if (c != '%') digits.push_back(c);
    }
    return numbers::read_number(digits).value_or(0.0);
}

std::string format_rate_string(double rate) {
    // NaN and infinity throw std::domain_error here, before any text is built.
    if (!std::isfinite(rate)) throw std::domain_error("format_rate_string: the rate is not a finite number");
    return numbers::shortest_decimal(rate) + "%";
}

std::vector<KeyedScenario> get_scenarios_by_category(std::string_view category) {
    std::vector<KeyedScenario> records;
    const auto& categories = SCENARIO_CATEGORIES();
    const auto found = categories.find(std::string(category));
    if (found == categories.end()) return records;
    // Ids are resolved in the category's own order, and an id that has no record is skipped
    // without notice.
    for (const std::string& id : found->second) {
        if (auto record = get_scenario_by_id(id)) records.push_back(std::move(*record));
    }
    return records;
}

std::vector<KeyedScenario> get_scenarios_by_rate(std::string_view rate) {
    // Compares the text exactly: "18%" matches SN001, but "18" or "18.0%" matches nothing.
    return keyed_where([](const ScenarioConfig& config, std::string_view wanted) { return config.rate == wanted; }, rate);
}

std::optional<KeyedScenario> get_default_scenario() { return get_scenario_by_id("SN001"); }

// Accepts either a display name or an id, trying the name first. by_id is declared at function
// scope because config may point into it, and it must outlive the final check.
bool is_debit_note(std::string_view scenario_key_or_id) {
    const ScenarioConfig* config = find_by_name(scenario_key_or_id);
    std::optional<KeyedScenario> by_id;
    if (!config) {
        by_id = get_scenario_by_id(scenario_key_or_id);
        if (!by_id) return false;
        config = &by_id->config;
    }
    return config->invoice_type == "Debit Note" || config->id == "DN01";
}

std::string get_invoice_type(std::string_view scenario_key) {
    const ScenarioConfig* config = find_by_name(scenario_key);
    // An unknown name and a record without an invoice type both give "Sale Invoice".
    return config && config->invoice_type ? *config->invoice_type : "Sale Invoice";
}

std::string get_schedule_info(std::string_view scenario_key) {
    const ScenarioConfig* config = find_by_name(scenario_key);
    return config ? config->schedule : std::string();
}

std::string get_scenario_description(std::string_view scenario_key) {
    const ScenarioConfig* config = find_by_name(scenario_key);
    return config ? config->description : std::string();
}

bool validate_scenario_id(std::string_view scenario_id) {
    // Empty text is refused before the catalogue is scanned.
    return !scenario_id.empty() && get_scenario_by_id(scenario_id).has_value();
}

std::string get_scenario_summary() {
    std::string summary;
    for (const auto& entry : SCENARIOS()) {
        const ScenarioConfig& config = entry.second;
        if (!summary.empty()) summary += "\n";
        // Entries are joined by newlines with none at the end, and each reads like "• SN001:
        // Standard rate sales to registered buyers (Rate: 18%)".
        summary += "\u2022 " + config.id + ": " + config.description + " (Rate: " + config.rate + ")";
    }
    return summary;
}

}  // namespace quorvex::config::scenarios
