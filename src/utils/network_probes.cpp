#include "utils/network_probes.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netdb.h>
#include <unistd.h>

#include "config/api_endpoints.h"
#include "utils/log.h"

namespace quorvex::utils::helpers {
namespace {

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

struct Easy {
    CURL* handle = curl_easy_init();
    ~Easy() {
        if (handle) curl_easy_cleanup(handle);
    }
};

// Options every probe shares: the time limit for connecting and for each wait for data, no
// redirects, certificate checks left on, and no proxy for the machine itself.
void common_options(CURL* curl, const std::string& url, long seconds, char* error_buffer) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds);
    // No byte arriving for `seconds` ends the transfer: the time limit of each read.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
}

bool is_connect_failure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string get_local_ip() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        log::error(std::string("Error getting local IP: ") + std::strerror(errno));
        return "Unknown";
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    const int status = getaddrinfo(host, nullptr, &hints, &results);
    if (status != 0 || results == nullptr) {
        log::debug(std::string("Could not get local IP: ") + (status != 0 ? gai_strerror(status) : "no address"));
        return "Unknown";
    }
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(results->ai_addr);
    const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    const int saved = errno;
    freeaddrinfo(results);
    if (!ok) {
        log::error(std::string("Error getting local IP: ") + std::strerror(saved));
        return "Unknown";
    }
    return text;
}

std::string get_public_ip() {
    init_curl_once();
    Easy easy;
    if (!easy.handle) {
        log::error("Error getting public IP: the HTTP client could not be started");
        return "Offline";
    }
    std::string body;
    char error_buffer[CURL_ERROR_SIZE] = {};
    common_options(easy.handle, config::api_endpoints::PUBLIC_IP_URL(), 5L, error_buffer);
    curl_easy_setopt(easy.handle, CURLOPT_WRITEFUNCTION, collect_body);
    curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(easy.handle);
    if (code == CURLE_OK) return body;
    if (code == CURLE_OPERATION_TIMEDOUT) {
        log::debug("Public IP request timed out");
    } else if (is_connect_failure(code)) {
        log::debug("Could not connect to IP service");
    } else {
        log::error(std::string("Error getting public IP: ") + (error_buffer[0] ? error_buffer : curl_easy_strerror(code)));
    }
    return "Offline";
}

std::pair<std::string, std::string> get_network_info() { return {get_local_ip(), get_public_ip()}; }

bool is_internet_available() {
    init_curl_once();
    Easy easy;
    if (!easy.handle) return false;
    char error_buffer[CURL_ERROR_SIZE] = {};
    common_options(easy.handle, config::api_endpoints::CONNECTIVITY_CHECK_URL(), 3L, error_buffer);
    curl_easy_setopt(easy.handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy.handle, CURLOPT_TIMEOUT, 3L);
    return curl_easy_perform(easy.handle) == CURLE_OK;
}

}  // namespace quorvex::utils::helpers
