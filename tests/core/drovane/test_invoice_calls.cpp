// Posting and validating invoices against the fake gateway: the exact request, every kind of answer,
// and every way of failing.

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/client_world.h"
#include "core/drovane/fbr_drovane.h"
#include "support/log_capture.h"

namespace quorvex::drovane {
namespace {

using test::FakeAnswer;
using test::FakeFbrServer;
namespace fake_fbr = test::fake_fbr;
using Clock = std::chrono::steady_clock;

json::Value sample_payload() {
    return json::loads(R"json({"invoiceType":"Sale Invoice","invoiceDate":"2025-04-21","sellerNTNCNIC":"7000007",
        "sellerBusinessName":"Caf\u00e9 Karachi","sellerProvince":"Sindh","sellerAddress":"Karachi",
        "buyerNTNCNIC":"2046004","buyerBusinessName":"FERTILIZER MANUFAC IRS NEW","buyerProvince":"Sindh",
        "buyerAddress":"Karachi","buyerRegistrationType":"Registered","invoiceRefNo":"","scenarioId":"SN001",
        "items":[{"hsCode":"0101.2100","productDescription":"product Description","rate":"18%",
        "uoM":"Numbers, pieces, units","quantity":1.0,"totalValues":0,"valueSalesExcludingST":1000.5,
        "fixedNotifiedValueOrRetailPrice":0.0,"salesTaxApplicable":180.09,"salesTaxWithheldAtSource":0,
        "extraTax":"","furtherTax":120,"sroScheduleNo":"","fedPayable":0,"discount":0,
        "saleType":"Goods at standard rate (default)","sroItemSerialNo":""}]})json");
}

class InvoiceCallsTest : public ::testing::Test {
protected:
    void SetUp() override { test::reset_client_world(); }

    FakeFbrServer& fake() { return test::client_world().fake; }
    FBRDrovane& client() { return fbr_api(); }

    // True selects post_invoice and false selects validate_invoice; the default argument builds a
    // fresh sample payload on every call.
    InvoiceApiResult call(bool post, const json::Value& payload = sample_payload()) {
        return post ? client().post_invoice(payload) : client().validate_invoice(payload);
    }
    // Both calls get the same answer.
    void answer_both(const FakeAnswer& answer) {
        // Only the sandbox routes are set, and those are where the default environment sends.
        fake().set_answer(FakeFbrServer::POST_SANDBOX, answer);
        fake().set_answer(FakeFbrServer::VALIDATE_SANDBOX, answer);
    }
};

// An empty environment and "sandbox" both reach the sandbox routes, and only "production" reaches
// the production ones. Each case clears the recorded requests first so that exactly one request is
// counted.
TEST_F(InvoiceCallsTest, SendsTheExactRequestToTheEnvironmentsEndpoint) {
    struct Case {
        const char* environment;
        bool post;
        std::string_view path;
    };
    const std::vector<Case> cases = {
        {"", true, FakeFbrServer::POST_SANDBOX},
        {"sandbox", true, FakeFbrServer::POST_SANDBOX},
        {"production", true, FakeFbrServer::POST_PRODUCTION},
        {"", false, FakeFbrServer::VALIDATE_SANDBOX},
        {"production", false, FakeFbrServer::VALIDATE_PRODUCTION},
    };
    const json::Value payload = sample_payload();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + (c.post ? " post" : " validate"));
        fake().clear_requests();
        // The environment is read on each call, since it changes between cases without the client
        // being rebuilt.
        database::db().save_setting("environment", c.environment);
        EXPECT_TRUE(call(c.post, payload).success);
        const auto sent = fake().requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].path, c.path);
        EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
        // The header is built from the stored token with a "Bearer " prefix.
        EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + fake().valid_token());
        // The payload untouched, in the program's one JSON form (key order, \u escapes, 1.0 and 1000.5).
        EXPECT_EQ(sent[0].body, json::dumps(payload));
        EXPECT_NE(sent[0].body.find(R"("sellerBusinessName": "Caf\u00e9 Karachi")"), std::string::npos);
        // 1.0 keeps its decimal point and 0 stays an integer, so numbers are written without
        // normalizing.
        EXPECT_NE(sent[0].body.find(R"("quantity": 1.0, "totalValues": 0,)"), std::string::npos);
    }
}

