#pragma once
// The program's one HTTP layer, over libcurl: the tax-authority client and the address and
// reachability probes send through it.
//
// Every call makes its own transfer handle, so any number of threads may send at once; nothing
// (cookies, connections, handles) outlives a call. The server's certificate and host name are always
// verified, redirects are never followed (a 3xx answer is returned as it is), only http and https are
// spoken and nothing is traced. One time-out bounds connecting and every wait for data: the call fails
// when no byte has moved for that long, however long the whole answer takes, unless the request also
// bounds the whole exchange. Proxies are those of the environment (http_proxy, https_proxy, no_proxy)
// unless the request names the hosts to reach without one.
//
// Errors: a refused request, a time-out, a failed or lost connection and every other transport
// failure throw; any HTTP answer, whatever its status, is returned. No header value ever appears in
// an error text: a header holding a control character (CR, LF, tab, ...) is refused by name before
// anything is sent.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvex_common_export.h"

namespace quorvex::http {

// Header name and value, in the order sent.
using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method = "GET";  // "GET", "POST" or "HEAD" (no body is asked for)
    std::string url;
    Headers headers;
    std::string body;  // sent only with POST
    double timeout_seconds = 30.0;
    // When above 0, the whole exchange fails with TimeoutError once it has lasted this long.
    double total_timeout_seconds = 0.0;
    // An answer whose body grows beyond this many bytes fails with Error.
    std::size_t max_body_bytes = 64u * 1024u * 1024u;
    // When not empty, the hosts reached without a proxy, comma-separated ("127.0.0.1,localhost,::1"),
    // in place of the no_proxy environment variable.
    std::string no_proxy;
};

struct Response {
    long status = 0;
    Headers headers;  // as received, names in the server's spelling
    std::string body;
};

// Any failure to get an answer.
class QUORVEX_COMMON_EXPORT Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Connecting, or a wait for data, took longer than the time-out.
class QUORVEX_COMMON_EXPORT TimeoutError : public Error {
public:
    using Error::Error;
};

// The server could not be reached, the connection or its TLS handshake failed, or the connection
// broke before the whole answer arrived.
class QUORVEX_COMMON_EXPORT ConnectionError : public Error {
public:
    using Error::Error;
};

// Sends one request and waits for its whole answer. Blocks the calling thread; thread-safe.
QUORVEX_COMMON_EXPORT Response send(const Request& request);

// True when the HTTP library in use speaks https (it was built with TLS). Thread-safe; never throws.
QUORVEX_COMMON_EXPORT bool https_available() noexcept;

}  // namespace quorvex::http
