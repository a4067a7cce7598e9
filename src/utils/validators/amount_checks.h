#pragma once
// Checks of one amount each: a quantity, a unit price, a sales-tax rate and a discount in percent.
//
// The value may be of any JSON kind: a number, a truth value (1.0 / 0.0) or a text read as a decimal
// number (white space around it ignored, "_" between digits ignored, decimal digits of any script
// counted by their value; the rate and the discount first drop every "%"). Every other kind, a text
// that is no number and the words nan and inf are answered with the check's "Invalid ... value". A
// number beyond the double range in a text reads as an infinity and fails the bounds. The ceilings
// themselves are accepted. The functions keep no state, log nothing and never throw; any thread.

#include <nlohmann/json.hpp>

#include "utils/validators/check_results.h"
#include "validators_export.h"

namespace quorvex::validators {

// 0 < quantity <= 999999999
VALIDATORS_EXPORT AmountCheckResult validate_quantity(const nlohmann::ordered_json& qty);
// 0 <= price <= 999999999999
VALIDATORS_EXPORT AmountCheckResult validate_price(const nlohmann::ordered_json& price);
// 0 <= rate <= 100 ("18%" reads as 18)
VALIDATORS_EXPORT AmountCheckResult validate_rate(const nlohmann::ordered_json& rate);
// 0 <= discount <= 100 ("10%" reads as 10)
VALIDATORS_EXPORT AmountCheckResult validate_discount(const nlohmann::ordered_json& discount);

}  // namespace quorvex::validators
