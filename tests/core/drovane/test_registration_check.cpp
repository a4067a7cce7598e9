// The buyer registration check against the fake gateway.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "core/drovane/client_world.h"
#include "core/drovane/fbr_drovane.h"
#include "support/log_capture.h"

namespace quorvex::drovane {
namespace {

using test::FakeFbrServer;
namespace fake_fbr = test::fake_fbr;

// Fixture for the registration tests. Each test starts from a freshly reset client world, and
// answers are set only for the fake's registration-type path.
class RegistrationCheckTest : public ::testing::Test {
protected:
    // The reset clears answers, recorded requests and endpoint files left by earlier tests, so
    // counts such as sent.size() == 1 hold.
    void SetUp() override { test::reset_client_world(); }
    FakeFbrServer& fake() { return test::client_world().fake; }
    // Replaces the answer for the registration-type path only. Every later verify_registration
    // call gets this answer until it is set again.
    void answer(const test::FakeAnswer& answer) { fake().set_answer(FakeFbrServer::REGISTRATION_TYPE, answer); }
};

// The number is sent exactly as given, with no trimming or dash removal. The request carries a
// JSON body, a JSON content type and the fake's bearer token.
TEST_F(RegistrationCheckTest, SendsTheNumberAsGivenWithTheTokenAndLogsTheExchange) {
    // Only log lines written after this capture starts are seen by log.contains.
    test::LogCapture log;
    // No answer is set, so the fake's default registration answer is used; its body begins with
    // statuscode "00", as the last log check expects.
    const RegistrationResult result = fbr_api().verify_registration("0788762");
    ASSERT_TRUE(result.success) << result.error;
    const auto sent = fake().requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, FakeFbrServer::REGISTRATION_TYPE);
    // The body is compared as exact text, including the space after the colon, so any change in
    // how the body is formatted fails here.
    EXPECT_EQ(sent[0].body, R"({"Registration_No": "0788762"})");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + fake().valid_token());
    EXPECT_TRUE(log.contains(log::Level::Info, "Verifying registration: 0788762"));
    EXPECT_TRUE(log.contains(log::Level::Debug, "Verification URL: " + fake().url(FakeFbrServer::REGISTRATION_TYPE)));
    EXPECT_TRUE(log.contains(log::Level::Info, "Verification response status: 200"));
    // Only the start of the logged body is matched, so the rest of the default answer may change
    // freely.
    EXPECT_TRUE(log.contains(log::Level::Debug, "Verification response body: {\"statuscode\":\"00\""));

    // Clearing the record makes the next request index 0.
    fake().clear_requests();
    // Leading and trailing spaces and the dash survive into the body unchanged.
    fbr_api().verify_registration(" 123-4567 ");
    EXPECT_EQ(fake().requests().at(0).body, R"({"Registration_No": " 123-4567 "})");
}

// Every status 200 answer that parses as an object succeeds. Here is_registered depends only on
// REGISTRATION_TYPE, never on statuscode.
TEST_F(RegistrationCheckTest, ASuccessFormForEveryAnswerOfStatus200) {
    struct Case {
        std::string body;
        json::Value registration_type;  // null when the record holds none
        bool is_registered;
    };
    // Case does not matter but spaces do: "REGISTERED" counts as registered, " Registered " does
    // not. A missing type gives false and a null registration_type in the record.
    const std::vector<Case> cases = {
        {R"({"statuscode":"00","REGISTRATION_NO":"1234567","REGISTRATION_TYPE":"Registered"})", "Registered", true},
        {R"({"statuscode":"00","REGISTRATION_NO":"1234567","REGISTRATION_TYPE":"Unregistered"})", "Unregistered", false},
        {R"({"statuscode":"00","REGISTRATION_NO":"1234567","REGISTRATION_TYPE":"REGISTERED"})", "REGISTERED", true},
        {R"({"statuscode":"00","REGISTRATION_NO":"1234567","REGISTRATION_TYPE":" Registered "})", " Registered ", false},
        {R"({"statuscode":"00","REGISTRATION_NO":"1234567"})", json::Value(), false},
        // Only the registration type decides, not the status code of the look-up.
        {R"({"statuscode":"01","REGISTRATION_NO":"1234567","REGISTRATION_TYPE":"Registered","extra":1})", "Registered", true},
    };
    // Only the answer changes between cases. The fake is not reset, and these checks do not look
    // at recorded requests.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        answer(fake_fbr::json(200, c.body));
        const RegistrationResult result = fbr_api().verify_registration("1234567");
        ASSERT_TRUE(result.success) << result.error;
        const json::Value answer_value = json::loads(c.body);
        // status_code holds the answer's statuscode value as it stands, for example "01" in the
        // last case, without interpreting it.
        EXPECT_EQ(result.status_code, answer_value["statuscode"]);
        EXPECT_EQ(result.registration_no, "1234567");
        EXPECT_EQ(result.is_registered, c.is_registered);
        EXPECT_EQ(result.raw_response, answer_value);
        // The records are compared as dumped text, so the key order is part of the contract:
        // success, status_code, registration_no, registration_type, is_registered, raw_response.
        const json::Value record = to_json(result);
        EXPECT_EQ(json::dumps(record), json::dumps(json::Value{{"success", true},
                                                               {"status_code", answer_value["statuscode"]},
                                                               {"registration_no", "1234567"},
                                                               {"registration_type", c.registration_type},
                                                               {"is_registered", c.is_registered},
                                                               {"raw_response", answer_value}}));
    }
}

