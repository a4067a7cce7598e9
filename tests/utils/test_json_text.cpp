/*
 * Tests the JSON text forms: dumps writes Python-style compact text with ", " and ": " separators,
 * keys in insertion order and all non-ASCII escaped; loads parses text back; dumps_indented writes
 * two-space indented text and either keeps or escapes non-ASCII. Values that have no JSON text
 * form are refused with distinct exception types.
 */
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "utils/indented_json.h"
#include "utils/json_text.h"

using quorvex::json::dumps;
using quorvex::json::dumps_indented;
using quorvex::json::loads;
using quorvex::json::NonAscii;
using quorvex::json::Value;

// "zeta" is written before "alpha", so keys keep insertion order and are not sorted.
TEST(JsonText, UsesPythonSeparatorsAndKeepsKeyOrder) {
    Value v = Value::object();
    v["zeta"] = 1;
    v["alpha"] = Value::array({1, 2.5, "x", nullptr, true, false});
    v["nested"] = Value::object();
    v["nested"]["b"] = Value::array();
    v["nested"]["a"] = Value::object();
    EXPECT_EQ(dumps(v), R"({"zeta": 1, "alpha": [1, 2.5, "x", null, true, false], "nested": {"b": [], "a": {}}})");
}

// Integers print without a point and doubles always show a fraction or an exponent (1000.0).
// Exponents appear from 1e16 upward and for 1e-05, with at least two exponent digits; −0.0 keeps
// its sign, and the largest unsigned 64-bit value prints in full.
TEST(JsonText, NumbersFollowPython) {
    const struct { Value value; const char* text; } cases[] = {
        {Value(1000), "1000"}, {Value(1000.0), "1000.0"}, {Value(1e16), "1e+16"}, {Value(1e-05), "1e-05"},
        {Value(100000.0), "100000.0"}, {Value(0.1), "0.1"}, {Value(-0.0), "-0.0"}, {Value(-12), "-12"},
        {Value(18446744073709551615ULL), "18446744073709551615"}, {Value(242.25), "242.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(dumps(c.value), c.text);
}

TEST(JsonText, EscapesEverythingOutsideAscii) {
    EXPECT_EQ(dumps(Value("caf\xC3\xA9")), R"("caf\u00e9")");
    EXPECT_EQ(dumps(Value("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85")), R"("\u0633\u0644\u0627\u0645")");
    EXPECT_EQ(dumps(Value("\xF0\x9F\x98\x80")), R"("\ud83d\ude00")");  // U+1F600, a surrogate pair
    EXPECT_EQ(dumps(Value("a\"b\\c\n\r\t\b\f\x01\x7f/")), R"("a\"b\\c\n\r\t\b\f\u0001)" "\x7f" R"(/")");
    EXPECT_EQ(dumps(Value("\xE2\x80\x94")), R"("\u2014")");
}

// NaN and infinity throw domain_error; a truncated UTF-8 sequence and a UTF-8-encoded surrogate
// throw invalid_argument.
TEST(JsonText, RefusesWhatHasNoTextForm) {
    Value v = Value::object();
    v["amount"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(dumps(v), std::domain_error);
    EXPECT_THROW(dumps(Value(std::numeric_limits<double>::infinity())), std::domain_error);
    EXPECT_THROW(dumps(Value(std::string("\xC3"))), std::invalid_argument);
    EXPECT_THROW(dumps(Value(std::string("\xED\xA0\x80"))), std::invalid_argument);  // encoded surrogate
}

// Parsing then writing reproduces the text exactly, escapes included. A trailing comma raises
// nlohmann's parse_error, which loads lets through.
TEST(JsonText, RoundTripsThroughLoads) {
    const std::string text = R"({"invoiceNumber": "7000007DI1747119701593", "items": [{"q": 1.0, "n": 2}], "u": "\u00e9\ud83d\ude00"})";
    EXPECT_EQ(dumps(loads(text)), text);
    EXPECT_THROW(loads("{\"a\": 1,}"), nlohmann::json::parse_error);
}

// Empty containers stay on one line as {} and [], and a control character is escaped in both
// modes.
TEST(IndentedJson, IsPythonsIndentedFormWithOrWithoutEscapes) {
    const Value value = loads(R"({"a":[1,2.5,{}],"b":{"c":"é😀\u0001","d":[]},"e":null,"f":true,"g":1e-05})");
    EXPECT_EQ(dumps_indented(value, NonAscii::Keep),
              "{\n  \"a\": [\n    1,\n    2.5,\n    {}\n  ],\n  \"b\": {\n    \"c\": \"é😀\\u0001\",\n    \"d\": []\n"
              "  },\n  \"e\": null,\n  \"f\": true,\n  \"g\": 1e-05\n}");
    EXPECT_EQ(dumps_indented(value, NonAscii::Escape),
              "{\n  \"a\": [\n    1,\n    2.5,\n    {}\n  ],\n  \"b\": {\n    \"c\": \"\\u00e9\\ud83d\\ude00\\u0001\",\n"
              "    \"d\": []\n  },\n  \"e\": null,\n  \"f\": true,\n  \"g\": 1e-05\n}");
    // Separators inside texts are not layout.
    EXPECT_EQ(dumps_indented(loads(R"({"k, ":"[1, 2]: {}\"x"})"), NonAscii::Keep),
              "{\n  \"k, \": \"[1, 2]: {}\\\"x\"\n}");
    EXPECT_EQ(dumps_indented(Value::object(), NonAscii::Keep), "{}");
}
