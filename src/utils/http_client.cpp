/*
 * Sends one HTTP request per call over libcurl, with a fresh easy handle and multi handle that are
 * both freed on return. send checks the request, sets the handle up and attaches it to the multi
 * handle. It then drives the transfer in its own poll loop, ending it once no byte has moved for
 * the time-out after connecting. Every callback shares one Transfer through its user pointer,
 * recording the body, headers, connection and time of last activity. The finished CURLcode is
 * finally mapped onto TimeoutError, ConnectionError or Error.
 */
#include "utils/http_client.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>

#include <strings.h>

#include <curl/curl.h>

#include "config/settings.h"
#include "utils/number_text.h"

namespace quorvex::http {
namespace {

using Clock = std::chrono::steady_clock;

// libcurl's global state is set up once and never torn down: worker threads may still be sending
// while the process exits.
void ensure_curl_ready() {
    // If curl_global_init fails, the throw leaves the once_flag unset, so a later call tries the
    // initialisation again.
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Error("The HTTP library could not be initialised");
    });
}

// Bytes 0x00 to 0x1F and DEL count as control characters; bytes from 0x80 up, as in UTF-8 text,
// pass.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// A header value with CR or LF could smuggle further headers or a second request; other control
// characters have no place in a header either. The value is never quoted in the message: it may be
// the Bearer token.
void check_headers(const Headers& headers) {
    for (const auto& [name, value] : headers) {
        // A name must be non-empty and hold no control character, colon or space, because any of
        // these would change how the header line is split.
        const bool bad_name = name.empty() || std::any_of(name.begin(), name.end(), [](unsigned char c) {
            return is_control(c) || c == ':' || c == ' ';
        });
        if (bad_name) throw Error("A request header has an invalid name; the request was not sent");
        if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return is_control(c); }))
            throw Error("The header " + name + " holds a control character; the request was not sent");
    }
}

// Per-call state shared by all callbacks: request gives max_body_bytes, connected is set by
// on_connected, and last_activity is what the poll loop measures idleness against.
struct Transfer {
    const Request* request = nullptr;
    Response response;
    bool body_too_large = false;
    bool connected = false;
    Clock::time_point last_activity = Clock::now();
    curl_off_t last_down = 0;
    curl_off_t last_up = 0;
};

// Returning fewer bytes than were passed aborts the transfer; body_too_large lets send tell this
// abort apart from other write errors. E.g. with a limit of 10 bytes, 8 already held and a chunk
// of 3, 11 > 10 stops it, while exactly 10 is accepted.
size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->response.body.size() + bytes > transfer->request->max_body_bytes) {
        transfer->body_too_large = true;
        return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
    }
    transfer->response.body.append(data, bytes);
    transfer->last_activity = Clock::now();
    return bytes;
}

// Trailing CR, LF, spaces and tabs and leading spaces and tabs are removed, so "Name:  value\r\n"
// yields "value".
std::string trim_line(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return std::string(text);
}

// libcurl calls this once per header line, including the status line and the blank line that ends
// the headers; that blank line has no colon and is skipped.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    transfer->last_activity = Clock::now();
    const std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->response.headers.clear();  // a new status line (after a 100 Continue) starts afresh
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    std::string name = trim_line(line.substr(0, colon));
    std::string value = trim_line(line.substr(colon + 1));
    // A large list arrives in one buffer rather than through repeated growth (bounded by the limit).
    if (strcasecmp(name.c_str(), "Content-Length") == 0) {
        // Space is reserved only for a declared length within max_body_bytes, so a huge or
        // unreadable Content-Length never forces a large allocation.
        const auto length = numbers::read_number(value);
        if (length && *length > 0 && *length <= static_cast<double>(transfer->request->max_body_bytes))
            transfer->response.body.reserve(static_cast<std::size_t>(*length));
    }
    transfer->response.headers.emplace_back(std::move(name), std::move(value));
    return bytes;
}

