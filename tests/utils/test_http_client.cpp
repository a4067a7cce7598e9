// The HTTP layer against the fake gateway: what goes out, what comes back, and how each way of
// failing is reported.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utils/http_client.h"
#include "support/fake_fbr_server.h"
#include "support/scoped_env.h"

namespace quorvex::http {
namespace {

using test::FakeFbrServer;
namespace fake_fbr = test::fake_fbr;
using Clock = std::chrono::steady_clock;

// Each test gets a fresh fake gateway, so the recorded requests start empty. post() builds a POST
// to the validation path with a JSON content type and the fake's accepted bearer token; headers[1]
// is the Authorization entry, which a later test overwrites.
class HttpClientTest : public ::testing::Test {
protected:
    FakeFbrServer fake;

    Request post(std::string body, double timeout = 2.0) {
        Request request;
        request.method = "POST";
        request.url = fake.url(FakeFbrServer::VALIDATE_SANDBOX);
        request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + fake.valid_token()}};
        request.body = std::move(body);
        request.timeout_seconds = timeout;
        return request;
    }
};

// The body must arrive byte for byte, with exactly the headers given and no Expect header added.
TEST_F(HttpClientTest, SendsMethodHeadersAndBodyExactly) {
    const std::string body = R"({"invoiceType": "Sale Invoice", "items": [{"rate": "18%"}]})";
    const Response response = send(post(body));
    EXPECT_EQ(response.status, 200);
    ASSERT_EQ(fake.requests().size(), 1u);
    const auto sent = fake.requests().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, FakeFbrServer::VALIDATE_SANDBOX);
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + fake.valid_token());
    EXPECT_FALSE(sent.header("Expect").has_value());
}

// A 500 comes back as an ordinary Response carrying its body and headers, not as an exception. The
// headers are name/value pairs scanned for Content-Type text/plain.
TEST_F(HttpClientTest, ReturnsEveryStatusWithItsBodyAndHeaders) {
    fake.set_answer(FakeFbrServer::VALIDATE_SANDBOX, fake_fbr::server_error());
    const Response response = send(post("{}"));
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "Internal Server Error");
    bool typed = false;
    for (const auto& [name, value] : response.headers) typed = typed || (name == "Content-Type" && value == "text/plain");
    EXPECT_TRUE(typed);
}

// The 302 is returned as it is, and the fake records a single request, so the Location target was
// never fetched.
TEST_F(HttpClientTest, DoesNotFollowRedirects) {
    test::FakeAnswer redirect = fake_fbr::json(302, "");
    redirect.headers = {{"Location", fake.url(FakeFbrServer::PROVINCES)}};
    fake.set_answer(FakeFbrServer::VALIDATE_SANDBOX, redirect);
    const Response response = send(post("{}"));
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(fake.requests().size(), 1u);
}

// Each token carries a control character: CR LF, LF, tab, NUL and DEL. The NUL case is built with
// an explicit length of 7, since a C string would stop at the NUL. The error must name the header
// but not repeat its value, and the fake must receive nothing.
TEST_F(HttpClientTest, RefusesHeadersWithControlCharactersWithoutSendingOrQuotingThem) {
    for (const std::string& token : std::vector<std::string>{"abc\r\nX-Injected: 1", "abc\ndef", "abc\tdef",
                                                              std::string("abc\0def", 7), "abc\x7f"}) {
        Request request = post("{}");
        request.headers[1].second = "Bearer " + token;
        try {
            send(request);
            ADD_FAILURE() << "a token with a control character was sent";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).find("abc"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Authorization"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fake.requests().empty());
}

// The fake stays silent for 10 s against a 1 s time-out, so the wait must be at least 950 ms
// (allowing for clock slack) and well under the 10 s.
TEST_F(HttpClientTest, ASilentServerTimesOutAfterTheTimeOut) {
    fake.set_answer(FakeFbrServer::VALIDATE_SANDBOX, fake_fbr::slow(std::chrono::seconds(10)));
    const auto started = Clock::now();
    EXPECT_THROW(send(post("{}", 1.0)), TimeoutError);
    const auto waited = Clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(950));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, TheTimeOutBoundsEachWaitNotTheWholeAnswer) {
    // Four pieces 0.4 s apart: 1.6 s in all under a 1 s time-out, never silent for 1 s.
    test::FakeAnswer trickle = fake_fbr::validate_success();
    trickle.trickle_gap = std::chrono::milliseconds(400);
    fake.set_answer(FakeFbrServer::VALIDATE_SANDBOX, trickle);
    const auto started = Clock::now();
    const Response response = send(post("{}", 1.0));
    // A time-out of 1 s yet at least 1.5 s elapsed with success, so the limit applies to each
    // silent wait.
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(1500));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, fake_fbr::validate_success().body);
}

