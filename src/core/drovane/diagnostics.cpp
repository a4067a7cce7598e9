// The connection test, the token test and the status report.

#include <stdexcept>
#include <string>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/fbr_drovane.h"
#include "utils/log.h"

namespace quorvex::drovane {
namespace {

// The diagnostics wait a fixed time, not the configured request time-out.
constexpr double PROBE_TIMEOUT_SECONDS = 10.0;

}  // namespace

// An absent or empty url means the configured "provinces" reference endpoint; a missing entry
// throws and its message becomes the result. Any response returned counts as connected, with its
// status shown only in the message.
CheckResult FBRDrovane::test_connection(std::optional<std::string_view> url) {
    try {
        std::string target = url ? std::string(*url) : std::string();
        if (target.empty()) {
            const auto table = config::api_endpoints::FBR_REFERENCE_APIS();
            const auto entry = table.find("provinces");
            if (entry == table.end()) throw std::runtime_error("No provinces endpoint configured");
            target = entry->second;
        }
        log::info("Testing connection to: " + target);
        http::Request request;
        request.method = "GET";
        request.url = target;
        // The fixed 10-second probe time-out, not the configured request time-out.
        request.timeout_seconds = PROBE_TIMEOUT_SECONDS;
        const http::Response response = http::send(request);
        return {true, "Connected (Status: " + std::to_string(response.status) + ")"};
    } catch (const http::TimeoutError&) {
        return {false, "Connection timed out"};
    } catch (const http::ConnectionError&) {
        return {false, "Could not connect to FBR server"};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

CheckResult FBRDrovane::test_authentication() {
    try {
        // Only 401 and 200 are classified; any other status, 403 included, is reported as
        // unexpected, and an exception becomes a "Test failed:" message.
        const http::Response response = http::send(registration_type_request("0000000", PROBE_TIMEOUT_SECONDS));
        if (response.status == 401) return {false, "Invalid or expired API token"};
        if (response.status == 200) return {true, "API token is valid"};
        return {false, "Unexpected response: " + std::to_string(response.status)};
    } catch (const std::exception& e) {
        return {false, std::string("Test failed: ") + e.what()};
    }
}

json::Value FBRDrovane::get_api_status() {
    // Truncated to microseconds before it is formatted for the report.
    const auto started = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    // All five keys exist from the start, so the report keeps its shape even where a section stays
    // empty.
    json::Value report = {{"timestamp", to_iso_local(started)},
                          {"reference_api", json::Value::object()},
                          {"invoice_api", json::Value::object()},
                          {"auth_status", json::Value::object()},
                          {"last_sync", json::Value::object()}};

    // The three probes run one after another, each with its own 10-second time-out, so the report
    // waits for all three.
    const CheckResult reference = test_connection();
    report["reference_api"] = {{"status", reference.valid ? "online" : "offline"}, {"message", reference.message}};

    std::string environment = _get_db().get_setting("environment");
    // An empty setting means the sandbox environment.
    if (environment.empty()) environment = "sandbox";
    const std::string invoice_url = config::api_endpoints::get_api_url("post", environment);
    // A GET to an endpoint that takes POST: any answer, a refusal of the method included, is online.
    const CheckResult invoice = test_connection(invoice_url);
    report["invoice_api"] = {{"status", invoice.valid ? "online" : "offline"}, {"message", invoice.message}};

    const CheckResult auth = test_authentication();
    report["auth_status"] = {{"status", auth.valid ? "valid" : "invalid"}, {"message", auth.message}};

    // One entry per key that last_sync_times returns; with none, last_sync stays an empty object.
    for (const auto& [key, time] : last_sync_times()) report["last_sync"][key] = to_iso_local(time);
    return report;
}

}  // namespace quorvex::drovane
