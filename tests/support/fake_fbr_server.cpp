#include "support/fake_fbr_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "utils/json_text.h"

namespace quorvex::test {

// Matches header names without regard to case, so "authorization" finds "Authorization". The first
// matching entry in recorded order wins, and the result is nullopt when no entry matches.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    auto same = [&](const std::string& other) {
        // The size check comes first, so std::equal never reads past the end of name.
        return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   // The cast to unsigned char keeps std::tolower defined for bytes above 127.
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const auto& [key, value] : headers)
        if (same(key)) return value;
    return std::nullopt;
}

namespace fake_fbr {

// Sets only status and body; delay, drop, trickle gap and content type keep FakeAnswer's defaults.
FakeAnswer json(int status, std::string body) {
    FakeAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

FakeAnswer post_success() {
    return json(200,
                R"({"invoiceNumber":"7000007DI1747119701593","dated":"2025-05-13 12:01:41",)"
                R"("validationResponse":{"statusCode":"00","status":"Valid","error":"",)"
                R"("invoiceStatuses":[{"itemSNo":"1","statusCode":"00","status":"Valid",)"
                R"("invoiceNo":"7000007DI1747119701593-1","errorCode":"","error":""}]}})");
}

FakeAnswer validate_success() {
    return json(200,
                R"({"dated":"2025-05-13 13:13:07",)"
                R"("validationResponse":{"statusCode":"00","status":"Valid","errorCode":null,"error":"",)"
                R"("invoiceStatuses":[{"itemSNo":"1","statusCode":"00","status":"Valid","errorCode":null,"error":""}]}})");
}

// A rejection of the whole invoice: the top-level statusCode is "01" and invoiceStatuses is null,
// so there are no item entries.
FakeAnswer header_rejection() {
    return json(200,
                R"({"dated":"2025-05-13 13:09:05",)"
                R"("validationResponse":{"statusCode":"01","status":"Invalid","errorCode":"0052",)"
                R"("error":"Provide proper HS Code with invoice no. null","invoiceStatuses":null}})");
}

// The top-level statusCode stays "00" while the single item carries "01", so only a per-item check
// sees this rejection.
FakeAnswer line_rejection() {
    return json(200,
                R"({"dated":"2025-05-13 13:10:00",)"
                R"("validationResponse":{"statusCode":"00","status":"invalid","error":"",)"
                R"("invoiceStatuses":[{"itemSNo":"1","statusCode":"01","status":"Invalid","invoiceNo":null,)"
                R"("errorCode":"0046","error":"Provide rate."}]}})");
}

// The 401 the gateway sends when no usable bearer header arrives; gateway() returns it for a
// missing, empty or non-Bearer header.
FakeAnswer missing_credentials() {
    return json(401,
                R"({"fault":{"code":900902,"message":"Missing Credentials","description":"Required OAuth credentials )"
                R"(not provided. Make sure your API invocation call has a header: \"Authorization: Bearer ACCESS_TOKEN\""}})");
}

// The 401 the gateway sends for a well-formed bearer header whose token is not the valid one.
FakeAnswer invalid_credentials() {
    return json(401,
                R"({"fault":{"code":900901,"message":"Invalid Credentials","description":"Access failure for API: )"
                R"(/di_data/v1, version: v1 status: (900901) - Invalid Credentials. Make sure you have provided the )"
                R"(correct security credentials"}})");
}

// The body is plain text rather than JSON, so the content type is changed to match.
FakeAnswer server_error() {
    FakeAnswer answer = json(500, "Internal Server Error");
    answer.content_type = "text/plain";
    return answer;
}

// The commas before "}" and "]" make this body invalid to a strict JSON parser.
FakeAnswer trailing_commas() {
    return json(200,
                R"({"dated":"2025-05-13 13:13:07","validationResponse":{"statusCode":"00","status":"Valid",)"
                R"("error":"","invoiceStatuses":[{"itemSNo":"1","statusCode":"00",},],},})");
}

// Keeps the answer unchanged and only adds a delay; handle() waits out that delay before replying,
// or stops early if the server is shutting down.
FakeAnswer slow(std::chrono::milliseconds delay, FakeAnswer answer) {
    answer.delay = delay;
    return answer;
}

