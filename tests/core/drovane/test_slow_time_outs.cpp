// The fixed time-outs that do not follow the configured one: 10 s for the two diagnostics and 60 s
// for the HS-code list. Slow by nature (labelled "slow"); the waits run side by side.

#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "core/drovane/client_world.h"
#include "core/drovane/fbr_drovane.h"
#include "support/log_capture.h"

namespace quorvex::drovane {
namespace {

using test::FakeFbrServer;
namespace fake_fbr = test::fake_fbr;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// Fixture that only resets the client world; each test sets its own delayed answers.
class FixedTimeOutTest : public ::testing::Test {
protected:
    void SetUp() override { test::reset_client_world(); }
    FakeFbrServer& fake() { return test::client_world().fake; }
};

// The two diagnostics run on separate threads against 30 s delays. Finishing in under 20 s shows
// that they waited concurrently and that each gave up at its own 10 s limit.
TEST_F(FixedTimeOutTest, TheDiagnosticsGiveUpAfterTenSeconds) {
    fake().set_answer(FakeFbrServer::PROVINCES, fake_fbr::slow(seconds(30)));
    fake().set_answer(FakeFbrServer::REGISTRATION_TYPE, fake_fbr::slow(seconds(30)));
    const auto started = Clock::now();
    auto connection = std::async(std::launch::async, [] { return fbr_api().test_connection(); });
    auto authentication = std::async(std::launch::async, [] { return fbr_api().test_authentication(); });
    const CheckResult connected = connection.get();
    const CheckResult authenticated = authentication.get();
    const auto waited = Clock::now() - started;
    EXPECT_FALSE(connected.valid);
    EXPECT_EQ(connected.message, "Connection timed out");
    EXPECT_FALSE(authenticated.valid);
    // rfind from position 0 tests that the message starts with "Test failed: ".
    EXPECT_EQ(authenticated.message.rfind("Test failed: ", 0), 0u) << authenticated.message;
    EXPECT_NE(authenticated.message.find("timed out"), std::string::npos) << authenticated.message;
    // The 9.9 s bound leaves 100 ms of slack below the 10 s limit for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    EXPECT_LT(waited, seconds(20));
}

// The HS-code sync keeps a longer fixed limit of 60 s, with its own message and log line. The 90 s
// delay lies beyond it.
TEST_F(FixedTimeOutTest, TheHsCodeListGivesUpAfterSixtySeconds) {
    fake().set_answer(FakeFbrServer::HS_CODES, fake_fbr::slow(seconds(90)));
    test::LogCapture log;
    const auto started = Clock::now();
    const CheckResult result = fbr_api().sync_hs_codes();
    const auto waited = Clock::now() - started;
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(result.message, "Request timed out (HS codes sync may take longer)");
    EXPECT_TRUE(log.contains(log::Level::Error, "HS code sync timed out"));
    // The bounds of 59.9 s and 75 s bracket the 60 s limit.
    EXPECT_GE(waited, std::chrono::milliseconds(59900));
    EXPECT_LT(waited, seconds(75));
}

}  // namespace
}  // namespace quorvex::drovane
