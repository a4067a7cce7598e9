#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "utils/frozen_path.h"
#include "utils/network_probes.h"

using namespace quorvex::utils::helpers;
using quorvex::log::Level;
using quorvex::test::LogCapture;
using quorvex::test::TempDir;

namespace {

// An echo service on 127.0.0.1 with an answer for each case, and an installation file pointing the
// probes at it.
class NetworkProbes : public testing::Test {
protected:
    void SetUp() override {
        // "/ip" answers with spaces and a newline around the address, so tests can see that the
        // body is not trimmed.
        server_.Get("/ip", [](const httplib::Request&, httplib::Response& res) { res.set_content(" 203.0.113.7\n", "text/plain"); });
        server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("busy", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/ip");
            res.set_content("moved", "text/plain");
        });
        // "/slow" blocks until release_ is set under mutex_, which only TearDown does, so a probe
        // must give up on its own time-out.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // The port is chosen by the system; a value that is not positive means the bind failed.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the server runs would be lost and leave the thread listening.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The probes resolve endpoints.json relative to this application path, here the temporary
        // folder.
        quorvex::utils::frozen_path::set_app_path(app_.path());
    }
    // The /slow handler is released before stop() so the server is not left waiting on a blocked
    // request. Removing the file and reloading keeps this test's endpoints from reaching later
    // ones.
    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
        std::filesystem::remove(app_ / "endpoints.json");
        quorvex::config::api_endpoints::reload_installation_file();
    }
    void point_at(const std::string& ip_path, const std::string& check_url = "") {
        const std::string base = "http://127.0.0.1:" + std::to_string(port_);
        std::string text = R"({"PUBLIC_IP_URL": ")" + base + ip_path + "\"";
        if (!check_url.empty()) text += R"(, "CONNECTIVITY_CHECK_URL": ")" + check_url + "\"";
        quorvex::test::write_file(app_ / "endpoints.json", text + "}");
        quorvex::config::api_endpoints::reload_installation_file();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Members are destroyed in reverse order, so the folder outlives the server and its thread.
    TempDir app_{"app"};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// A port on 127.0.0.1 that nothing listens on: bound once, then closed.
int closed_port() {
    // Binding to port 0 makes the system pick a free port, and getsockname reads it back. Closing
    // the socket leaves a port that refuses connections; 1 is returned if the bind fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 1;
}

}  // namespace

// The body comes back byte for byte whatever the status: 503 gives "busy" and 302 gives "moved".
TEST_F(NetworkProbes, PublicAddressIsTheBodyAsReceivedWhateverTheStatus) {
    const struct { const char* path; const char* body; } cases[] = {
        {"/ip", " 203.0.113.7\n"}, {"/error", "busy"}, {"/moved", "moved"},  // redirects are not followed
    };
    for (const auto& c : cases) {
        point_at(c.path);
        EXPECT_EQ(get_public_ip(), c.body) << c.path;
    }
}

// http_proxy points at a refusing port and both spellings of no_proxy are given nullptr, yet both
// probes still reach the local server, so the loopback address is contacted without the proxy.
TEST_F(NetworkProbes, TheMachineItselfIsReachedWithoutTheProxy) {
    const std::string proxy_url = "http://127.0.0.1:" + std::to_string(closed_port());
    const quorvex::test::ScopedEnv proxy("http_proxy", proxy_url.c_str());
    const quorvex::test::ScopedEnv no_proxy("no_proxy", nullptr);
    const quorvex::test::ScopedEnv no_proxy_upper("NO_PROXY", nullptr);
    point_at("/ip", base() + "/ip");
    EXPECT_EQ(get_public_ip(), " 203.0.113.7\n");
    EXPECT_TRUE(is_internet_available());
}

// A refused connection gives "Offline" and a debug-level record.
TEST_F(NetworkProbes, NoConnectionMeansOffline) {
    LogCapture log;
    quorvex::test::write_file(app_ / "endpoints.json",
                              R"({"PUBLIC_IP_URL": "http://127.0.0.1:)" + std::to_string(closed_port()) + R"(/ip"})");
    quorvex::config::api_endpoints::reload_installation_file();
    EXPECT_EQ(get_public_ip(), "Offline");
    EXPECT_TRUE(log.contains(Level::Debug, "Could not connect to IP service"));
}

// The request blocks until TearDown, so the answer "Offline" comes from the probe's time-out, with
// a debug-level record.
TEST_F(NetworkProbes, SilentServiceTimesOutAfterFiveSeconds) {
    point_at("/slow");
    LogCapture log;
    EXPECT_EQ(get_public_ip(), "Offline");
    EXPECT_TRUE(log.contains(Level::Debug, "Public IP request timed out"));
}

// An unknown scheme is neither a refusal nor a time-out, so the probe logs it at error level.
TEST_F(NetworkProbes, OtherFailuresAreLoggedAsErrors) {
    quorvex::test::write_file(app_ / "endpoints.json", R"({"PUBLIC_IP_URL": "gopherish://127.0.0.1/ip"})");
    quorvex::config::api_endpoints::reload_installation_file();
    LogCapture log;
    EXPECT_EQ(get_public_ip(), "Offline");
    EXPECT_TRUE(log.contains(Level::Error, "Error getting public IP: "));
}

TEST_F(NetworkProbes, InternetCheckAndNetworkInfo) {
    point_at("/ip", base() + "/ip");
    EXPECT_TRUE(is_internet_available());
    const auto [local, public_ip] = get_network_info();
    EXPECT_EQ(public_ip, " 203.0.113.7\n");
    in_addr parsed{};
    // The local address is either "Unknown" or a dotted IPv4 address.
    EXPECT_TRUE(local == "Unknown" || inet_pton(AF_INET, local.c_str(), &parsed) == 1) << local;

    // Pointing the connectivity check at a refusing port turns the internet check false.
    point_at("/ip", "http://127.0.0.1:" + std::to_string(closed_port()) + "/");
    EXPECT_FALSE(is_internet_available());
}