// The status is 200, but the drop flag makes handle() close the connection without sending a body.
FakeAnswer dropped() {
    FakeAnswer answer = json(200, "");
    answer.drop = true;
    return answer;
}

std::string provinces_body() {
    return R"([{"stateProvinceCode":2,"stateProvinceDesc":"BALOCHISTAN"},)"
           R"({"stateProvinceCode":4,"stateProvinceDesc":"AZAD JAMMU AND KASHMIR"},)"
           R"({"stateProvinceCode":5,"stateProvinceDesc":"CAPITAL TERRITORY"},)"
           R"({"stateProvinceCode":6,"stateProvinceDesc":"KHYBER PAKHTUNKHWA"},)"
           R"({"stateProvinceCode":7,"stateProvinceDesc":"PUNJAB"},)"
           R"({"stateProvinceCode":8,"stateProvinceDesc":"SINDH"},)"
           R"({"stateProvinceCode":9,"stateProvinceDesc":"GILGIT BALTISTAN"}])";
}

std::string uom_codes_body() {
    return R"([{"uoM_ID":3,"description":"MT"},{"uoM_ID":13,"description":"KG"},)"
           R"({"uoM_ID":50,"description":"Pcs"},{"uoM_ID":69,"description":"Numbers, pieces, units"},)"
           R"({"uoM_ID":77,"description":"Square Metre"}])";
}

std::string hs_codes_body() {
    return R"([{"hS_CODE":"8432.1010","description":"NUCLEAR REACTOR, BOILERS, MACHINERY AND MECHANICAL )"
           R"(APPLIANCES; PARTS THEREOF. - AGRICULTURAL, HORTICULTURAL OR FORESTRY MACHINERY FOR SOIL PREPARATION )"
           R"(OR CULTI- VATION; LAWN OR SPORTS GROUND ROLLERS. - CHISEL PLOUGHS"},)"
           R"({"hS_CODE":"0304.7400","description":"FISH AND CRUSTACEANS, MOLLUSCS AND OTHER AQUATIC INVERTEBRATES )"
           R"(- FISH FILLETS AND OTHER FISH MEAT (WHETHER OR NOT MINCED), FRESH, CHILLED OR FROZEN. - HAKE )"
           R"x((MERLUCCIUS SPP., UROPHYCIS SPP.)"},)x"
           R"({"hS_CODE":"0101.2100","description":"LIVE HORSES, ASSES, MULES AND HINNIES. - PURE-BRED BREEDING )"
           R"(ANIMALS"}])";
}

// Builds count entries with distinct codes. For example, i = 0 gives "0101.0000", and i = 250
// gives 101 + 2 = 103 and 250 % 10000 = 250, so "0103.0250". Every hundred entries share one
// heading number, i / 100.
std::string generated_hs_codes_body(int count) {
    json::Value list = json::Value::array();
    for (int i = 0; i < count; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%04d.%04d", 101 + i / 100, i % 10000);
        list.push_back({{"hS_CODE", code},
                        {"description", "GENERATED HEADING " + std::to_string(i / 100) +
                                            " - MACHINERY AND MECHANICAL APPLIANCES; PARTS THEREOF. - ITEM " +
                                            std::to_string(i)}});
    }
    return list.dump();
}

}  // namespace fake_fbr