// Called once the connection stands, before the request goes out: from here on the time-out
// bounds each wait for data.
int on_connected(void* user, char*, char*, int, int) {
    // Registered as libcurl's pre-request callback; returning CURL_PREREQFUNC_OK lets the request
    // go ahead.
    auto* transfer = static_cast<Transfer*>(user);
    transfer->connected = true;
    transfer->last_activity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// libcurl calls this regularly even when nothing moves, so only a change in the byte counts counts
// as activity; otherwise a stalled transfer would never look idle. Returning 0 continues the
// transfer.
int on_progress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* transfer = static_cast<Transfer*>(user);
    if (down != transfer->last_down || up != transfer->last_up) {
        transfer->last_down = down;
        transfer->last_up = up;
        transfer->last_activity = Clock::now();
    }
    return 0;
}

// The codes send reports as ConnectionError: name resolution, connecting, the TLS handshake and
// certificate checks, and a connection that sent nothing or broke mid-transfer.
bool is_connection_failure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_QUIC_CONNECT_ERROR:
            return true;
        default:
            return false;
    }
}

// Prefers the more specific text libcurl wrote into the error buffer, falling back to the generic
// message for the code.
std::string describe(CURLcode code, const char* detail) {
    if (detail && *detail) return detail;
    return curl_easy_strerror(code);
}

// Rounds to milliseconds and strips trailing zeros and a bare dot, e.g. 30.0 gives "30.000000" and
// then "30", and 2.5 gives "2.5".
std::string seconds_text(double seconds) {
    const double rounded = std::round(seconds * 1000.0) / 1000.0;
    std::string text = std::to_string(rounded);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Keeps the easy handle attached to the multi handle for the scope of one transfer.
class Attachment {
public:
    // Throws if the handle cannot be added. Declared after the easy and multi handles in send, it
    // is destroyed first, so the easy handle is removed before either is cleaned up.
    Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) throw Error("The HTTP request could not be started");
    }
    ~Attachment() { curl_multi_remove_handle(multi_, easy_); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    CURLM* multi_;
    CURL* easy_;
};

}  // namespace

