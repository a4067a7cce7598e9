/*
 * Checks the scenario catalogue from outside: the display names and the config each one resolves
 * to, lookups by name, id, rate and category, the sample item lines keyed by id, the unverified
 * list, rate text reading and writing, and the bullet summary. Most name lookups take the full
 * display name such as "SN001 (Standard - Registered)", while the id helpers take the bare id. A
 * lookup that misses answers with an empty or default value instead of throwing; only
 * format_rate_string throws, and only on non-finite input.
 */
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "config/scenarios.h"

using namespace quorvex::config::scenarios;

namespace {

// Gathers the config ids of keyed records in their given order, so that result lists from the rate
// and category lookups can be compared with an expected id sequence.
std::vector<std::string> ids_of(const std::vector<KeyedScenario>& records) {
    std::vector<std::string> ids;
    for (const auto& record : records) ids.push_back(record.config.id);
    return ids;
}

}  // namespace

// The expected table is indexed in step with get_all_scenario_names, so a reordered drop-down
// fails here just as a changed rate or buyer type would.
TEST(ScenarioCatalogue, HoldsTheTwentyNineEntriesInOrderWithTheirRates) {
    // id, rate and required buyer type of every entry, in drop-down order.
    const struct { const char* id; const char* rate; const char* buyer_type; } expected[] = {
        {"SN001", "18%", "Registered"}, {"SN002", "18%", "Unregistered"}, {"SN003", "18%", "Any"}, {"SN004", "18%", "Any"},
        {"SN005", "1%", "Any"}, {"SN006", "0%", "Any"}, {"SN007", "0%", "Any"}, {"SN008", "18%", "Any"},
        {"SN009", "1%", "Any"}, {"SN010", "19.5%", "Any"}, {"SN011", "18%", "Any"}, {"SN012", "17%", "Any"},
        {"SN013", "17%", "Registered"}, {"SN014", "17%", "Registered"}, {"SN015", "18%", "Any"}, {"SN016", "18%", "Any"},
        {"SN017", "17%", "Any"}, {"SN018", "16%", "Any"}, {"SN019", "15%", "Any"}, {"SN020", "1%", "Any"},
        {"SN021", "18%", "Any"}, {"SN022", "18%", "Any"}, {"SN023", "17%", "Any"}, {"SN024", "25%", "Any"},
        {"SN025", "1%", "Any"}, {"SN026", "18%", "Any"}, {"SN027", "18%", "Any"}, {"SN028", "1%", "Any"},
        {"DN01", "18%", "Any"},
    };
    const auto names = get_all_scenario_names();
    ASSERT_EQ(names.size(), 29u);
    ASSERT_EQ(SCENARIOS().size(), 29u);
    EXPECT_EQ(names.front(), "SN001 (Standard - Registered)");
    EXPECT_EQ(names.back(), "DN01 (Debit Note)");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ScenarioConfig& config = get_scenario_config(names[i]);
        EXPECT_EQ(config.id, expected[i].id) << names[i];
        EXPECT_EQ(config.rate, expected[i].rate) << names[i];
        EXPECT_EQ(config.buyer_type, expected[i].buyer_type) << names[i];
        // rfind with start position 0 can only match at the front, so a result of 0 means the name
        // begins with its own id followed by " (".
        EXPECT_EQ(names[i].rfind(config.id + " (", 0), 0u) << names[i];
        EXPECT_EQ(names[i].back(), ')') << names[i];
        // Only DN01 carries an invoice_type; every other entry leaves it empty.
        EXPECT_EQ(config.invoice_type.has_value(), config.id == "DN01") << names[i];
        EXPECT_FALSE(config.saleType.empty() || config.description.empty() || config.tax_treatment.empty()) << names[i];
    }
    EXPECT_EQ(get_all_scenario_ids().size(), 29u);
}

// Spot checks that the texts come through exactly, including the space after the slash in the
// processing sale type.
TEST(ScenarioCatalogue, EntriesCarryTheAuthoritysTexts) {
    const ScenarioConfig& luxury = get_scenario_config("SN024 (SRO 297 Luxury Goods)");
    EXPECT_EQ(luxury.saleType, "Goods as per SRO.297(I)/2023");
    EXPECT_EQ(luxury.schedule, "297(I)/2023-Table-I");
    EXPECT_EQ(get_scenario_config("SN016 (Processing/Conversion)").saleType, "Processing/ Conversion of Goods");
    EXPECT_EQ(get_schedule_info("SN005 (Reduced Rate 8th Sch)"), "EIGHTH SCHEDULE Table 1");
    EXPECT_EQ(get_scenario_description("SN007 (Zero Rated 5th Sch)"), "Zero-rated goods under 5th Schedule (exports)");
    EXPECT_EQ(*get_scenario_config("DN01 (Debit Note)").invoice_type, "Debit Note");
}