// Post logs its URL and its environment, while validate logs only its URL. Payloads are logged at
// Debug and indented by two spaces, but the response body is logged exactly as received.
TEST_F(InvoiceCallsTest, LogsTheEnvironmentOfAPostAndThePayloadIndented) {
    test::LogCapture log;
    ASSERT_TRUE(client().post_invoice(sample_payload()).success);
    EXPECT_TRUE(log.contains(log::Level::Info, "Posting invoice to: " + fake().url(FakeFbrServer::POST_SANDBOX)));
    EXPECT_TRUE(log.contains(log::Level::Info, "Environment: sandbox"));
    EXPECT_TRUE(log.contains(log::Level::Debug, "Invoice payload: {\n  \"invoiceType\": \"Sale Invoice\",\n"));
    EXPECT_TRUE(log.contains(log::Level::Debug, "\"sellerBusinessName\": \"Caf\\u00e9 Karachi\""));
    EXPECT_TRUE(log.contains(log::Level::Info, "Post response status: 200"));
    EXPECT_TRUE(log.contains(log::Level::Debug, "Post response body: {\"invoiceNumber\":\"7000007DI"));
    log.clear();
    ASSERT_TRUE(client().validate_invoice(sample_payload()).success);
    EXPECT_TRUE(log.contains(log::Level::Info, "Validating invoice at: " + fake().url(FakeFbrServer::VALIDATE_SANDBOX)));
    // Validate never writes an Environment line.
    EXPECT_FALSE(log.contains(log::Level::Info, "Environment: "));
    EXPECT_TRUE(log.contains(log::Level::Debug, "Validation payload: {\n"));
    EXPECT_TRUE(log.contains(log::Level::Info, "Validation response status: 200"));
}

// Environment names are matched exactly, so a case difference, a leading space or an unknown name
// each fail. The error names the value that was given.
TEST_F(InvoiceCallsTest, AnEnvironmentTheTableLacksFailsWithoutSending) {
    for (const char* environment : {"Production", " sandbox", "staging"}) {
        database::db().save_setting("environment", environment);
        const InvoiceApiResult result = client().post_invoice(sample_payload());
        EXPECT_FALSE(result.success);
        EXPECT_NE(result.error.find(environment), std::string::npos) << result.error;
        EXPECT_FALSE(result.data.has_value());
    }
    // This is checked once after the loop, so it covers all three attempts.
    EXPECT_TRUE(fake().requests().empty());
}

// Any 200 counts as success, even when the body is a rejection, an array or a bare string. data is
// the parsed body, and to_json emits only success and data, with no error key.
TEST_F(InvoiceCallsTest, AnswersOfStatus200AreSuccessWithTheBodyAsData) {
    for (const FakeAnswer& answer : {fake_fbr::post_success(), fake_fbr::validate_success(), fake_fbr::header_rejection(),
                                     fake_fbr::line_rejection(), fake_fbr::json(200, "[1, 2]"),
                                     fake_fbr::json(200, "\"text\"")}) {
        answer_both(answer);
        for (bool post : {true, false}) {
            const InvoiceApiResult result = call(post);
            EXPECT_TRUE(result.success) << answer.body;
            ASSERT_TRUE(result.data.has_value());
            EXPECT_EQ(*result.data, json::loads(answer.body));
            EXPECT_EQ(to_json(result), (json::Value{{"success", true}, {"data", *result.data}}));
        }
    }
}

