// The catalogue's tables. Sale-type texts are the authority's own spellings; sample lines use HS codes
// that the installed HS-code file holds, which is why several are stand-ins (see the unverified list).

#include "config/scenarios.h"

namespace quorvex::config::scenarios {
namespace {

// The braces fill ScenarioConfig's members in declaration order: id, sale type, rate, schedule,
// invoice type, description, buyer type, tax treatment. The argument order here must therefore
// follow that order, and reordering the struct's string members would silently swap texts. The
// invoice type is always left empty here, which get_invoice_type reports as "Sale Invoice".
ScenarioConfig entry(std::string id, std::string sale_type, std::string rate, std::string schedule,
                     std::string description, std::string buyer_type, std::string tax_treatment) {
    return {std::move(id), std::move(sale_type), std::move(rate), std::move(schedule), std::nullopt,
            std::move(description), std::move(buyer_type), std::move(tax_treatment)};
}

// Unlike entry, this assigns by member name, so the order of ItemRowSeed's members does not
// matter, and any member not set here keeps its default. Quantity, price and rate are kept as
// text, exactly as they would be typed into an invoice line.
ItemRowSeed line(std::string hs, std::string desc, std::string qty, std::string price, std::string rate,
                 std::string uom) {
    ItemRowSeed seed;
    seed.hs = std::move(hs);
    seed.desc = std::move(desc);
    seed.qty = std::move(qty);
    seed.price = std::move(price);
    seed.rate = std::move(rate);
    seed.uom = std::move(uom);
    return seed;
}

// The unit-of-measure text used by most sample lines; a few lines give "MT" or "KG" instead.
constexpr const char* PIECES = "Numbers, pieces, units";
// The sale-type text shared by SN001, SN002, SN026 and DN01, written once so that the four entries
// cannot drift apart.
constexpr const char* STANDARD_GOODS = "Goods at standard rate (default)";

}  // namespace

// Maps each display name, such as "SN001 (Standard - Registered)", to its record. find_by_name and
// the name-based getters look up this key, while get_scenario_by_id compares the record's id
// field. Because the map is ordered, every listing built from it comes out SN001 to SN028 and then
// DN01.
const nlohmann::ordered_map<std::string, ScenarioConfig>& SCENARIOS() {
    // A function-local static is initialised once, and C++ makes that first initialisation
    // thread-safe. The table is built on the heap and never destroyed, so the returned reference
    // stays valid until the process ends, even during static destruction.
    static const auto* catalogue = [] {
        // Each entry gives its rate as percent text. Every rate text used here (0%, 1%, 15%, 16%,
        // 17%, 18%, 19.5%, 25%) is a key of TAX_RATES. An empty schedule means the entry names no
        // schedule.
        auto* table = new nlohmann::ordered_map<std::string, ScenarioConfig>{
            {"SN001 (Standard - Registered)", entry("SN001", STANDARD_GOODS, "18%", "", "Standard rate sales to registered buyers", "Registered", "Standard")},
            {"SN002 (Standard - Unregistered)", entry("SN002", STANDARD_GOODS, "18%", "", "Standard rate sales to unregistered buyers", "Unregistered", "Standard")},
            {"SN003 (Steel Melted & Re-Rolled)", entry("SN003", "Steel Melting and re-rolling", "18%", "Special Procedure", "Steel melting and re-rolling special procedure", "Any", "Special Procedure")},
            {"SN004 (Ship Breakers Steel Scrap)", entry("SN004", "Ship breaking", "18%", "Special Procedure", "Ship breaking steel scrap", "Any", "Special Procedure")},
            {"SN005 (Reduced Rate 8th Sch)", entry("SN005", "Goods at Reduced Rate", "1%", "EIGHTH SCHEDULE Table 1", "Reduced rate goods under 8th Schedule", "Any", "Reduced Rate")},
            {"SN006 (Exempt 6th Sch)", entry("SN006", "Exempt Goods", "0%", "6th Schedule Table I", "Exempt goods under 6th Schedule", "Any", "Exempt")},
            {"SN007 (Zero Rated 5th Sch)", entry("SN007", "Goods at zero-rate", "0%", "Fifth Schedule", "Zero-rated goods under 5th Schedule (exports)", "Any", "Zero Rated")},
            {"SN008 (3rd Schedule Goods)", entry("SN008", "3rd Schedule Goods", "18%", "Third Schedule", "Goods under Third Schedule", "Any", "Standard")},
            {"SN009 (Cotton Ginners)", entry("SN009", "Cotton Ginners", "1%", "Special Procedure", "Cotton ginning special procedure", "Any", "Reduced Rate")},
            {"SN010 (Telecom Services)", entry("SN010", "Telecommunication services", "19.5%", "", "Telecommunication services", "Any", "Services")},
            {"SN011 (Steel Toll Manufacturing)", entry("SN011", "Toll Manufacturing", "18%", "Special Procedure", "Steel toll manufacturing", "Any", "Special Procedure")},
            {"SN012 (Petroleum Products)", entry("SN012", "Petroleum Products", "17%", "", "Petroleum products", "Any", "Standard")},
            {"SN013 (Electricity to Retailers)", entry("SN013", "Electricity Supply to Retailers", "17%", "", "Electricity supply to retailers", "Registered", "Standard")},
            {"SN014 (Gas to CNG Stations)", entry("SN014", "Gas to CNG stations", "17%", "", "Gas supply to CNG stations", "Registered", "Standard")},
            {"SN015 (Mobile Phones)", entry("SN015", "Mobile Phones", "18%", "Third Schedule", "Mobile phone sales", "Any", "Standard")},
            {"SN016 (Processing/Conversion)", entry("SN016", "Processing/ Conversion of Goods", "18%", "", "Processing and conversion of goods", "Any", "Standard")},
            {"SN017 (Goods FED in ST Mode)", entry("SN017", "Goods (FED in ST Mode)", "17%", "Third Schedule", "Goods with FED in Sales Tax mode", "Any", "FED Mode")},
            {"SN018 (Services FED in ST Mode)", entry("SN018", "Services (FED in ST Mode)", "16%", "", "Services with FED in Sales Tax mode", "Any", "FED Mode")},
            {"SN019 (Services)", entry("SN019", "Services", "15%", "ICT Ordinance", "General services under ICT Ordinance", "Any", "Services")},
            {"SN020 (Electric Vehicles)", entry("SN020", "Electric Vehicle", "1%", "Special", "Electric vehicle sales", "Any", "Reduced Rate")},
            {"SN021 (Cement/Concrete Block)", entry("SN021", "Cement /Concrete Block", "18%", "", "Cement and concrete block sales", "Any", "Standard")},
            {"SN022 (Potassium Chlorate)", entry("SN022", "Potassium Chlorate", "18%", "", "Potassium chlorate sales", "Any", "Standard")},
            {"SN023 (CNG Sales)", entry("SN023", "CNG Sales", "17%", "", "CNG sales", "Any", "Standard")},
            {"SN024 (SRO 297 Luxury Goods)", entry("SN024", "Goods as per SRO.297(I)/2023", "25%", "297(I)/2023-Table-I", "Luxury goods under SRO 297", "Any", "Luxury")},
            {"SN025 (Drugs Fixed ST)", entry("SN025", "Non-Adjustable Supplies", "1%", "Eighth Schedule Serial 81", "Drugs with fixed sales tax", "Any", "Fixed Tax")},
            {"SN026 (Retailer Standard)", entry("SN026", STANDARD_GOODS, "18%", "", "Retailer standard rate", "Any", "Retail")},
            {"SN027 (Retailer 3rd Schedule)", entry("SN027", "3rd Schedule Goods", "18%", "Third Schedule", "Retailer Third Schedule goods", "Any", "Retail")},
            {"SN028 (Retailer Reduced Rate)", entry("SN028", "Goods at Reduced Rate", "1%", "EIGHTH SCHEDULE", "Retailer reduced rate goods", "Any", "Retail Reduced")},
            {"DN01 (Debit Note)", entry("DN01", STANDARD_GOODS, "18%", "", "Debit note for adjustments", "Any", "Adjustment")},
        };
        // This is set after construction because entry always leaves invoice_type empty, which
        // makes DN01 the only record with an invoice type of its own. at() throws
        // std::out_of_range if the key text ever changes, and that would surface on the first call
        // to SCENARIOS.
        table->at("DN01 (Debit Note)").invoice_type = "Debit Note";
        // The lambda returns a non-const pointer, which converts to the const pointer of the
        // static, so the table cannot be modified after this point.
        return table;
    }();
    return *catalogue;
}

// Maps a category name to scenario ids, not display names; get_scenarios_by_category resolves each
// id with get_scenario_by_id. The grouping is separate from each record's tax_treatment text:
// SN025's treatment is "Fixed Tax", yet it sits under "Reduced Rate". An id may appear in more
// than one category, as SN027 and SN028 do.
const nlohmann::ordered_map<std::string, std::vector<std::string>>& SCENARIO_CATEGORIES() {
    // Built and held in the same way as SCENARIOS, so the reference stays valid until the process
    // ends.
    static const auto* categories = new nlohmann::ordered_map<std::string, std::vector<std::string>>{
        {"Standard", {"SN001", "SN002"}},
        {"Special Procedure", {"SN003", "SN004", "SN009", "SN011"}},
        {"Reduced Rate", {"SN005", "SN020", "SN025", "SN028"}},
        {"Exempt", {"SN006"}},
        {"Zero Rated", {"SN007"}},
        {"Third Schedule", {"SN008", "SN015", "SN017", "SN027"}},
        {"Services", {"SN010", "SN018", "SN019"}},
        {"Energy", {"SN012", "SN013", "SN014", "SN023"}},
        {"Luxury", {"SN024"}},
        {"Retail", {"SN026", "SN027", "SN028"}},
        {"Adjustment", {"DN01"}},
    };
    return *categories;
}

// Maps a scenario id to the sample lines that prefill an invoice; get_test_data returns a copy of
// the vector, or one fallback line for an unknown id. SN001 and SN024 carry two lines each, and
// every other id carries one.
const nlohmann::ordered_map<std::string, std::vector<ItemRowSeed>>& SCENARIO_TEST_DATA() {
    // A line's rate text need not match its scenario's rate, and it need not be a percentage.
    // SN012's scenario rate is "17%" while its line carries "1.43%"; SN021 uses "Rs.3" and SN006
    // uses "Exempt". Such texts are not keys of TAX_RATES.
    static const auto* data = new nlohmann::ordered_map<std::string, std::vector<ItemRowSeed>>{
        {"SN001", {line("3304.1000", "Lip Make-up Preparations", "2", "50000", "18%", PIECES),
                   line("4819.1000", "Cartons, boxes and cases of corrugated paper or paperboard", "100", "200", "18%", PIECES)}},
        {"SN002", {line("4819.1000", "Cartons, boxes and cases of corrugated paper or paperboard", "50", "150", "18%", PIECES)}},
        {"SN003", {line("2523.2900", "Other Portland Cement (steel HS code unavailable locally)", "1000", "150", "18%", "MT")}},
        {"SN004", {line("2829.1100", "Sodium Chlorate (steel scrap HS code unavailable locally)", "5000", "80", "18%", "MT")}},
        {"SN005", {line("0402.1000", "Milk in powder/granules, by weight, of fat content", "100", "500", "1%", PIECES)}},
        {"SN006", {line("0401.1000", "Milk, fat content not exceeding 1%", "200", "150", "Exempt", PIECES)}},
        {"SN007", {line("5203.0000", "Cotton, Carded or Combed (zero-rated export)", "1000", "300", "0%", PIECES)}},
        {"SN008", {line("2402.2000", "Cigarettes Containing Tobacco", "100", "250", "18%", PIECES)}},
        {"SN009", {line("5203.0000", "Cotton, Carded or Combed", "500", "400", "18%", PIECES)}},
        {"SN010", {line("2716.0000", "Electrical Energy (telecom HS code unavailable locally)", "1", "10000", "17%", PIECES)}},
        {"SN011", {line("2523.2900", "Other Portland Cement (steel HS code unavailable locally)", "2000", "100", "18%", "MT")}},
        {"SN012", {line("2710.1210", "Motor Spirit", "1000", "280", "1.43%", PIECES)}},
        {"SN013", {line("2716.0000", "Electrical Energy", "10000", "25", "5%", PIECES)}},
        {"SN014", {line("2711.2100", "Natural Gas", "5000", "50", "18%", PIECES)}},
        {"SN015", {line("3305.1000", "Shampoos (mobile phone HS code unavailable locally)", "10", "25000", "18%", PIECES)}},
        {"SN016", {line("1006.2000", "Husked (Brown) Rice", "500", "200", "5%", PIECES)}},
        {"SN017", {line("2201.1020", "Aerated Waters", "1000", "50", "8%", PIECES)}},
        {"SN018", {line("2716.0000", "Electrical Energy (FED)", "1", "50000", "8%", PIECES)}},
        {"SN019", {line("2829.1100", "Sodium Chlorate (services-equivalent placeholder)", "1", "100000", "5%", PIECES)}},
        {"SN020", {line("2710.1210", "Motor Spirit (electric vehicle HS code unavailable locally)", "1", "5000000", "1%", PIECES)}},
        {"SN021", {line("2523.2900", "Other Portland Cement", "500", "750", "Rs.3", PIECES)}},
        {"SN022", {line("3104.2000", "Potassium Chloride", "100", "500", "18% along with rupees 60 per kilogram", "KG")}},
        {"SN023", {line("2711.2100", "Natural Gas (CNG)", "1000", "180", "Rs.200", PIECES)}},
        {"SN024", {line("3305.1000", "Shampoos (Luxury)", "100", "500", "25%", PIECES),
                   line("3304.1000", "Lip Make-up Preparations (Luxury)", "50", "800", "25%", PIECES)}},
        {"SN025", {line("2829.1100", "Sodium Chlorate (pharmaceutical-equivalent placeholder)", "1000", "50", "0%", PIECES)}},
        {"SN026", {line("3305.1000", "Shampoos (footwear HS code unavailable locally)", "20", "3000", "18%", PIECES)}},
        {"SN027", {line("2402.2000", "Cigarettes Containing Tobacco (Retail)", "50", "300", "18%", PIECES)}},
        {"SN028", {line("0402.1000", "Milk in powder/granules (Retail)", "100", "200", "1%", PIECES)}},
        {"DN01", {line("3304.1000", "Lip Make-up Preparations (Debit Adjustment)", "1", "5000", "18%", PIECES)}},
    };
    // The same HS code can serve several scenarios, for example 2523.2900 in SN003, SN011 and
    // SN021, with a different description for each.
    return *data;
}

// Maps a rate text to its percentage as a plain number, not a fraction: "18%" gives 18, not 0.18.
// Every key has the form of a number followed by '%'.
const nlohmann::ordered_map<std::string, double>& TAX_RATES() {
    // The keys are listed in ascending order of rate, and that order is kept by the ordered map
    // for anyone who iterates it.
    static const auto* rates = new nlohmann::ordered_map<std::string, double>{
        {"0%", 0}, {"1%", 1}, {"15%", 15}, {"16%", 16}, {"17%", 17}, {"18%", 18}, {"19.5%", 19.5}, {"25%", 25},
    };
    return *rates;
}

// Maps a scenario id to a warning text explaining why its auto-filled sample data should be
// checked before a real submission. is_scenario_unverified tests only membership, and
// get_unverified_reason returns empty text for any id not listed.
const nlohmann::ordered_map<std::string, std::string>& UNVERIFIED_SCENARIOS() {
    static const auto* reasons = new nlohmann::ordered_map<std::string, std::string>{
        {"SN001", "Substitute HS code used for the first item (no laptop/computer codes exist locally \u2014 chapter 84 not in dataset). UoM/rate not confirmed against live FBR rules for this code."},
        {"SN003", "No steel HS codes exist in the local dataset (chapter 72 not covered). The HS code used is NOT in the steel category this scenario requires \u2014 expect FBR to reject with error 0052 unless you replace it with a real steel code via live search."},
        {"SN004", "Same gap as SN003 \u2014 no steel/scrap HS codes available locally."},
        {"SN005", "HS code category is correct (milk powder) but the UoM/rate pairing failed live FBR validation in testing (error 0099). Verify the correct UoM for this code via Sync HS Codes/UOM in Admin, or the live HS_UOM reference API, before relying on this for a real submission."},
        {"SN007", "Same UoM gap as SN005 \u2014 verify before relying on auto-fill."},
        {"SN010", "No telephone/telecom-hardware HS codes exist locally (chapter 85 not covered). Substitute code's real-world category does not match 'Telecommunication services'."},
        {"SN015", "Same chapter-85 gap as SN010 \u2014 no mobile phone HS codes available locally."},
        {"SN020", "No motor vehicle HS codes exist locally (chapter 87 not covered). Substitute code's category does not match 'Electric Vehicle'."},
        {"SN025", "No pharmaceutical/drug HS codes exist locally. Substitute code's category does not match the pharmaceutical scenario."},
        {"SN026", "No footwear HS codes exist locally. Substitute code's category does not match."},
        {"DN01", "Same chapter-84 gap as SN001 \u2014 no laptop/computer codes available locally."},
    };
    // Like the other tables, this one lives on the heap for the rest of the process, so callers
    // may keep the reference.
    return *reasons;
}

}  // namespace quorvex::config::scenarios
