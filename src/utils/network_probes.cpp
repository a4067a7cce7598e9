/*
 * Finds the machine's local and public addresses and checks reachability. The local address comes
 * from the host name through getaddrinfo. The public address and the check each come from one
 * request through http::send. Every failure is caught and turned into "Unknown", "Offline" or
 * false.
 */
#include "utils/network_probes.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include "config/api_endpoints.h"
#include "utils/http_client.h"
#include "utils/log.h"

namespace quorvex::utils::helpers {
namespace {

// The machine itself is never reached through a proxy.
constexpr const char* LOOPBACK_HOSTS = "127.0.0.1,localhost,::1";

}  // namespace

std::string get_local_ip() {
    char host[256] = {};
    // Passing one byte less than the buffer keeps its last byte zero, so host stays terminated
    // even if the name is truncated.
    if (gethostname(host, sizeof host - 1) != 0) {
        log::error(std::string("Error getting local IP: ") + std::strerror(errno));
        return "Unknown";
    }
    addrinfo hints{};
    // IPv4 only, so a host name with only IPv6 addresses gives "Unknown".
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    const int status = getaddrinfo(host, nullptr, &hints, &results);
    if (status != 0 || results == nullptr) {
        log::debug(std::string("Could not get local IP: ") + (status != 0 ? gai_strerror(status) : "no address"));
        return "Unknown";
    }
    char text[INET_ADDRSTRLEN] = {};
    // Only the first result is used. With AF_INET each result's address is a sockaddr_in.
    const auto* address = reinterpret_cast<const sockaddr_in*>(results->ai_addr);
    const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    // errno is saved before freeaddrinfo runs, so the message reports inet_ntop's error.
    const int saved = errno;
    freeaddrinfo(results);
    if (!ok) {
        log::error(std::string("Error getting local IP: ") + std::strerror(saved));
        return "Unknown";
    }
    return text;
}

std::string get_public_ip() {
    try {
        http::Request request;
        request.url = config::api_endpoints::PUBLIC_IP_URL();
        request.timeout_seconds = 5.0;
        request.no_proxy = LOOPBACK_HOSTS;
        // The body is returned as received, with no trimming and no check that it is an address.
        return http::send(request).body;
    } catch (const http::TimeoutError&) {
        log::debug("Public IP request timed out");
    } catch (const http::ConnectionError&) {
        log::debug("Could not connect to IP service");
    } catch (const std::exception& e) {
        log::error(std::string("Error getting public IP: ") + e.what());
    }
    return "Offline";
}

std::pair<std::string, std::string> get_network_info() { return {get_local_ip(), get_public_ip()}; }

bool is_internet_available() {
    try {
        http::Request request;
        request.method = "HEAD";
        request.url = config::api_endpoints::CONNECTIVITY_CHECK_URL();
        request.timeout_seconds = 3.0;
        // The total timeout is also set to 3 s, so the whole request is bounded, not just each
        // step.
        request.total_timeout_seconds = 3.0;
        request.no_proxy = LOOPBACK_HOSTS;
        // Any status counts as reachable; only an exception, such as a timeout or a refused
        // connection, gives false.
        http::send(request);  // any answer, whatever its status
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quorvex::utils::helpers
