#pragma once
// Checks of single invoice fields: the buyer's registration number, the buyer and invoice types and the
// scenario id. Blank, strip and digit are meant as in identifier_checks.h. No state, no logging, no
// exceptions; any thread.

#include <string_view>

#include "utils/validators/check_results.h"
#include "validators_export.h"

namespace quorvex::validators {

// Classifies by the count of digits (every other character is ignored): NTN_LENGTH digits are checked
// as an NTN ("NTN"), CNIC_LENGTH digits as a CNIC ("CNIC"); blank or any other count is "UNKNOWN".
VALIDATORS_EXPORT RegistrationNoCheckResult validate_buyer_registration_no(std::string_view regno);

// "Registered" or "Unregistered", exactly, after strip.
VALIDATORS_EXPORT CheckResult validate_buyer_type(std::string_view buyer_type);

// "Sale Invoice" or "Debit Note", exactly, after strip.
VALIDATORS_EXPORT CheckResult validate_invoice_type(std::string_view invoice_type);

// After strip and upper-casing: "SN" and three decimal digits, or "DN" and two (decimal digits of any
// script). A check of form only: whether the scenario exists is not tested.
VALIDATORS_EXPORT CheckResult validate_scenario_id(std::string_view scenario_id);

}  // namespace quorvex::validators
