// The connection test, the token test and the status report against the fake gateway.

#include <string>

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/client_world.h"
#include "core/drovane/fbr_drovane.h"
#include "support/log_capture.h"

namespace quorvex::drovane {
namespace {

using test::FakeFbrServer;
namespace fake_fbr = test::fake_fbr;

// Every test starts from a reset client world, with the valid token stored and an empty
// environment.
class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override { test::reset_client_world(); }
    FakeFbrServer& fake() { return test::client_world().fake; }
};

TEST_F(DiagnosticsTest, TestConnectionProbesTheProvincesEndpointWithoutHeaders) {
    test::LogCapture log;
    // Both a missing URL and an empty one fall back to the configured provinces endpoint.
    for (const std::optional<std::string_view> url : {std::optional<std::string_view>(), std::optional<std::string_view>("")}) {
        fake().clear_requests();
        const CheckResult result = fbr_api().test_connection(url);
        EXPECT_TRUE(result.valid);
        EXPECT_EQ(result.message, "Connected (Status: 401)");  // the gateway wants a token; any answer counts
        const auto sent = fake().requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "GET");
        EXPECT_EQ(sent[0].path, FakeFbrServer::PROVINCES);
        // The probe sends neither an auth header nor a content type.
        EXPECT_FALSE(sent[0].header("Authorization").has_value());
        EXPECT_FALSE(sent[0].header("Content-Type").has_value());
    }
    EXPECT_TRUE(log.contains(log::Level::Info, "Testing connection to: " + fake().url(FakeFbrServer::PROVINCES)));
    // The free function gives the same result as calling the client directly.
    EXPECT_EQ(test_fbr_connection().message, "Connected (Status: 401)");
}

TEST_F(DiagnosticsTest, TestConnectionCountsEveryAnswerAndTellsFailuresApart) {
    // Not-found and server-error answers count as connected, with their status shown in the
    // message.
    fake().set_answer(FakeFbrServer::PROVINCES, fake_fbr::json(404, "{}"));
    EXPECT_EQ(fbr_api().test_connection().message, "Connected (Status: 404)");
    fake().set_answer(FakeFbrServer::PROVINCES, fake_fbr::server_error());
    EXPECT_EQ(fbr_api().test_connection().message, "Connected (Status: 500)");

    test::LogCapture log;
    const CheckResult refused = fbr_api().test_connection(FakeFbrServer::refused_url("/"));
    EXPECT_FALSE(refused.valid);
    EXPECT_EQ(refused.message, "Could not connect to FBR server");
    // A dropped connection is reported the same way as a refused one.
    fake().set_answer(FakeFbrServer::PROVINCES, fake_fbr::dropped());
    EXPECT_EQ(fbr_api().test_connection().message, "Could not connect to FBR server");
    // A malformed URL fails with a message of its own, so it can be told apart from an unreachable
    // server.
    const CheckResult malformed = fbr_api().test_connection("http://[bad");
    EXPECT_FALSE(malformed.valid);
    EXPECT_FALSE(malformed.message.empty());
    EXPECT_NE(malformed.message, "Could not connect to FBR server");
    // Every line logged here is the info line for the attempt; failures add no log lines.
    for (const auto& line : log.lines()) EXPECT_NE(line.find(" - INFO - Testing connection to: "), std::string::npos) << line;

    // An endpoints file without a provinces entry leaves the probe no URL to use, and it fails
    // with a message.
    test::write_file(test::client_world().app / "endpoints.json", R"({"FBR_REFERENCE_APIS": {"hs_codes": "x"}})");
    config::api_endpoints::reload_installation_file();
    const CheckResult missing = fbr_api().test_connection();
    EXPECT_FALSE(missing.valid);
    EXPECT_FALSE(missing.message.empty());
}