Response send(const Request& request) {
    check_headers(request.headers);
    // Only these three methods have a branch that configures libcurl below.
    if (request.method != "GET" && request.method != "POST" && request.method != "HEAD")
        throw Error("Unsupported HTTP method " + request.method);
    // Written as a negated comparison so that NaN also fails both checks.
    if (!(request.timeout_seconds > 0)) throw Error("The request time-out must be above 0 seconds");
    if (!(request.total_timeout_seconds >= 0)) throw Error("The total time-out must not be below 0 seconds");
    ensure_curl_ready();

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) throw Error("The HTTP request could not be created");

    curl_slist* raw_list = nullptr;
    std::unique_ptr<curl_slist, ListDeleter> header_list;
    // curl_slist_append returns the list head, or null while leaving the old list intact.
    // unique_ptr::reset frees its old pointer even when it equals the new one, so release comes
    // first; header_list then owns the whole list, and an exception frees it.
    auto add_header = [&](const std::string& line) {
        curl_slist* grown = curl_slist_append(raw_list, line.c_str());
        if (!grown) throw Error("The HTTP request could not be created");
        raw_list = grown;
        header_list.release();
        header_list.reset(raw_list);
    };
    // libcurl sends "Name;" as a header with an empty value, whereas "Name:" with nothing after it
    // would remove the header.
    for (const auto& [name, value] : request.headers) add_header(value.empty() ? name + ";" : name + ": " + value);
    add_header("Expect:");  // no 100-continue round trip before a body

    Transfer transfer;
    transfer.request = &request;
    // libcurl writes failure details here; the buffer must live until the transfer ends, which it
    // does on this stack frame.
    char detail[CURL_ERROR_SIZE] = {0};
    const auto timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(request.timeout_seconds));
    // Rounded up to whole milliseconds with at least 1, e.g. 30.0 s gives 30000 ms and 0.0004 s
    // gives 1 ms.
    const long timeout_ms = std::max(1L, static_cast<long>(std::ceil(request.timeout_seconds * 1000.0)));
    // Never destroyed, like everything a detached worker may still touch while the process ends.
    static const std::string* const user_agent = new std::string("QuorvexFBR/" + std::string(config::settings::APP_VERSION));

    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    // Keeps libcurl from using signals for its time-outs, which multi-threaded callers require.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    // The encodings every gateway offers cheaply; a brotli answer costs the server far more time
    // than it saves on a 2 MB list.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent->c_str());
    // The list is only referenced, so header_list must and does outlive the transfer.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list.get());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, on_connected);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer);
    // Progress reporting must be switched on for on_progress to be called at all.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // The explicit size allows binary bodies with zero bytes; libcurl reads the data in place,
        // and request outlives this call.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    if (request.total_timeout_seconds > 0) {
        // This whole-exchange limit is enforced by libcurl itself and surfaces as
        // CURLE_OPERATION_TIMEDOUT below.
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                         std::max(1L, static_cast<long>(std::ceil(request.total_timeout_seconds * 1000.0))));
    }
    if (!request.no_proxy.empty()) curl_easy_setopt(h, CURLOPT_NOPROXY, request.no_proxy.c_str());

    // Our own loop rather than curl_easy_perform, so that a stalled wait for data ends when the
    // time-out runs out rather than at libcurl's next once-a-second check.
    const Attachment attachment(multi.get(), h);
    // Reset here so that the time spent setting up the handle never counts as idleness.
    transfer.last_activity = Clock::now();
    bool stalled = false;
    int running = 1;
    while (true) {
        const CURLMcode step = curl_multi_perform(multi.get(), &running);
        if (step != CURLM_OK) throw Error(curl_multi_strerror(step));
        if (running == 0) break;
        const auto idle = Clock::now() - transfer.last_activity;
        // Idleness is judged only after on_connected has fired; while connecting,
        // CURLOPT_CONNECTTIMEOUT_MS applies.
        if (transfer.connected && idle >= timeout) {
            stalled = true;
            break;
        }
        // Before the connection stands, libcurl's connect time-out decides.
        const auto left = transfer.connected ? timeout - idle : timeout;
        // The remaining time plus 1 ms, clamped to 1 to 1000 ms. E.g. with 30 s and 29.9995 s
        // idle, 0.5 ms truncates to 0 and gives 1; before connecting, 30000 + 1 becomes 1000, so
        // the loop wakes at least once a second.
        const int wait_ms = static_cast<int>(std::clamp<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1, 1, 1000));
        const CURLMcode waited = curl_multi_poll(multi.get(), nullptr, 0, wait_ms, nullptr);
        if (waited != CURLM_OK) throw Error(curl_multi_strerror(waited));
    }
    if (stalled) throw TimeoutError("Read timed out: no data from the server for " + seconds_text(request.timeout_seconds) + " seconds");

    CURLcode code = CURLE_OK;
    int queued = 0;
    // Drains every queued message; code stays CURLE_OK when none reports this handle done.
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == h) code = message->data.result;
    }
    // Order matters: a time-out wins, then the size limit (which libcurl reports as a write
    // error), then the connection failures, then everything else.
    if (code == CURLE_OPERATION_TIMEDOUT) throw TimeoutError(describe(code, detail));
    if (transfer.body_too_large)
        throw Error("The answer is larger than " + std::to_string(request.max_body_bytes) + " bytes");
    if (is_connection_failure(code)) throw ConnectionError(describe(code, detail));
    if (code != CURLE_OK) throw Error(describe(code, detail));

    // Read only after a clean finish, so every returned Response carries the status libcurl
    // recorded.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    return std::move(transfer.response);
}

bool https_available() noexcept {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // protocols is a null-terminated array of names; the SSL feature bit and an "https" entry must
    // both be present.
    if (!info || !(info->features & CURL_VERSION_SSL) || !info->protocols) return false;
    for (const char* const* protocol = info->protocols; *protocol; ++protocol)
        if (std::string_view(*protocol) == "https") return true;
    return false;
}

}  // namespace quorvex::http
