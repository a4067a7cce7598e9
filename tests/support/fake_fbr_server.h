#pragma once
// A stand-in for the tax authority's gateway, served on 127.0.0.1 on a free port inside the test
// process (cpp-httplib). It answers the invoice post and validation (sandbox and production paths),
// the three reference lists and the registration-type call with the authority's recorded answers,
// and records every request it receives so that tests can assert what the client sent.
//
// Without an explicit answer a route behaves like the gateway: a request without a Bearer token gets
// the 401 fault 900902, one with a token other than valid_token() the 401 fault 900901, and a good
// one the route's normal answer (a post gets an invoice number made from its seller NTN). An answer
// set with set_answer() replaces all of that for its route until reset().
//
// Thread-safe: the server's threads and the test's thread share it under one lock. Responders run
// on the server's threads outside that lock, so one may wait for the test (a responder that never
// returns keeps the server from stopping). Slow answers end early when the server is destroyed.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex::test {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // the text after "?" of the request target, "" when none
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (ignoring case), or nothing.
    std::optional<std::string> header(std::string_view name) const;
};

// What a route answers.
struct FakeAnswer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    // Further headers of the answer (a Location for a redirect, ...).
    std::vector<std::pair<std::string, std::string>> headers;
    // Wait this long after reading the request before answering.
    std::chrono::milliseconds delay{0};
    // When above zero, the body goes out in four pieces, each after a pause this long.
    std::chrono::milliseconds trickle_gap{0};
    // Send the status line and headers, then close the connection without the promised body.
    bool drop = false;
};

// Answers that a route gives for one request (the request as recorded).
using FakeResponder = std::function<FakeAnswer(const RecordedRequest&)>;

// The authority's answers, as recorded from its gateway.
namespace fake_fbr {

// Post accepted: invoiceNumber "7000007DI1747119701593" with one valid item.
FakeAnswer post_success();
// Validation passed: no invoiceNumber, errorCode null.
FakeAnswer validate_success();
// Whole invoice rejected: statusCode "01", errorCode "0052", invoiceStatuses null, no invoiceNumber.
FakeAnswer header_rejection();
// A line rejected under an outer statusCode "00" / status "invalid": item errorCode "0046".
FakeAnswer line_rejection();
// The gateway's 401 faults: 900902 "Missing Credentials" and 900901 "Invalid Credentials".
FakeAnswer missing_credentials();
FakeAnswer invalid_credentials();
// HTTP 500 with a plain-text body.
FakeAnswer server_error();
// A sandbox answer with trailing commas (not JSON).
FakeAnswer trailing_commas();
// `answer` after `delay`.
FakeAnswer slow(std::chrono::milliseconds delay, FakeAnswer answer = validate_success());
// Headers promising a body, then the connection is closed.
FakeAnswer dropped();
// Any status with a JSON (or other) body.
FakeAnswer json(int status, std::string body);

// Reference lists: seven provinces, a recorded list of units, and HS codes.
std::string provinces_body();
std::string uom_codes_body();
std::string hs_codes_body();
// `count` distinct HS codes ("0101.0000", ...) with descriptions of realistic length.
std::string generated_hs_codes_body(int count);

}  // namespace fake_fbr

class FakeFbrServer {
public:
    static constexpr std::string_view POST_SANDBOX = "/di_data/v1/di/postinvoicedata_sb";
    static constexpr std::string_view POST_PRODUCTION = "/di_data/v1/di/postinvoicedata";
    static constexpr std::string_view VALIDATE_SANDBOX = "/di_data/v1/di/validateinvoicedata_sb";
    static constexpr std::string_view VALIDATE_PRODUCTION = "/di_data/v1/di/validateinvoicedata";
    static constexpr std::string_view PROVINCES = "/pdi/v1/provinces";
    static constexpr std::string_view HS_CODES = "/pdi/v1/itemdesccode";
    static constexpr std::string_view UOM_CODES = "/pdi/v1/uom";
    static constexpr std::string_view REGISTRATION_TYPE = "/dist/v1/Get_Reg_Type";

    // Starts serving; throws std::runtime_error when no port can be bound.
    FakeFbrServer();
    ~FakeFbrServer();
    FakeFbrServer(const FakeFbrServer&) = delete;
    FakeFbrServer& operator=(const FakeFbrServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path) const;

    // The token that the gateway behaviour accepts ("fake-token-7000007" unless changed).
    std::string valid_token() const;
    void set_valid_token(std::string token);

    // Every later request to the path gets this answer (or the responder's answer).
    void set_answer(std::string_view path, FakeAnswer answer);
    void set_responder(std::string_view path, FakeResponder responder);
    // Back to the gateway behaviour on every route, with the default token; forgets the requests.
    void reset();

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests_to(std::string_view path) const;
    void clear_requests();

    // The installation file's JSON text: every endpoint table pointed at this server, and the time-out.
    std::string endpoints_json(double api_timeout) const;
    // Writes it to <folder>/endpoints.json.
    void write_endpoints_file(const std::filesystem::path& folder, double api_timeout) const;

    // A URL on 127.0.0.1 at a port on which nothing listens (connecting is refused).
    static std::string refused_url(std::string_view path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvex::test