TEST(ScenarioLookups, MissesGiveNeutralAnswers) {
    // An id is not a display name.
    EXPECT_TRUE(get_scenario_config("SN001").empty());
    // A missed lookup returns an empty config whose optional invoice_type is also unset.
    EXPECT_FALSE(get_scenario_config("SN001").invoice_type.has_value());
    EXPECT_TRUE(get_scenario_config("").empty());
    // get_invoice_type keys on the display name, so the bare id "DN01" misses and falls back to
    // "Sale Invoice", unlike is_debit_note below, which accepts either form.
    EXPECT_EQ(get_invoice_type("DN01"), "Sale Invoice");
    EXPECT_EQ(get_invoice_type("DN01 (Debit Note)"), "Debit Note");
    EXPECT_EQ(get_invoice_type("SN001 (Standard - Registered)"), "Sale Invoice");
    EXPECT_EQ(get_schedule_info("nothing"), "");
    EXPECT_EQ(get_scenario_description("nothing"), "");
    // SN029 is past the last numbered entry, so the id lookup gives an empty optional.
    EXPECT_FALSE(get_scenario_by_id("SN029").has_value());
    EXPECT_TRUE(get_scenarios_by_category("Unknown").empty());
    // A valid id that is not on the unverified list, and a lowercase form of a listed one, both
    // get an empty reason, so the reason lookup is case-sensitive.
    EXPECT_EQ(get_unverified_reason("SN002"), "");
    EXPECT_EQ(get_unverified_reason("sn001"), "");
}