// Post and validate word the same status differently. Post adds "in Settings" to a 401 and gives a
// 400 its own "Bad Request:" form. Only post logs a Warning, and only post keeps a 400 body that
// parses as data.
TEST_F(InvoiceCallsTest, StatusAnswersMapToTheTextsOfEachCall) {
    const std::string bad_json = R"({"error":"Caf\u00e9","amount":1.50,"list":[1,2]})";
    struct Case {
        FakeAnswer answer;
        std::string post_error;
        std::string validate_error;
        std::string post_warning;  // "" when none
        bool post_data;
    };
    const std::vector<Case> cases = {
        {fake_fbr::missing_credentials(), "Unauthorized - Check your API token in Settings",
         "Unauthorized - Check your API token", "Invoice post failed: Unauthorized", false},
        {fake_fbr::invalid_credentials(), "Unauthorized - Check your API token in Settings",
         "Unauthorized - Check your API token", "Invoice post failed: Unauthorized", false},
        {fake_fbr::server_error(), "Status 500: Internal Server Error", "Status 500: Internal Server Error",
         "Invoice post failed: Status 500", false},
        {fake_fbr::json(400, bad_json),
         R"(Bad Request: {"error": "Caf\u00e9", "amount": 1.5, "list": [1, 2]})", "Status 400: " + bad_json,
         "Invoice post failed: Bad request", true},
        {fake_fbr::json(400, "not json at all"), "Bad Request: not json at all", "Status 400: not json at all",
         "Invoice post failed: Bad request", false},
        {fake_fbr::json(302, ""), "Status 302: ", "Status 302: ", "Invoice post failed: Status 302", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer.status) + " " + c.answer.body);
        answer_both(c.answer);
        test::LogCapture log;
        const InvoiceApiResult posted = call(true);
        EXPECT_FALSE(posted.success);
        EXPECT_EQ(posted.error, c.post_error);
        EXPECT_EQ(posted.data.has_value(), c.post_data);
        if (c.post_data) {
            EXPECT_EQ(*posted.data, json::loads(bad_json));
            // Comparing the dumped text also fixes the key order of to_json: success, then error,
            // then data.
            EXPECT_EQ(json::dumps(to_json(posted)),
                      json::dumps(json::Value{{"success", false}, {"error", c.post_error}, {"data", *posted.data}}));
        }
        EXPECT_TRUE(log.contains(log::Level::Warning, c.post_warning));
        log.clear();
        const InvoiceApiResult validated = call(false);
        EXPECT_FALSE(validated.success);
        EXPECT_EQ(validated.error, c.validate_error);
        EXPECT_FALSE(validated.data.has_value());
        // Validate must log no Warning for any of these statuses.
        for (const auto& line : log.lines()) EXPECT_EQ(line.find(" - WARNING - "), std::string::npos) << line;
    }
}

// A 200 whose body does not parse fails with the parser's message and empty data. The status is
// still logged at Info, and the error is logged at Error with the call's own prefix.
TEST_F(InvoiceCallsTest, A200BodyThatIsNotJsonIsAFailureWithTheReadersMessage) {
    for (const FakeAnswer& answer : {fake_fbr::trailing_commas(), fake_fbr::json(200, "")}) {
        answer_both(answer);
        test::LogCapture log;
        const InvoiceApiResult posted = call(true);
        EXPECT_FALSE(posted.success);
        EXPECT_FALSE(posted.data.has_value());
        EXPECT_NE(posted.error.find("parse error"), std::string::npos) << posted.error;
        EXPECT_TRUE(log.contains(log::Level::Info, "Post response status: 200"));
        EXPECT_TRUE(log.contains(log::Level::Error, "Invoice post error: " + posted.error));
        const InvoiceApiResult validated = call(false);
        EXPECT_FALSE(validated.success);
        EXPECT_TRUE(log.contains(log::Level::Error, "Invoice validation error: " + validated.error));
    }
}

TEST_F(InvoiceCallsTest, ASilentServerIsATimeOutWithinTheConfiguredTime) {
    // The answer is held for 10 s, so only the client's timeout can end the call within the 4 s
    // bound.
    answer_both(fake_fbr::slow(std::chrono::seconds(10)));
    for (bool post : {true, false}) {
        test::LogCapture log;
        const auto started = Clock::now();
        const InvoiceApiResult result = call(post);
        const auto waited = Clock::now() - started;
        EXPECT_GE(waited, std::chrono::milliseconds(950));
        EXPECT_LT(waited, std::chrono::seconds(4));
        EXPECT_FALSE(result.success);
        // Post's timeout text asks the user to retry, while validate's does not.
        EXPECT_EQ(result.error, post ? "Request timed out - Please try again" : "Request timed out");
        EXPECT_TRUE(log.contains(log::Level::Error, post ? "Invoice post timed out" : "Invoice validation timed out"));
    }
}

