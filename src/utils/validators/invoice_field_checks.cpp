/*
 * Checks single invoice fields against fixed forms. The buyer's registration number is classified
 * by its digit count and handed to the NTN or CNIC check; the buyer and invoice types are matched
 * against short lists of allowed texts; the scenario id is matched against a pattern after a
 * narrow upper-casing. Each text is decoded from UTF-8 first, so blanks and digits are judged by
 * Unicode.
 */
#include "utils/validators/invoice_field_checks.h"

#include <algorithm>
#include <array>
#include <string>

#include "utils/validators/field_limits.h"
#include "utils/validators/field_text.h"
#include "utils/validators/identifier_checks.h"
#include "utils/validators/unicode_chars.h"

namespace quorvex::validators {
namespace {

// Blank input gives "<field> is required"; otherwise the stripped text must equal one entry byte
// for byte, and a refusal lists every entry in order, e.g. "Buyer type must be one of: Registered,
// Unregistered".
template <size_t N>
CheckResult one_of(std::string_view value, const std::array<std::string_view, N>& allowed, const char* field,
                   const char* acceptance) {
    const std::u32string text = detail::decode_utf8(value);
    if (detail::is_blank(text)) return {false, std::string(field) + " is required"};
    const std::string stripped = detail::encode_utf8(detail::strip(text));
    if (std::find(allowed.begin(), allowed.end(), stripped) != allowed.end()) return {true, acceptance};
    std::string message = std::string(field) + " must be one of: ";
    for (size_t k = 0; k < N; ++k) message += (k ? ", " : "") + std::string(allowed[k]);
    return {false, message};
}

// Upper case as far as the scenario-id pattern can tell: U+017F (long s) is the only character besides
// "s" whose upper case is "S", and "n" and "d" are the only ones for "N" and "D". No character upper-
// cases into a digit, and none into a sequence that starts "SN" or "DN".
char32_t upper_for_scenario(char32_t c) {
    if (c == U's' || c == 0x017F) return U'S';
    if (c == U'n') return U'N';
    if (c == U'd') return U'D';
    return c;
}

// Lengths count code points after upper-casing: "sn001" becomes "SN001" (5) and passes, while
// "SN0001" or "DN1" fails on length alone.
bool matches_scenario_id(std::u32string_view id) {
    const auto decimals = [](std::u32string_view tail) {
        return std::all_of(tail.begin(), tail.end(), detail::is_unicode_decimal);
    };
    if (id.size() == 5 && id[0] == U'S' && id[1] == U'N') return decimals(id.substr(2));
    if (id.size() == 4 && id[0] == U'D' && id[1] == U'N') return decimals(id.substr(2));
    return false;
}

}  // namespace

RegistrationNoCheckResult validate_buyer_registration_no(std::string_view regno) {
    const std::u32string text = detail::decode_utf8(regno);
    // Blank input is refused with the kind "UNKNOWN".
    if (detail::is_blank(text)) return {false, "Registration number is required", "UNKNOWN"};
    const std::u32string found = detail::digits_of(text);
    const std::string digits = detail::encode_utf8(found);
    const size_t count = found.size();
    // Only the extracted digits are passed on, so dashes, spaces or letters in the input never
    // reach validate_ntn or validate_cnic; the NTN length is tested first and wins whenever the
    // count matches it.
    if (count == static_cast<size_t>(NTN_LENGTH)) {
        CheckResult r = validate_ntn(digits);
        return {r.valid, std::move(r.message), "NTN"};
    }
    if (count == static_cast<size_t>(CNIC_LENGTH)) {
        CheckResult r = validate_cnic(digits);
        return {r.valid, std::move(r.message), "CNIC"};
    }
    return {false,
            "Registration number must be " + std::to_string(NTN_LENGTH) + " digits (NTN) or " +
                std::to_string(CNIC_LENGTH) + " digits (CNIC)",
            "UNKNOWN"};
}

CheckResult validate_buyer_type(std::string_view buyer_type) {
    static constexpr std::array<std::string_view, 2> kTypes = {"Registered", "Unregistered"};
    return one_of(buyer_type, kTypes, "Buyer type", "Valid buyer type");
}

CheckResult validate_invoice_type(std::string_view invoice_type) {
    static constexpr std::array<std::string_view, 2> kTypes = {"Sale Invoice", "Debit Note"};
    return one_of(invoice_type, kTypes, "Invoice type", "Valid invoice type");
}

CheckResult validate_scenario_id(std::string_view scenario_id) {
    const std::u32string text = detail::decode_utf8(scenario_id);
    if (detail::is_blank(text)) return {false, "Scenario ID is required"};
    // Stripping comes before upper-casing so that surrounding white space does not count toward
    // the lengths of 5 or 4.
    std::u32string id(detail::strip(text));
    // Only s, long s, n and d change; every other letter stays as it is and the pattern refuses
    // it.
    std::transform(id.begin(), id.end(), id.begin(), upper_for_scenario);
    if (matches_scenario_id(id)) return {true, "Valid scenario ID"};
    return {false, "Invalid scenario ID format (expected SN001-SN028 or DN01)"};
}

}  // namespace quorvex::validators
