#pragma once
// Checks of single identifier and text fields of buyers and invoices.
//
// Texts are UTF-8. White space, digits and lengths are Unicode's: a value is blank when it is empty or
// white space only; a digit is any character of numeric type Decimal or Digit (Arabic-Indic, superscript
// and circled digits included); lengths count code points. Malformed UTF-8 bytes count as one
// non-digit character each. The functions keep no state, log nothing and never throw; they may be
// called from any thread.

#include <string_view>

#include "utils/validators/check_results.h"
#include "utils/validators/field_limits.h"
#include "validators_export.h"

namespace quorvex::validators {

// Optional fields: a blank value is accepted ("NTN is optional", ...).
// NTN: dashes and plain spaces anywhere are ignored, then exactly NTN_LENGTH digits.
VALIDATORS_EXPORT CheckResult validate_ntn(std::string_view ntn);
// CNIC: dashes and plain spaces anywhere are ignored, then exactly CNIC_LENGTH digits.
VALIDATORS_EXPORT CheckResult validate_cnic(std::string_view cnic);
// E-mail: local@domain.tld with ASCII letters, digits and ._%+- (domain .-), a final part of 2+ letters.
VALIDATORS_EXPORT CheckResult validate_email(std::string_view email);
// Phone: "-", " ", "+", "(", ")" are ignored, then PHONE_MIN_LENGTH..PHONE_MAX_LENGTH digits.
VALIDATORS_EXPORT CheckResult validate_phone(std::string_view phone);

// Required fields: a blank value is refused.
// HS code: dots are ignored, then HS_CODE_MIN_LENGTH..HS_CODE_MAX_LENGTH digits.
VALIDATORS_EXPORT CheckResult validate_hs_code(std::string_view hs_code);
// Invoice reference: INVOICE_REF_MIN_LENGTH..INVOICE_REF_MAX_LENGTH of ASCII letters, digits, "-_/".
VALIDATORS_EXPORT CheckResult validate_invoice_ref(std::string_view ref);

}  // namespace quorvex::validators
