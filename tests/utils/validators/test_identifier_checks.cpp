/*
 * Tests fix how the identifier validators and formatters turn text into results. Each validate_
 * function returns a CheckResult of a flag and a message, and EXPECT_EQ compares both, so the
 * exact wording is part of what is tested. Most tests run a table of Case rows through one
 * validator and stream the input, so a failing row is named in the output. For the numeric
 * identifiers the tables show a fixed order: surrounding whitespace is stripped, blank input
 * decides between optional and required, allowed separators are dropped, the rest must be digits,
 * and only then is the count checked. The format_ tests show that formatting filters and regroups
 * but never judges validity.
 */
#include <string>

#include <gtest/gtest.h>

#include "utils/validators/identifier_checks.h"
#include "utils/validators/identifier_format.h"
#include "utils/validators/result_printers.h"

using namespace quorvex::validators;

namespace {

// One table row holds the raw input and the full CheckResult expected for it, both flag and
// message.
struct Case {
    std::string input;
    CheckResult expected;
};

std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += unit;
    return out;
}

// Seven digits of other scripts: Extended Arabic-Indic, Arabic-Indic, Devanagari, full-width,
// mathematical bold, and superscript/circled (numeric type Digit, not decimal).
const std::string kExtendedArabicNtn = "\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7";
// This value has one digit too many for an NTN and takes two UTF-8 bytes per digit, 16 bytes in
// all, yet the expected message says got 8, so the length is counted in characters.
const std::string kArabicIndic8 = "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668";
const std::string kDevanagari7 = "\u0967\u0968\u0969\u096A\u096B\u096C\u096D";
const std::string kFullWidth7 = "\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17";
// Each of these code points takes four UTF-8 bytes, so the seven digits fill 28 bytes.
const std::string kMathBold7 = "\U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2\U0001D7D3\U0001D7D4\U0001D7D5";
const std::string kSuperscriptCircled7 = "\u00B9\u00B2\u00B3\u2074\u2460\u2461\u2462";

}  // namespace

// Every value here must strip to nothing, from the empty string through ASCII and Unicode spaces
// to a control byte. The four optional fields then pass with an "is optional" message and the two
// required ones fail, so blankness is decided before any format rule.
TEST(IdentifierChecks, BlankValuesGiveEachFieldsBlankAnswer) {
    // SCOPED_TRACE tags every failure in this iteration with the escaped form of the input,
    // because these inputs cannot be seen when printed as they are.
    for (const std::string blank : {"", "   ", "\t", "\n \r", "\u00A0", "\u3000\u2003", "\x1C"}) {
        SCOPED_TRACE(testing::PrintToString(blank));
        EXPECT_EQ(validate_ntn(blank), (CheckResult{true, "NTN is optional"}));
        EXPECT_EQ(validate_cnic(blank), (CheckResult{true, "CNIC is optional"}));
        EXPECT_EQ(validate_email(blank), (CheckResult{true, "Email is optional"}));
        EXPECT_EQ(validate_phone(blank), (CheckResult{true, "Phone is optional"}));
        EXPECT_EQ(validate_hs_code(blank), (CheckResult{false, "HS Code is required"}));
        EXPECT_EQ(validate_invoice_ref(blank), (CheckResult{false, "Invoice reference is required"}));
    }
}

TEST(IdentifierChecks, Ntn) {
    const CheckResult valid{true, "Valid NTN"};
    const CheckResult not_digits{false, "NTN must contain only digits"};
    // Only the plain space and the dash are dropped, and only after the ends are stripped. For
    // example, " 123-45 67 " strips to "123-45 67" and drops to "1234567", which is seven digits
    // and valid. "1234567\xFF" reaches the digit test before the count, so it gets not_digits and
    // not "got 8".
    const Case cases[] = {
        {"1234567", valid},
        {" 123-45 67 ", valid},
        {"\t1-2-3-4-5-6-7\n", valid},
        {kExtendedArabicNtn, valid},
        {kDevanagari7, valid},
        {kFullWidth7, valid},
        {kMathBold7, valid},
        {kSuperscriptCircled7, valid},
        {"--", not_digits},
        {"1234.567", not_digits},
        {"123\t4567", not_digits},
        {"123\u00A04567", not_digits},  // only the plain space is removed
        {"123456X", not_digits},
        {"1234567\xFF", not_digits},    // a malformed byte is a character, not a digit
        {"12345678", {false, "NTN must be exactly 7 digits (got 8)"}},
        {"123456", {false, "NTN must be exactly 7 digits (got 6)"}},
        {"1234567890123", {false, "NTN must be exactly 7 digits (got 13)"}},
        {kArabicIndic8, {false, "NTN must be exactly 7 digits (got 8)"}},  // characters, not bytes
    };
    for (const auto& c : cases) EXPECT_EQ(validate_ntn(c.input), c.expected) << c.input;
}