namespace {

// The token accepted when none has been set; reset() restores it.
constexpr const char* DEFAULT_TOKEN = "fake-token-7000007";

// The gateway's 401 check, then the route's normal answer.
FakeAnswer gateway(const RecordedRequest& request, const std::string& valid_token, const FakeResponder& normal) {
    // Worked cases: no header, or exactly "Bearer " (size 7, not greater than 7), or "Basic x" all
    // give missing_credentials. "Bearer other" with a different token gives invalid_credentials.
    // The prefix check is case-sensitive.
    const auto authorization = request.header("Authorization");
    const std::string prefix = "Bearer ";
    if (!authorization || authorization->size() <= prefix.size() || authorization->rfind(prefix, 0) != 0)
        return fake_fbr::missing_credentials();
    if (authorization->substr(prefix.size()) != valid_token) return fake_fbr::invalid_credentials();
    return normal(request);
}

// Wall-clock milliseconds since the Unix epoch; currently 13 digits.
long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// An accepted post numbered as the authority numbers it: seller NTN, "DI", 13 digits of epoch ms.
FakeAnswer numbered_post(const RecordedRequest& request) {
    // A body that does not parse gets a 400 before any numbering happens.
    json::Value payload;
    try {
        payload = json::loads(request.body);
    } catch (const std::exception&) {
        return fake_fbr::json(400, R"({"error":"Request body is not JSON"})");
    }
    // Falls back to "0000000" when the body is not an object or sellerNTNCNIC is missing or not a
    // string.
    const std::string seller = payload.is_object() && payload.value("sellerNTNCNIC", json::Value()).is_string()
                                   ? payload["sellerNTNCNIC"].get<std::string>()
                                   : std::string("0000000");
    // Calls made within the same millisecond with the same seller produce the same number.
    const std::string number = seller + "DI" + std::to_string(now_ms());
    json::Value statuses = json::Value::array();
    // One status entry is produced per element of "items", and a missing or non-array "items"
    // gives none. For example, 3 items give itemSNo "1" to "3" with invoiceNo set to number-1,
    // number-2 and number-3.
    const std::size_t items = payload.is_object() && payload.contains("items") && payload["items"].is_array()
                                  ? payload["items"].size()
                                  : 0;
    for (std::size_t i = 1; i <= items; ++i)
        statuses.push_back({{"itemSNo", std::to_string(i)}, {"statusCode", "00"}, {"status", "Valid"},
                            {"invoiceNo", number + "-" + std::to_string(i)}, {"errorCode", ""}, {"error", ""}});
    // Only the number and the statuses vary; "dated" is a fixed string.
    json::Value answer = {{"invoiceNumber", number}, {"dated", "2025-05-13 12:01:41"},
                          {"validationResponse", {{"statusCode", "00"}, {"status", "Valid"}, {"error", ""},
                                                  {"invoiceStatuses", statuses}}}};
    return fake_fbr::json(200, answer.dump());
}

// Echoes Registration_No back as REGISTRATION_NO, or null when the body is not an object or lacks
// the key. The type is always "Registered".
FakeAnswer registration_type(const RecordedRequest& request) {
    json::Value asked;
    try {
        asked = json::loads(request.body);
    } catch (const std::exception&) {
        return fake_fbr::json(400, R"({"error":"Request body is not JSON"})");
    }
    const json::Value number = asked.is_object() ? asked.value("Registration_No", json::Value()) : json::Value();
    json::Value answer = {{"statuscode", "00"}, {"REGISTRATION_NO", number}, {"REGISTRATION_TYPE", "Registered"}};
    return fake_fbr::json(200, answer.dump());
}

// The HTTP method a path accepts, and the responder used once the token check passes.
struct Route {
    std::string method;
    FakeResponder normal;
};

// The sandbox and production paths share the same responders. std::less<> lets the map be searched
// without building a key string.
std::map<std::string, Route, std::less<>> gateway_routes() {
    // Each fixed route copies its body into its own closure once, when the route table is built.
    auto fixed = [](std::string body) { return [body](const RecordedRequest&) { return fake_fbr::json(200, body); }; };
    auto validation = [](const RecordedRequest&) { return fake_fbr::validate_success(); };
    return {
        {std::string(FakeFbrServer::POST_SANDBOX), {"POST", numbered_post}},
        {std::string(FakeFbrServer::POST_PRODUCTION), {"POST", numbered_post}},
        {std::string(FakeFbrServer::VALIDATE_SANDBOX), {"POST", validation}},
        {std::string(FakeFbrServer::VALIDATE_PRODUCTION), {"POST", validation}},
        {std::string(FakeFbrServer::PROVINCES), {"GET", fixed(fake_fbr::provinces_body())}},
        {std::string(FakeFbrServer::HS_CODES), {"GET", fixed(fake_fbr::hs_codes_body())}},
        {std::string(FakeFbrServer::UOM_CODES), {"GET", fixed(fake_fbr::uom_codes_body())}},
        {std::string(FakeFbrServer::REGISTRATION_TYPE), {"POST", registration_type}},
    };
}

}  // namespace