// A dropped connection must fail in under a second instead of waiting for the timeout.
TEST_F(InvoiceCallsTest, ADroppedOrRefusedConnectionIsAConnectionFailure) {
    answer_both(fake_fbr::dropped());
    for (bool post : {true, false}) {
        test::LogCapture log;
        const auto started = Clock::now();
        const InvoiceApiResult result = call(post);
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(result.error, "Could not connect to FBR server");
        EXPECT_TRUE(log.contains(log::Level::Error,
                                 post ? "Invoice post connection error" : "Invoice validation connection error"));
    }
    // The endpoints are then pointed at URLs that refuse connections. The next call reads the
    // reloaded installation file, and a refusal maps to the same message as a drop.
    test::write_file(test::client_world().app / "endpoints.json",
                     R"({"FBR_INVOICE_APIS": {"post_sandbox": ")" + FakeFbrServer::refused_url("/p") +
                         R"(", "validate_sandbox": ")" + FakeFbrServer::refused_url("/v") + R"("}})");
    config::api_endpoints::reload_installation_file();
    for (bool post : {true, false}) EXPECT_EQ(call(post).error, "Could not connect to FBR server");
}

// The client does not check for an empty token. The request still goes out with a Bearer header,
// and the resulting 401 maps to the post's text.
TEST_F(InvoiceCallsTest, AnEmptyTokenIsStillSentAndTheAnswerDecides) {
    database::db().save_setting("auth_token", "");
    const InvoiceApiResult result = client().post_invoice(sample_payload());
    ASSERT_EQ(fake().requests().size(), 1u);
    // value_or("?") makes a missing header fail the prefix check instead of throwing.
    EXPECT_EQ(fake().requests()[0].header("Authorization").value_or("?").rfind("Bearer", 0), 0u);
    EXPECT_EQ(result.error, "Unauthorized - Check your API token in Settings");
}

// A CR LF in the token would split the header, so both calls refuse before sending. The error
// names the problem but not the token, and no log line holds it.
TEST_F(InvoiceCallsTest, ATokenWithControlCharactersIsRefusedBeforeSendingAndNeverShown) {
    const std::string token = "secret-token\r\nX-Evil: 1";
    database::db().save_setting("auth_token", token);
    test::LogCapture log;
    for (bool post : {true, false}) {
        const InvoiceApiResult result = call(post);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error.find("secret-token"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("control character"), std::string::npos) << result.error;
    }
    EXPECT_TRUE(fake().requests().empty());
    EXPECT_FALSE(log.any_contains("secret-token"));
}

// NaN has no JSON form, so writing the payload fails before any request is made. The error is
// non-empty and is logged with the post prefix.
TEST_F(InvoiceCallsTest, APayloadThatCannotBeWrittenFailsBeforeSending) {
    json::Value payload = sample_payload();
    payload["items"][0]["quantity"] = std::numeric_limits<double>::quiet_NaN();
    test::LogCapture log;
    const InvoiceApiResult result = client().post_invoice(payload);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(log.contains(log::Level::Error, "Invoice post error: "));
    EXPECT_TRUE(fake().requests().empty());
}

TEST_F(InvoiceCallsTest, APayloadThatIsNoObjectIsAProgrammingError) {
    // A payload that is not an object throws invalid_argument instead of returning a failed
    // result.
    EXPECT_THROW(client().post_invoice(json::Value::array()), std::invalid_argument);
    EXPECT_THROW(client().validate_invoice(json::Value("text")), std::invalid_argument);
    EXPECT_TRUE(fake().requests().empty());
}

// submit_invoice posts through the same client as fbr_api(). fbr_api() returns one shared instance
// whose timeout is the test world's setting.
TEST_F(InvoiceCallsTest, SubmitInvoiceIsThePostOfTheSharedClient) {
    const InvoiceApiResult result = submit_invoice(sample_payload());
    ASSERT_TRUE(result.success);
    EXPECT_EQ(fake().requests_to(FakeFbrServer::POST_SANDBOX).size(), 1u);
    EXPECT_EQ(result.data->at("invoiceNumber").get<std::string>().rfind("7000007DI", 0), 0u);
    EXPECT_EQ(&fbr_api(), &fbr_api());
    EXPECT_DOUBLE_EQ(fbr_api().timeout(), test::ClientWorld::TIMEOUT);
}

}  // namespace
}  // namespace quorvex::drovane
