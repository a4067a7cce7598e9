// parse_fbr_response: the verdict, number and reason read from the authority's answers.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "core/drovane/client_world.h"
#include "core/drovane/fbr_drovane.h"
#include "support/log_capture.h"

namespace quorvex::drovane {
namespace {

namespace fake_fbr = test::fake_fbr;
using Text = std::optional<std::string>;

// Expected text for a known code, for example "0046" gives the table's text plus " (Code: 0046)".
// at() throws if the code is missing, which fails the test.
std::string coded(const std::string& code) {
    return config::api_endpoints::FBR_ERROR_CODES().at(code) + " (Code: " + code + ")";
}

class ResponseSummaryTest : public ::testing::Test {
protected:
    void SetUp() override { test::reset_client_world(); }
    // The answer text is parsed to JSON first, so parse_fbr_response always receives a value.
    FBRResponseSummary parse(const std::string& text) { return fbr_api().parse_fbr_response(json::loads(text)); }
};

TEST_F(ResponseSummaryTest, ReadsEachAnswerOfTheAuthority) {
    struct Case {
        std::string answer;
        bool success;
        Text fbr_number;
        Text error_code;
        Text error_message;
    };
    // Outcomes by case. An outer non-empty error wins with an empty code. Otherwise the first
    // failing line's errorCode decides: the table text if the code is known, else the line's
    // error, else "Unknown error". A missing statusCode gives empty code and message.
    const std::vector<Case> cases = {
        {fake_fbr::post_success().body, true, "7000007DI1747119701593", std::nullopt, std::nullopt},
        {fake_fbr::validate_success().body, true, "N/A", std::nullopt, std::nullopt},
        // The whole invoice rejected: the outer error is the reason; the table is not consulted.
        {fake_fbr::header_rejection().body, false, std::nullopt, "", "Provide proper HS Code with invoice no. null"},
        // A line rejected under an outer "00" is a rejection, with the line's code and text.
        {fake_fbr::line_rejection().body, false, std::nullopt, "0046", coded("0046")},
        {R"({"validationResponse":{"statusCode":"00","invoiceStatuses":[{"statusCode":"00"},{"statusCode":"01",)"
         R"("errorCode":"9999","error":"Second line wrong"}]}})",
         false, std::nullopt, "9999", "Second line wrong"},
        {R"({"validationResponse":{"statusCode":"00","invoiceStatuses":[{"statusCode":"00"},{"statusCode":"01"}]}})",
         false, std::nullopt, "", "Unknown error"},
        {R"({"validationResponse":{"statusCode":"00","invoiceStatuses":null},"invoiceNumber":"X1"})", true, "X1",
         std::nullopt, std::nullopt},
        {"{}", false, std::nullopt, "", ""},
        {R"({"validationResponse":{}})", false, std::nullopt, "", ""},
        {R"({"validationResponse":{"statusCode":"01","error":"","invoiceStatuses":[{"errorCode":"0052","error":"x"}]}})",
         false, std::nullopt, "0052", coded("0052")},
        {R"({"validationResponse":{"statusCode":"01","invoiceStatuses":[{"errorCode":"7777","error":"As sent"}]}})",
         false, std::nullopt, "7777", "As sent"},
        {R"({"validationResponse":{"statusCode":"01","invoiceStatuses":[{"errorCode":"0052"}]}})", false,
         std::nullopt, "0052", coded("0052")},
        {R"({"validationResponse":{"statusCode":"01","invoiceStatuses":[{}]}})", false, std::nullopt, "",
         "Unknown error"},
        {R"({"validationResponse":{"statusCode":"01","error":"Outer","invoiceStatuses":[{"errorCode":"0052"}]}})",
         false, std::nullopt, "", "Outer"},
        // Compared as text: the number 0 is no "00".
        {R"({"validationResponse":{"statusCode":0},"invoiceNumber":"X2"})", false, std::nullopt, "", ""},
    };
    // Fields are compared as optionals, so std::nullopt and "" differ. For example "{}" gives an
    // empty code and message, not absent ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const FBRResponseSummary summary = parse(c.answer);
        EXPECT_EQ(summary.success, c.success);
        EXPECT_EQ(summary.fbr_number, c.fbr_number);
        EXPECT_EQ(summary.error_code, c.error_code);
        EXPECT_EQ(summary.error_message, c.error_message);
    }
}

// If a part of the answer has the wrong JSON type, the result is a failure carrying only
// error_message. The same message is logged at Error level after "Error parsing FBR response: ".
TEST_F(ResponseSummaryTest, AnUnreadableAnswerIsLoggedAndReported) {
    for (const std::string answer : {R"({"validationResponse":null})", R"({"validationResponse":[1]})",
                                     R"({"validationResponse":{"statusCode":"01","invoiceStatuses":"abc"}})",
                                     R"({"validationResponse":{"statusCode":"01","invoiceStatuses":[5]}})",
                                     R"({"validationResponse":{"statusCode":"00","invoiceStatuses":[null]}})"}) {
        SCOPED_TRACE(answer);
        test::LogCapture log;
        const FBRResponseSummary summary = parse(answer);
        EXPECT_FALSE(summary.success);
        EXPECT_FALSE(summary.fbr_number.has_value());
        EXPECT_FALSE(summary.error_code.has_value());
        ASSERT_TRUE(summary.error_message.has_value());
        EXPECT_TRUE(log.contains(log::Level::Error, "Error parsing FBR response: " + *summary.error_message));
    }
}

// The dumped summary keeps the order success, fbr_number, error_code, error_message, and writes
// absent fields as null.
TEST_F(ResponseSummaryTest, TheSummaryRecordKeepsItsKeyOrder) {
    EXPECT_EQ(json::dumps(to_json(parse(fake_fbr::line_rejection().body))),
              R"({"success": false, "fbr_number": null, "error_code": "0046", "error_message": ")" +
                  coded("0046") + R"("})");
    // A top-level array throws std::invalid_argument instead of giving a failure summary, unlike a
    // wrongly typed validationResponse.
    EXPECT_THROW(fbr_api().parse_fbr_response(json::Value::array()), std::invalid_argument);
}

}  // namespace
}  // namespace quorvex::drovane
