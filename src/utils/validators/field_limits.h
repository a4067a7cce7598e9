#pragma once
// The bounds the checks compare with; their refusal messages print these same numbers.

namespace quorvex::validators {

inline constexpr int NTN_LENGTH = 7;               // exact number of digits of an NTN
inline constexpr int CNIC_LENGTH = 13;             // exact number of digits of a CNIC
inline constexpr int HS_CODE_MIN_LENGTH = 4;       // fewest digits of an HS code
inline constexpr int HS_CODE_MAX_LENGTH = 10;      // most digits of an HS code
inline constexpr int TAX_PERIOD_LENGTH = 6;        // digits of a tax period YYYYMM
inline constexpr int PHONE_MIN_LENGTH = 10;        // fewest digits of a phone number
inline constexpr int PHONE_MAX_LENGTH = 15;        // most digits of a phone number
inline constexpr int INVOICE_REF_MIN_LENGTH = 3;   // fewest characters of an invoice reference
inline constexpr int INVOICE_REF_MAX_LENGTH = 50;  // most characters of an invoice reference

}  // namespace quorvex::validators