// State shared between the listener thread's handler calls and the test thread's public methods.
struct FakeFbrServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards overrides, recorded, valid_token and stopping. It is mutable so the const accessors
    // can lock it, and wake waits on it during delays and trickles.
    mutable std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::string valid_token = DEFAULT_TOKEN;
    // Built once and never changed; tests add behaviour through overrides instead.
    const std::map<std::string, Route, std::less<>> routes = gateway_routes();
    std::map<std::string, FakeResponder, std::less<>> overrides;
    std::vector<RecordedRequest> recorded;

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest request;
        request.method = req.method;
        request.path = req.path;
        // req.path excludes the query, so the text after "?" is kept separately from the raw
        // target.
        const auto mark = req.target.find('?');
        if (mark != std::string::npos) request.query = req.target.substr(mark + 1);
        for (const auto& [name, value] : req.headers) request.headers.emplace_back(name, value);
        request.body = req.body;

        // The responder runs outside the lock: a test's responder may wait for the test.
        FakeResponder responder;
        {
            std::lock_guard guard(lock);
            recorded.push_back(request);
            const auto route = routes.find(req.path);
            const auto custom = overrides.find(req.path);
            // An override wins over everything else, so it skips both the method check and the
            // token check.
            if (custom != overrides.end()) {
                responder = custom->second;
            } else if (route == routes.end()) {
                responder = [](const RecordedRequest&) { return fake_fbr::json(404, R"({"error":"Not Found"})"); };
            } else if (route->second.method != req.method) {
                responder = [](const RecordedRequest&) { return fake_fbr::json(405, R"({"error":"Method Not Allowed"})"); };
            } else {
                // The token is copied while the lock is held, so a set_valid_token call that
                // arrives mid-request does not affect this request.
                responder = [token = valid_token, normal = route->second.normal](const RecordedRequest& r) {
                    return gateway(r, token, normal);
                };
            }
        }
        const FakeAnswer answer = responder(request);
        // The predicate ends the wait as soon as stopping is set, so destroying the server does
        // not wait out a long delay.
        if (answer.delay.count() > 0) {
            std::unique_lock guard(lock);
            wake.wait_for(guard, answer.delay, [this] { return stopping; });
        }
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        if (answer.drop) {
            // The body never comes: the provider gives up and the server closes the connection.
            res.set_content_provider(
                1024, answer.content_type, [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        // The body is sent in pieces with a gap before each piece, while the declared length stays
        // the full body size.
        if (answer.trickle_gap.count() > 0) {
            const std::string body = answer.body;
            const auto gap = answer.trickle_gap;
            res.set_content_provider(body.size(), answer.content_type,
                                     [this, body, gap](size_t offset, size_t, httplib::DataSink& sink) {
                                         {
                                             std::unique_lock guard(lock);
                                             // wait_for returns true only when stopping was set,
                                             // and returning false then aborts the transfer.
                                             if (wake.wait_for(guard, gap, [this] { return stopping; })) return false;
                                         }
                                         // Pieces are a quarter of the body, rounded up. For
                                         // example, a 10-byte body gives (10 + 3) / 4 = 3, so 3,
                                         // 3, 3 and then 1 byte. The floor of 1 avoids a zero-size
                                         // piece.
                                         const size_t piece = std::max<size_t>(1, (body.size() + 3) / 4);
                                         const size_t size = std::min(piece, body.size() - offset);
                                         return sink.write(body.data() + offset, size);
                                     });
            return;
        }
        res.set_content(answer.body, answer.content_type);
    }
};

// The handler captures a reference to the heap-held Impl, which keeps the same address for as long
// as impl_ owns it.
FakeFbrServer::FakeFbrServer() : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    auto handler = [&impl](const httplib::Request& req, httplib::Response& res) { impl.handle(req, res); };
    // The ".*" pattern sends every GET and POST path to handle(); routing and 404 or 405 answers
    // are decided there.
    impl.server.Get(".*", handler);
    impl.server.Post(".*", handler);
    // The operating system picks a free port on the loopback address; a result of zero or less
    // means the bind failed.
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) throw std::runtime_error("The fake FBR server could not bind a port on 127.0.0.1");
    // listen_after_bind reuses the socket bound above and blocks this thread until stop().
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // stop() only reaches a server that is already running.
    while (!impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters. Setting stopping and notifying first ends any delay or trickle wait, so
// stop() can finish and join() returns.
FakeFbrServer::~FakeFbrServer() {
    {
        std::lock_guard guard(impl_->lock);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int FakeFbrServer::port() const { return impl_->port; }

std::string FakeFbrServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

std::string FakeFbrServer::valid_token() const {
    std::lock_guard guard(impl_->lock);
    return impl_->valid_token;
}

void FakeFbrServer::set_valid_token(std::string token) {
    std::lock_guard guard(impl_->lock);
    impl_->valid_token = std::move(token);
}

// The answer is copied into the closure, so every later request to this path gets the same reply.
void FakeFbrServer::set_answer(std::string_view path, FakeAnswer answer) {
    set_responder(path, [answer](const RecordedRequest&) { return answer; });
}

// Replaces any earlier override for the same path; reset() removes all of them.
void FakeFbrServer::set_responder(std::string_view path, FakeResponder responder) {
    std::lock_guard guard(impl_->lock);
    impl_->overrides[std::string(path)] = std::move(responder);
}

// Returns the server to its start state except for the route table, which never changes.
void FakeFbrServer::reset() {
    std::lock_guard guard(impl_->lock);
    impl_->overrides.clear();
    impl_->recorded.clear();
    impl_->valid_token = DEFAULT_TOKEN;
}

// Returns a copy, so the caller can read it while new requests are still being recorded.
std::vector<RecordedRequest> FakeFbrServer::requests() const {
    std::lock_guard guard(impl_->lock);
    return impl_->recorded;
}

// Compares paths exactly; the query is not part of path, so it does not affect the match.
std::vector<RecordedRequest> FakeFbrServer::requests_to(std::string_view path) const {
    std::lock_guard guard(impl_->lock);
    std::vector<RecordedRequest> out;
    for (const auto& request : impl_->recorded)
        if (request.path == path) out.push_back(request);
    return out;
}

void FakeFbrServer::clear_requests() {
    std::lock_guard guard(impl_->lock);
    impl_->recorded.clear();
}

// Groups this server's URLs under the keys invoice, reference and statl, together with the timeout
// value.
std::string FakeFbrServer::endpoints_json(double api_timeout) const {
    const json::Value file = {
        {"FBR_INVOICE_APIS",
         {{"post_sandbox", url(POST_SANDBOX)}, {"validate_sandbox", url(VALIDATE_SANDBOX)},
          {"post_production", url(POST_PRODUCTION)}, {"validate_production", url(VALIDATE_PRODUCTION)}}},
        {"FBR_REFERENCE_APIS", {{"provinces", url(PROVINCES)}, {"hs_codes", url(HS_CODES)}, {"uom_codes", url(UOM_CODES)}}},
        {"FBR_STATL_APIS", {{"registration_type", url(REGISTRATION_TYPE)}}},
        {"API_TIMEOUT", api_timeout},
    };
    return json::dumps(file);
}

// Creates the folder if needed and overwrites any existing endpoints.json.
void FakeFbrServer::write_endpoints_file(const std::filesystem::path& folder, double api_timeout) const {
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "endpoints.json", std::ios::binary | std::ios::trunc);
    out << endpoints_json(api_timeout);
    // The stream state is checked after writing, so a failure to open the file or to write it both
    // throw.
    if (!out) throw std::runtime_error("Could not write " + (folder / "endpoints.json").string());
}

// Needs no running server: the port comes from a fresh socket that is closed before the URL is
// returned.
std::string FakeFbrServer::refused_url(std::string_view path) {
    // Bind a port, note it and let it go: nothing listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("No socket for a refused port");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the operating system for any free port, and getsockname then reads back the port
    // it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("No free port for a refused URL");
    }
    ::close(fd);
    // ntohs turns the network-order port into a host number for the URL.
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + std::string(path);
}

}  // namespace quorvex::test