// is_debit_note matches either the display name or the bare id, case included: "dn01" and the
// empty string are both false.
TEST(ScenarioLookups, DebitNoteByNameOrId) {
    const struct { const char* argument; bool debit; } cases[] = {
        {"DN01 (Debit Note)", true}, {"DN01", true}, {"SN001", false}, {"SN001 (Standard - Registered)", false},
        {"dn01", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_debit_note(c.argument), c.debit) << c.argument;
}

TEST(ScenarioLookups, ByIdRateAndCategory) {
    const auto telecom = get_scenario_by_id("SN010");
    ASSERT_TRUE(telecom.has_value());
    EXPECT_EQ(telecom->key, "SN010 (Telecom Services)");
    EXPECT_EQ(telecom->config.rate, "19.5%");
    // The default scenario is the first catalogue entry.
    EXPECT_EQ(get_default_scenario()->key, "SN001 (Standard - Registered)");

    // Rate matching compares the exact text, percent sign included: "18" finds nothing while "18%"
    // finds 13 entries, and the results keep catalogue order.
    EXPECT_TRUE(get_scenarios_by_rate("18").empty());
    EXPECT_EQ(get_scenarios_by_rate("18%").size(), 13u);
    EXPECT_EQ(ids_of(get_scenarios_by_rate("1%")), (std::vector<std::string>{"SN005", "SN009", "SN020", "SN025", "SN028"}));

    // Categories may overlap, as SN027 sits in both Retail and Third Schedule. Putting every
    // listed id into a set counts each one once, which gives 26 distinct ids, with SN016, SN021
    // and SN022 in no category.
    EXPECT_EQ(SCENARIO_CATEGORIES().size(), 11u);
    EXPECT_EQ(ids_of(get_scenarios_by_category("Retail")), (std::vector<std::string>{"SN026", "SN027", "SN028"}));
    EXPECT_EQ(ids_of(get_scenarios_by_category("Third Schedule")),
              (std::vector<std::string>{"SN008", "SN015", "SN017", "SN027"}));
    std::set<std::string> categorised;
    for (const auto& [name, ids] : SCENARIO_CATEGORIES()) categorised.insert(ids.begin(), ids.end());
    for (const char* id : {"SN016", "SN021", "SN022"}) EXPECT_EQ(categorised.count(id), 0u) << id;
    EXPECT_EQ(categorised.size(), 26u);
}

// Validation is an exact match on the id, so lowercase, an unknown number, the empty string and a
// leading space all fail.
TEST(ScenarioLookups, ValidateIdIsExactAndCaseSensitive) {
    const struct { const char* id; bool valid; } cases[] = {
        {"SN001", true}, {"SN028", true}, {"DN01", true}, {"sn001", false}, {"SN029", false}, {"", false}, {" SN001", false},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_scenario_id(c.id), c.valid) << c.id;
}

// SCENARIO_TEST_DATA iterates in catalogue id order with one key per entry. Every seed fills hs,
// desc, qty, price, rate and uom and leaves disc empty. There are 31 lines over 29 entries, so
// some entries carry more than one line.
TEST(ScenarioTestData, OneKeyPerEntryWithTheSampleLines) {
    const auto& data = SCENARIO_TEST_DATA();
    ASSERT_EQ(data.size(), 29u);
    std::size_t lines = 0;
    std::size_t i = 0;
    for (const auto& [id, seeds] : data) {
        EXPECT_EQ(id, get_all_scenario_ids()[i++]);
        for (const ItemRowSeed& seed : seeds) {
            EXPECT_TRUE(seed.hs && seed.desc && seed.qty && seed.price && seed.rate && seed.uom) << id;
            EXPECT_FALSE(seed.disc.has_value()) << id;
        }
        lines += seeds.size();
    }
    EXPECT_EQ(lines, 31u);

    const auto luxury = get_test_data("SN024");
    ASSERT_EQ(luxury.size(), 2u);
    EXPECT_EQ(*luxury[0].rate, "25%");
    EXPECT_EQ(*luxury[1].rate, "25%");
    // The rate field is free text, so an exempt sample line carries "Exempt" rather than a
    // percentage.
    EXPECT_EQ(*get_test_data("SN006").at(0).rate, "Exempt");
    EXPECT_EQ(*get_test_data("SN022").at(0).uom, "KG");
    EXPECT_EQ(*get_test_data("SN003").at(0).uom, "MT");
}

// An id with no entry falls back to a single generic line that has no unit of measure and no
// discount.
TEST(ScenarioTestData, UnknownIdGetsOneGenericLineWithoutUnit) {
    const auto seeds = get_test_data("SN999");
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_EQ(*seeds[0].hs, "4819.1000");
    EXPECT_EQ(*seeds[0].desc, "Test Product");
    EXPECT_EQ(*seeds[0].qty, "1");
    EXPECT_EQ(*seeds[0].price, "1000");
    EXPECT_EQ(*seeds[0].rate, "18%");
    EXPECT_FALSE(seeds[0].uom.has_value());
    EXPECT_FALSE(seeds[0].disc.has_value());
}

// Eleven ids are listed; each has a non-empty reason, and the lookup is exact, so "sn001" and ""
// are not unverified.
TEST(ScenarioTestData, UnverifiedScenariosAndTheirReasons) {
    EXPECT_EQ(UNVERIFIED_SCENARIOS().size(), 11u);
    for (const char* id : {"SN001", "SN003", "SN004", "SN005", "SN007", "SN010", "SN015", "SN020", "SN025", "SN026", "DN01"}) {
        EXPECT_TRUE(is_scenario_unverified(id)) << id;
        EXPECT_FALSE(get_unverified_reason(id).empty()) << id;
    }
    for (const char* id : {"SN002", "SN006", "SN024", "sn001", ""}) EXPECT_FALSE(is_scenario_unverified(id)) << id;
    EXPECT_EQ(get_unverified_reason("SN004"), "Same gap as SN003 \u2014 no steel/scrap HS codes available locally.");
}

// get_rate_value trims surrounding whitespace, accepts an optional trailing percent sign, and
// gives 0 for any text it cannot read as a finite plain number: "Rs.3", "Exempt", "", "nan",
// "inf%" and the grouped "1,000%". A result of 0 therefore does not tell 0% apart from unreadable
// text.
TEST(ScenarioRates, ReadingAndWritingRateTexts) {
    const struct { const char* text; double value; } reads[] = {
        {"19.5%", 19.5}, {"  19.5%  ", 19.5}, {"18", 18}, {"0%", 0}, {"Rs.3", 0}, {"Exempt", 0}, {"", 0},
        {"nan", 0}, {"inf%", 0}, {"1,000%", 0},
    };
    for (const auto& c : reads) EXPECT_EQ(get_rate_value(c.text), c.value) << c.text;
    // TAX_RATES maps eight rate texts to their numbers; "19.5%" gives 19.5.
    EXPECT_EQ(TAX_RATES().size(), 8u);
    EXPECT_EQ(TAX_RATES().at("19.5%"), 19.5);

    // format_rate_string drops trailing zero decimals and prints negative zero as "0%". NaN and
    // infinity throw domain_error instead of producing text.
    const struct { double value; const char* text; } writes[] = {{18.0, "18%"}, {19.5, "19.5%"}, {0.0, "0%"}, {-0.0, "0%"}, {1.43, "1.43%"}};
    for (const auto& c : writes) EXPECT_EQ(format_rate_string(c.value), c.text) << c.value;
    EXPECT_THROW(format_rate_string(std::nan("")), std::domain_error);
    EXPECT_THROW(format_rate_string(std::numeric_limits<double>::infinity()), std::domain_error);
}

// The summary has one "• ID: description (Rate: r)" line per entry joined by '\n', so 29 entries
// give 28 line feeds and no final one.
TEST(ScenarioSummary, OneLinePerEntryWithoutFinalLineFeed) {
    const std::string summary = get_scenario_summary();
    EXPECT_EQ(summary.rfind("\u2022 SN001: Standard rate sales to registered buyers (Rate: 18%)\n", 0), 0u);
    EXPECT_NE(summary.find("\n\u2022 SN010: Telecommunication services (Rate: 19.5%)\n"), std::string::npos);
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 28);
    EXPECT_NE(summary.back(), '\n');
}