// The failure must come before the 2 s time-out, so a dropped connection is reported at once
// rather than waited out.
TEST_F(HttpClientTest, ADroppedConnectionIsAConnectionFailure) {
    fake.set_answer(FakeFbrServer::VALIDATE_SANDBOX, fake_fbr::dropped());
    const auto started = Clock::now();
    EXPECT_THROW(send(post("{}", 2.0)), ConnectionError);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
}

TEST_F(HttpClientTest, ARefusedConnectionIsAConnectionFailure) {
    Request request = post("{}");
    request.url = FakeFbrServer::refused_url("/x");
    EXPECT_THROW(send(request), ConnectionError);
}

// The two narrower handlers come first so that a time-out or a connection failure fails the test
// even where those types are kinds of Error; the remaining failures must carry a non-empty
// message.
TEST_F(HttpClientTest, OtherFailuresAreNeitherTimeOutsNorConnectionFailures) {
    for (const std::string url : {"not a url", "ftp://127.0.0.1/x", "file:///etc/passwd", ""}) {
        Request request = post("{}");
        request.url = url;
        try {
            send(request);
            ADD_FAILURE() << url;
        } catch (const TimeoutError&) {
            ADD_FAILURE() << url;
        } catch (const ConnectionError&) {
            ADD_FAILURE() << url;
        } catch (const Error& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
}

// The fake has a JSON body set, but a HEAD exchange returns status 200 with an empty body.
TEST_F(HttpClientTest, AHeadRequestAsksForNoBody) {
    fake.set_answer(FakeFbrServer::PROVINCES, fake_fbr::json(200, R"([{"stateProvinceCode": 7}])"));
    Request request;
    request.method = "HEAD";
    request.url = fake.url(FakeFbrServer::PROVINCES);
    const Response response = send(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "");
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests().front().method, "HEAD");
}

TEST_F(HttpClientTest, ATotalTimeOutBoundsTheWholeExchange) {
    // The trickle is never silent for the 1 s of each wait, but takes 1.6 s in all.
    test::FakeAnswer trickle = fake_fbr::validate_success();
    trickle.trickle_gap = std::chrono::milliseconds(400);
    fake.set_answer(FakeFbrServer::VALIDATE_SANDBOX, trickle);
    Request request = post("{}", 1.0);
    // The whole exchange is capped at 0.8 s, so the 1.6 s trickle must fail with a time-out before
    // it completes.
    request.total_timeout_seconds = 0.8;
    const auto started = Clock::now();
    EXPECT_THROW(send(request), TimeoutError);
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(1500));
}

// http_proxy points at an address that refuses connections, and both spellings of no_proxy are
// given nullptr so neither exempts the fake's host. The first send must go through the proxy and
// fail without reaching the fake; the request's own no_proxy list then lets the second send go
// direct.
TEST_F(HttpClientTest, TheEnvironmentsProxyIsUsedUnlessTheRequestNamesTheHost) {
    const test::ScopedEnv proxy("http_proxy", FakeFbrServer::refused_url("").c_str());
    const test::ScopedEnv no_proxy("no_proxy", nullptr);
    const test::ScopedEnv no_proxy_upper("NO_PROXY", nullptr);
    fake.set_answer(FakeFbrServer::PROVINCES, fake_fbr::json(200, "[]"));
    Request request;
    request.url = fake.url(FakeFbrServer::PROVINCES);
    EXPECT_THROW(send(request), ConnectionError);  // the proxy refuses the connection
    EXPECT_TRUE(fake.requests().empty());
    request.no_proxy = "127.0.0.1,localhost,::1";
    EXPECT_EQ(send(request).status, 200);
    EXPECT_EQ(fake.requests().size(), 1u);
}

// A 5000-byte body fails under a 4096-byte limit but passes at exactly 5000, so a body the size of
// the limit is accepted.
TEST_F(HttpClientTest, AnAnswerBeyondTheBodyLimitFails) {
    fake.set_answer(FakeFbrServer::PROVINCES, fake_fbr::json(200, std::string(5000, 'x')));
    Request request;
    request.url = fake.url(FakeFbrServer::PROVINCES);
    request.max_body_bytes = 4096;
    EXPECT_THROW(send(request), Error);
    request.max_body_bytes = 5000;
    EXPECT_EQ(send(request).body.size(), 5000u);
}

}  // namespace
}  // namespace quorvex::http