TEST(IdentifierChecks, Cnic) {
    const CheckResult valid{true, "Valid CNIC"};
    // CNIC follows the same drop-then-count scheme with thirteen digits, and the position of the
    // dashes is not checked, so "1-2345678-90123" passes. The trailing dash in "12345-6789012-" is
    // dropped, which leaves twelve digits.
    const Case cases[] = {
        {"12345-6789012-3", valid},
        {"1234567890123", valid},
        {"1-2345678-90123", valid},
        {" 12345 6789012 3 ", valid},
        {"--", {false, "CNIC must contain only digits"}},
        {"12345_6789012_3", {false, "CNIC must contain only digits"}},
        {"12345-6789012-", {false, "CNIC must be exactly 13 digits (got 12)"}},
        {"123456789012345", {false, "CNIC must be exactly 13 digits (got 15)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_cnic(c.input), c.expected) << c.input;
}

TEST(IdentifierChecks, HsCode) {
    const CheckResult valid{true, "Valid HS Code"};
    const CheckResult not_digits{false, "HS Code must contain only digits and dots"};
    // Dots are the only separator, and the count of digits must be between 4 and 10 inclusive.
    // "0.1.0" has five characters but only three digits, so it is too short. "..." has no digits
    // at all and gets the digit message, not the length message.
    const Case cases[] = {
        {"0101", valid},
        {"0101.21.00", valid},
        {" 0101.2100 ", valid},
        {"1234567890", valid},
        {"1.2.3.4", valid},
        {"\u0660\u0661\u0660\u0661", valid},
        {"...", not_digits},
        {"0101 2100", not_digits},
        {"0101-21", not_digits},
        {"010", {false, "HS Code must be at least 4 digits"}},
        {"0.1.0", {false, "HS Code must be at least 4 digits"}},
        {"01012100001", {false, "HS Code must not exceed 10 digits"}},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_hs_code(c.input), c.expected) << c.input;
}

TEST(IdentifierChecks, Phone) {
    const CheckResult valid{true, "Valid phone"};
    const CheckResult not_digits{false, "Phone must contain only digits (with optional + - spaces)"};
    // Plus signs, spaces, dashes and parentheses are all dropped, even when repeated, and 10 to 15
    // digits must remain. "+1 (234) 567-89" leaves nine digits and fails the minimum, while dots
    // and slashes are rejected outright.
    const Case cases[] = {
        {"+92 (300) 123-4567", valid},
        {"0300-1234567", valid},
        {"1234567890", valid},
        {"123456789012345", valid},
        {"+92+300+123+4567", valid},
        {"()", not_digits},
        {"0123.4567890", not_digits},
        {"0300/1234567", not_digits},
        {"123456789", {false, "Phone must be at least 10 digits"}},
        {"+1 (234) 567-89", {false, "Phone must be at least 10 digits"}},
        {"1234567890123456", {false, "Phone must not exceed 15 digits"}},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_phone(c.input), c.expected) << c.input;
}

TEST(IdentifierChecks, Email) {
    const CheckResult valid{true, "Valid email"};
    const CheckResult invalid{false, "Invalid email format"};
    // After stripping there must be exactly one @ and a non-empty local part from ASCII letters,
    // digits and . _ % + -. The last domain label needs two or more ASCII letters. "x@a..com"
    // passes, so repeated dots are not rejected, but a trailing dot, a digit in the last label or
    // a non-ASCII letter anywhere fails.
    const Case cases[] = {
        {"user@example.com", valid},
        {" a.b_c%d+e-f@sub.example-x.org\t", valid},
        {"x@y.co", valid},
        {"x@a..com", valid},
        {"user@example", invalid},
        {"user@example.c", invalid},
        {"us er@example.com", invalid},
        {"a@b@c.com", invalid},
        {"@example.com", invalid},
        {"user@.com", invalid},
        {"user@example.com.", invalid},
        {"user@example.c0m", invalid},
        {"\u00FCser@example.com", invalid},
        {"user@ex\u00E4mple.com", invalid},
        {"user@example.\u00E7om", invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_email(c.input), c.expected) << c.input;
}

TEST(IdentifierChecks, InvoiceReference) {
    const CheckResult valid{true, "Valid reference"};
    const CheckResult too_short{false, "Invoice reference too short (min 3 characters)"};
    const CheckResult too_long{false, "Invoice reference too long (max 50 characters)"};
    const CheckResult bad_chars{false, "Invoice reference contains invalid characters (use letters, numbers, - _ / only)"};
    // The stripped length, counted in characters, must be from 3 to 50, and only then are
    // characters limited to ASCII letters, digits, -, _ and /. So repeat("#", 60) reports too long
    // and not invalid characters.
    const Case cases[] = {
        {"ABC", valid},
        {"  AB/2025_01-7 ", valid},
        {repeat("a", 50), valid},
        {"AB", too_short},
        {"a#", too_short},                 // the length test comes first
        {"\u00C4\u00C4", too_short},       // two characters in four bytes
        {repeat("a", 51), too_long},
        {repeat("#", 60), too_long},
        {"A B C", bad_chars},
        {"INV#1", bad_chars},
        {"\u00C4BC", bad_chars},
        {repeat("\u00E9", 50), bad_chars},  // 50 characters in 100 bytes: not too long
    };
    for (const auto& c : cases) EXPECT_EQ(validate_invoice_ref(c.input), c.expected) << c.input;
}

TEST(IdentifierFormat, FiltersAndRegroupsWithoutChecking) {
    // format_ntn keeps only digits, dropping letters, and does not cut the result to seven.
    EXPECT_EQ(format_ntn(""), "");
    EXPECT_EQ(format_ntn("12-345 67X"), "1234567");
    EXPECT_EQ(format_ntn("1234567890"), "1234567890");
    EXPECT_EQ(format_ntn(" " + kExtendedArabicNtn + "-"), kExtendedArabicNtn);

    // format_cnic drops separators, and with true it regroups as 5-7-1 with dashes only when
    // exactly thirteen digits remain, so "1234-5678" comes back as bare digits.
    EXPECT_EQ(format_cnic(""), "");
    EXPECT_EQ(format_cnic("", true), "");
    EXPECT_EQ(format_cnic("12345-6789012-3"), "1234567890123");
    EXPECT_EQ(format_cnic("1234567890123", true), "12345-6789012-3");
    EXPECT_EQ(format_cnic("1234-5678", true), "12345678");
    EXPECT_EQ(format_cnic("12345678901234", true), "12345678901234");

    // format_hs_code keeps digits, removes dots and puts a single dot after the fourth digit when
    // more remain. For example "12345" becomes "1234.5" and "9.9" becomes "99".
    EXPECT_EQ(format_hs_code(""), "");
    EXPECT_EQ(format_hs_code("01012100"), "0101.2100");
    EXPECT_EQ(format_hs_code("0101.21.00"), "0101.2100");
    EXPECT_EQ(format_hs_code("12345"), "1234.5");
    EXPECT_EQ(format_hs_code("0101"), "0101");
    EXPECT_EQ(format_hs_code("9.9"), "99");
    EXPECT_EQ(format_hs_code("abc"), "");
    EXPECT_EQ(format_hs_code("\u0661\u0662\u0663\u0664\u0665"), "\u0661\u0662\u0663\u0664.\u0665");

    // format_phone keeps digits and plus signs in place. Input with neither, the stray byte
    // included, gives an empty string.
    EXPECT_EQ(format_phone(""), "");
    EXPECT_EQ(format_phone("+12 (345) 678-9012"), "+123456789012");
    EXPECT_EQ(format_phone("0300+123"), "0300+123");
    EXPECT_EQ(format_phone("bad\xFFinput"), "");
}