// Every failure gives success false, is_registered false, a non-empty error, and a record with
// exactly three keys.
TEST_F(RegistrationCheckTest, UnreadableAnswersAndStatusesGiveTheFailureForm) {
    struct Case {
        test::FakeAnswer answer;
        std::string error;  // "" when it is the reader's own text
        std::string log_line;
        log::Level level;
    };
    // Only status 200 can succeed: 201 fails like 500. A 401 maps to the fixed token text, and a
    // 400 puts the answer body into both the error and the log line.
    const std::vector<Case> cases = {
        {fake_fbr::json(200, R"({"REGISTRATION_TYPE":null})"), "", "Registration verification error: ", log::Level::Error},
        {fake_fbr::json(200, R"(["Registered"])"), "", "Registration verification error: ", log::Level::Error},
        {fake_fbr::trailing_commas(), "", "Registration verification error: ", log::Level::Error},
        {fake_fbr::missing_credentials(), "Unauthorized - Check your API token in Settings",
         "Verification failed: Unauthorized", log::Level::Warning},
        {fake_fbr::json(400, "bad number"), "Bad request: bad number", "Verification failed: Bad request - bad number",
         log::Level::Warning},
        {fake_fbr::json(201, "{}"), "API returned status 201", "Verification failed: Status 201", log::Level::Warning},
        {fake_fbr::server_error(), "API returned status 500", "Verification failed: Status 500", log::Level::Warning},
        {fake_fbr::dropped(), "Could not connect to FBR server", "Registration verification connection error",
         log::Level::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer.status) + " " + c.answer.body);
        answer(c.answer);
        test::LogCapture log;
        const RegistrationResult result = fbr_api().verify_registration("1234567");
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.is_registered);
        EXPECT_FALSE(result.error.empty());
        // For the reader's own messages the text varies, so the test only requires that the error
        // is non-empty.
        if (!c.error.empty()) {
            EXPECT_EQ(result.error, c.error);
        }
        EXPECT_TRUE(log.contains(c.level, c.log_line));
        if (c.error.empty()) {
            // The Error line must end with that same message, for example "Registration
            // verification error: " followed by result.error.
            EXPECT_TRUE(log.contains(log::Level::Error, c.log_line + result.error));
        }
        // The failure record carries neither the status nor the raw answer.
        EXPECT_EQ(json::dumps(to_json(result)),
                  json::dumps(json::Value{{"success", false}, {"error", result.error}, {"is_registered", false}}));
    }
}

// A time-out and a refused connection each have their own error and log text. A configuration with
// no registration endpoint falls back to the generic error line.
TEST_F(RegistrationCheckTest, ATimeOutAndARefusedConnectionHaveTheirOwnTexts) {
    // The answer is delayed 10 s. The expected "Request timed out" shows that the call gives up
    // before that.
    answer(fake_fbr::slow(std::chrono::seconds(10)));
    test::LogCapture log;
    EXPECT_EQ(fbr_api().verify_registration("1234567").error, "Request timed out");
    EXPECT_TRUE(log.contains(log::Level::Error, "Registration verification timed out"));

    // Points registration_type at a URL that refuses connections. The file takes effect only after
    // reload_installation_file.
    test::write_file(test::client_world().app / "endpoints.json",
                     R"({"FBR_STATL_APIS": {"registration_type": ")" + FakeFbrServer::refused_url("/r") + R"("}})");
    config::api_endpoints::reload_installation_file();
    EXPECT_EQ(fbr_api().verify_registration("1234567").error, "Could not connect to FBR server");
    EXPECT_TRUE(log.contains(log::Level::Error, "Registration verification connection error"));

    // This file has no registration_type key, so the check has no URL. It still returns a failure
    // rather than throwing, and logs the generic error with that failure's text.
    test::write_file(test::client_world().app / "endpoints.json", R"({"FBR_STATL_APIS": {"statl": "http://127.0.0.1:1/"}})");
    config::api_endpoints::reload_installation_file();
    const RegistrationResult missing = fbr_api().verify_registration("1234567");
    EXPECT_FALSE(missing.success);
    EXPECT_TRUE(log.contains(log::Level::Error, "Registration verification error: " + missing.error));
}

// verify_ntn returns the same record as fbr_api().verify_registration. Each call sends its own
// request, which is why two requests are recorded.
TEST_F(RegistrationCheckTest, VerifyNtnIsTheCheckOfTheSharedClient) {
    answer(fake_fbr::json(200, R"({"statuscode":"00","REGISTRATION_NO":"7000009","REGISTRATION_TYPE":"Unregistered"})"));
    const RegistrationResult direct = fbr_api().verify_registration("7000009");
    const RegistrationResult free = verify_ntn("7000009");
    EXPECT_EQ(to_json(direct), to_json(free));
    EXPECT_EQ(fake().requests().size(), 2u);
}

}  // namespace
}  // namespace quorvex::drovane
