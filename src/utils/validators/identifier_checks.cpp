/*
 * Implements the identifier-style checks. Each one decodes the UTF-8 input to code points and
 * answers blank input first: optional fields accept it and required ones refuse it. Digit fields
 * are then stripped, cleaned of listed separators and tested for broad-sense digits and against
 * the length bounds of field_limits. E-mail and invoice references are stripped and their
 * characters tested directly; the e-mail test hand-codes a regular expression. Reported lengths
 * count code points after cleaning.
 */
#include "utils/validators/identifier_checks.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "utils/validators/field_text.h"
#include "utils/validators/unicode_chars.h"

namespace quorvex::validators {
namespace {

using detail::consists_of_digits;

// Strips the value, then removes each listed character in turn. Only these exact characters go: a tab
// or other white space inside the value stays and fails the digit test.
std::u32string cleaned(std::u32string_view value, std::initializer_list<char32_t> removed) {
    // A copy is needed because strip returns a view and remove_all builds new strings.
    std::u32string text(detail::strip(value));
    // Example: " 12-34 567 " is stripped to "12-34 567", loses "-" to give "1234 567", then loses
    // " " to give "1234567".
    for (char32_t c : removed) text = detail::remove_all(text, c);
    return text;
}

std::string exact_length_refusal(const char* field, int expected, size_t got) {
    // Example: ("NTN", 7, 6) gives "NTN must be exactly 7 digits (got 6)".
    return std::string(field) + " must be exactly " + std::to_string(expected) + " digits (got " +
           std::to_string(got) + ")";
}

bool in_email_local(char32_t c) {
    return detail::is_ascii_letter(c) || detail::is_ascii_digit(c) || c == U'.' || c == U'_' || c == U'%' ||
           c == U'+' || c == U'-';
}

bool in_email_domain(char32_t c) {
    return detail::is_ascii_letter(c) || detail::is_ascii_digit(c) || c == U'.' || c == U'-';
}

// ^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$ on the whole text. Neither class holds "@", so the
// first "@" ends the local part; the final part holds no dot, so only the last dot can start it.
bool matches_email(std::u32string_view text) {
    const size_t at = text.find(U'@');
    // A leading "@" is refused because the local part needs at least one character.
    if (at == std::u32string_view::npos || at == 0) return false;
    const std::u32string_view local = text.substr(0, at);
    const std::u32string_view domain = text.substr(at + 1);
    if (!std::all_of(local.begin(), local.end(), in_email_local)) return false;
    // The domain may be empty here; the dot test below refuses it.
    if (!std::all_of(domain.begin(), domain.end(), in_email_domain)) return false;
    const size_t dot = domain.rfind(U'.');
    // A dot at position 0 would leave no domain name before it, so "a@.com" is refused.
    if (dot == std::u32string_view::npos || dot == 0) return false;
    const std::u32string_view top = domain.substr(dot + 1);
    return top.size() >= 2 && std::all_of(top.begin(), top.end(), detail::is_ascii_letter);
}

bool in_reference(char32_t c) {
    return detail::is_ascii_letter(c) || detail::is_ascii_digit(c) || c == U'-' || c == U'_' || c == U'/';
}

}  // namespace

CheckResult validate_ntn(std::string_view ntn) {
    const std::u32string value = detail::decode_utf8(ntn);
    if (detail::is_blank(value)) return {true, "NTN is optional"};
    const std::u32string digits = cleaned(value, {U'-', U' '});
    // Text that is empty after cleaning, such as "--", gets this digits message, not the length
    // one.
    if (!consists_of_digits(digits)) return {false, "NTN must contain only digits"};
    if (digits.size() != static_cast<size_t>(NTN_LENGTH))
        return {false, exact_length_refusal("NTN", NTN_LENGTH, digits.size())};
    return {true, "Valid NTN"};
}

CheckResult validate_cnic(std::string_view cnic) {
    const std::u32string value = detail::decode_utf8(cnic);
    if (detail::is_blank(value)) return {true, "CNIC is optional"};
    const std::u32string digits = cleaned(value, {U'-', U' '});
    if (!consists_of_digits(digits)) return {false, "CNIC must contain only digits"};
    if (digits.size() != static_cast<size_t>(CNIC_LENGTH))
        return {false, exact_length_refusal("CNIC", CNIC_LENGTH, digits.size())};
    return {true, "Valid CNIC"};
}

CheckResult validate_hs_code(std::string_view hs_code) {
    const std::u32string value = detail::decode_utf8(hs_code);
    if (detail::is_blank(value)) return {false, "HS Code is required"};
    // Dots are removed anywhere. Example: "8471.30" leaves six digits and is accepted.
    const std::u32string digits = cleaned(value, {U'.'});
    if (!consists_of_digits(digits)) return {false, "HS Code must contain only digits and dots"};
    if (digits.size() < static_cast<size_t>(HS_CODE_MIN_LENGTH))
        return {false, "HS Code must be at least " + std::to_string(HS_CODE_MIN_LENGTH) + " digits"};
    if (digits.size() > static_cast<size_t>(HS_CODE_MAX_LENGTH))
        return {false, "HS Code must not exceed " + std::to_string(HS_CODE_MAX_LENGTH) + " digits"};
    return {true, "Valid HS Code"};
}

CheckResult validate_email(std::string_view email) {
    const std::u32string value = detail::decode_utf8(email);
    if (detail::is_blank(value)) return {true, "Email is optional"};
    // Stripping first lets surrounding white space pass.
    if (!matches_email(detail::strip(value))) return {false, "Invalid email format"};
    return {true, "Valid email"};
}

CheckResult validate_phone(std::string_view phone) {
    const std::u32string value = detail::decode_utf8(phone);
    if (detail::is_blank(value)) return {true, "Phone is optional"};
    // Example: "+92 (300) 123-4567" cleans to "923001234567", twelve digits, accepted.
    const std::u32string digits = cleaned(value, {U'-', U' ', U'+', U'(', U')'});
    if (!consists_of_digits(digits)) return {false, "Phone must contain only digits (with optional + - spaces)"};
    if (digits.size() < static_cast<size_t>(PHONE_MIN_LENGTH))
        return {false, "Phone must be at least " + std::to_string(PHONE_MIN_LENGTH) + " digits"};
    if (digits.size() > static_cast<size_t>(PHONE_MAX_LENGTH))
        return {false, "Phone must not exceed " + std::to_string(PHONE_MAX_LENGTH) + " digits"};
    return {true, "Valid phone"};
}

CheckResult validate_invoice_ref(std::string_view ref) {
    const std::u32string value = detail::decode_utf8(ref);
    if (detail::is_blank(value)) return {false, "Invoice reference is required"};
    const std::u32string_view text = detail::strip(value);
    // The length tests come first: a short or long reference is refused for its length even when its
    // characters are wrong as well.
    if (text.size() < static_cast<size_t>(INVOICE_REF_MIN_LENGTH))
        return {false, "Invoice reference too short (min " + std::to_string(INVOICE_REF_MIN_LENGTH) + " characters)"};
    if (text.size() > static_cast<size_t>(INVOICE_REF_MAX_LENGTH))
        return {false, "Invoice reference too long (max " + std::to_string(INVOICE_REF_MAX_LENGTH) + " characters)"};
    // Only ASCII letters and digits and "-", "_" and "/" pass, so accented letters are refused.
    if (!std::all_of(text.begin(), text.end(), in_reference))
        return {false, "Invoice reference contains invalid characters (use letters, numbers, - _ / only)"};
    return {true, "Valid reference"};
}

}  // namespace quorvex::validators