TEST_F(DiagnosticsTest, TestAuthenticationAsksWithTheProbeNumberAndReadsOnlyTheStatus) {
    test::LogCapture log;
    EXPECT_EQ(fbr_api().test_authentication().message, "API token is valid");
    const auto sent = fake().requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, FakeFbrServer::REGISTRATION_TYPE);
    // The fixed probe number is sent as this exact JSON text, spacing included.
    EXPECT_EQ(sent[0].body, R"({"Registration_No": "0000000"})");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + fake().valid_token());

    // A token the gateway does not accept gets the same answer as an empty token.
    database::db().save_setting("auth_token", "pasted-sandbox-token");
    const CheckResult rejected = fbr_api().test_authentication();
    EXPECT_FALSE(rejected.valid);
    EXPECT_EQ(rejected.message, "Invalid or expired API token");
    database::db().save_setting("auth_token", "");
    EXPECT_EQ(fbr_api().test_authentication().message, "Invalid or expired API token");

    fake().set_answer(FakeFbrServer::REGISTRATION_TYPE, fake_fbr::json(403, "forbidden"));
    // Any status other than the accepted and rejected ones is reported with its number.
    EXPECT_EQ(fbr_api().test_authentication().message, "Unexpected response: 403");
    fake().set_answer(FakeFbrServer::REGISTRATION_TYPE, fake_fbr::json(200, "not json"));
    // Only the status is read, so a body that is not JSON still counts as valid.
    EXPECT_EQ(fbr_api().test_authentication().message, "API token is valid");
    fake().set_answer(FakeFbrServer::REGISTRATION_TYPE, fake_fbr::dropped());
    const CheckResult dropped = fbr_api().test_authentication();
    EXPECT_FALSE(dropped.valid);
    // rfind with position 0 checks the prefix, so only the start of the message is fixed.
    EXPECT_EQ(dropped.message.rfind("Test failed: ", 0), 0u) << dropped.message;
    // The token test writes nothing to the log.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DiagnosticsTest, TheStatusReportProbesAllThreeInItsKeyOrder) {
    fake().set_answer(FakeFbrServer::PROVINCES, fake_fbr::json(200, fake_fbr::provinces_body()));
    const json::Value report = fbr_api().get_api_status();
    std::vector<std::string> keys;
    for (const auto& [key, value] : report.items()) keys.push_back(key);
    // Keys come out in the order they were inserted, not sorted.
    EXPECT_EQ(keys, (std::vector<std::string>{"timestamp", "reference_api", "invoice_api", "auth_status", "last_sync"}));
    const std::string stamp = report["timestamp"].get<std::string>();
    // "YYYY-MM-DDTHH:MM:SS" is 19 characters; a nonzero microsecond fraction adds ".ffffff" for
    // 26.
    EXPECT_TRUE(stamp.size() == 19 || stamp.size() == 26) << stamp;
    EXPECT_EQ(stamp.substr(10, 1), "T");
    EXPECT_EQ(json::dumps(report["reference_api"]), R"j({"status": "online", "message": "Connected (Status: 200)"})j");
    // A GET to the post endpoint, which takes POST: refused, and so online.
    EXPECT_EQ(json::dumps(report["invoice_api"]), R"j({"status": "online", "message": "Connected (Status: 405)"})j");
    EXPECT_EQ(json::dumps(report["auth_status"]), R"j({"status": "valid", "message": "API token is valid"})j");
    // Only its kind is checked here.
    EXPECT_TRUE(report["last_sync"].is_object());
    const auto sent = fake().requests();
    ASSERT_EQ(sent.size(), 3u);
    // The second probe goes to the invoice endpoint, which with an empty environment is the
    // sandbox one.
    EXPECT_EQ(sent[1].path, FakeFbrServer::POST_SANDBOX);
    EXPECT_EQ(sent[1].method, "GET");

    database::db().save_setting("environment", "production");
    database::db().save_setting("auth_token", "wrong");
    fake().clear_requests();
    const json::Value production = fbr_api().get_api_status();
    // With production set, the invoice probe moves to the production endpoint.
    EXPECT_EQ(fake().requests().at(1).path, FakeFbrServer::POST_PRODUCTION);
    EXPECT_EQ(json::dumps(production["auth_status"]), R"j({"status": "invalid", "message": "Invalid or expired API token"})j");

    database::db().save_setting("environment", "elsewhere");
    // An environment that is neither empty, sandbox nor production makes the report throw.
    EXPECT_THROW(fbr_api().get_api_status(), std::out_of_range);
}

TEST(SyncTimeText, IsoLocalTimeLeavesOffAZeroFraction) {
    // Rounding down to whole seconds before casting to microseconds leaves a fraction of zero.
    const auto base = std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    const std::string whole = to_iso_local(base);
    EXPECT_EQ(whole.size(), 19u);
    // 42 microseconds give a six-digit fraction with leading zeros, ".000042".
    EXPECT_EQ(to_iso_local(base + std::chrono::microseconds(42)), whole + ".000042");
}

}  // namespace
}  // namespace quorvex::drovane
