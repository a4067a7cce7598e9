// post_invoice and validate_invoice: one POST of the payload, its answer turned into an
// InvoiceApiResult.

#include <stdexcept>
#include <string>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/fbr_drovane.h"
#include "utils/indented_json.h"
#include "utils/log.h"

namespace quorvex::drovane {
namespace {

// Only error and data are set; every other member keeps the default of InvoiceApiResult.
InvoiceApiResult failure(std::string error, std::optional<json::Value> data = std::nullopt) {
    InvoiceApiResult result;
    result.error = std::move(error);
    result.data = std::move(data);
    return result;
}

}  // namespace

InvoiceApiResult FBRDrovane::post_invoice(const json::Value& payload) { return send_invoice(payload, true); }

InvoiceApiResult FBRDrovane::validate_invoice(const json::Value& payload) { return send_invoice(payload, false); }

InvoiceApiResult FBRDrovane::send_invoice(const json::Value& payload, bool post) {
    // Checked outside the try so that this invalid_argument reaches the caller instead of being
    // turned into a failure record by the std::exception handler.
    if (!payload.is_object()) throw std::invalid_argument("The invoice payload must be a JSON object");
    const std::string call = post ? "Invoice post" : "Invoice validation";
    try {
        std::string environment = _get_db().get_setting("environment");
        if (environment.empty()) environment = "sandbox";
        // A failure here or in the settings read is caught below and returned as a failure record
        // with its what() text.
        const std::string url = config::api_endpoints::get_api_url(post ? "post" : "validate", environment);
        http::Request request;
        request.method = "POST";
        request.url = url;
        request.headers = get_auth_headers();
        request.timeout_seconds = timeout_;

        if (post) {
            log::info("Posting invoice to: " + url);
            log::info("Environment: " + environment);
        } else {
            log::info("Validating invoice at: " + url);
        }
        // Built even when debug lines are dropped: a payload that cannot be written fails here,
        // before anything is sent.
        const std::string shown = json::dumps_indented(payload);
        log::debug((post ? "Invoice payload: " : "Validation payload: ") + shown);
        // The body sent is the compact form; the indented one only feeds the debug line.
        request.body = json::dumps(payload);

        const http::Response response = http::send(request);
        const std::string status = std::to_string(response.status);
        log::info((post ? "Post response status: " : "Validation response status: ") + status);
        log::debug((post ? "Post response body: " : "Validation response body: ") + response.body);

        if (response.status == 200) {
            InvoiceApiResult result;
            // The answer is kept as parsed JSON, not yet judged; a 200 whose body is not JSON
            // makes loads throw, so the call ends as a failure carrying the parse error.
            result.data = json::loads(response.body);
            result.success = true;
            return result;
        }
        if (response.status == 401) {
            // A validation 401 gets a shorter text and no warning line.
            if (!post) return failure("Unauthorized - Check your API token");
            log::warning("Invoice post failed: Unauthorized");
            return failure("Unauthorized - Check your API token in Settings");
        }
        // Only a post's 400 is read as JSON; a validation 400 falls through to the generic "Status
        // 400: <body>" text.
        if (response.status == 400 && post) {
            log::warning("Invoice post failed: Bad request");
            // The authority's rejection comes back as data, so that it can be stored and shown.
            try {
                json::Value body = json::loads(response.body);
                std::string error = "Bad Request: " + json::dumps(body);
                return failure(std::move(error), std::move(body));
            } catch (const std::exception&) {
                // A 400 body that is not JSON is returned as raw text, with no data.
                return failure("Bad Request: " + response.body);
            }
        }
        if (post) log::warning("Invoice post failed: Status " + status);
        // E.g. a 503 gives "Status 503: <body>".
        return failure("Status " + status + ": " + response.body);
    } catch (const http::TimeoutError&) {
        log::error(call + " timed out");
        return failure(post ? "Request timed out - Please try again" : "Request timed out");
    } catch (const http::ConnectionError&) {
        log::error(call + " connection error");
        return failure("Could not connect to FBR server");
    } catch (const std::exception& e) {
        log::error(call + " error: " + e.what());
        return failure(e.what());
    }
}

}  // namespace quorvex::drovane
