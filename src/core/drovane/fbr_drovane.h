#pragma once
// The client of the tax authority's Digital Invoicing API: invoice validation and posting, the
// reference lists (provinces, HS codes, units of measure), the buyer registration check and the
// connection and token diagnostics.
//
// The program uses one object, fbr_api(), created on first use and never destroyed (worker threads
// of a reference sync may still run while the process ends). Every request reads the environment
// and the Bearer token from the settings of the data store at the time of the call, and its
// endpoint from the configuration's endpoint tables; nothing is cached.
//
// Threads: every operation may be called from any thread; the ones that send a request block their
// thread until the answer arrives or the time-out runs out, so the GUI calls them on worker threads.
//
// Errors: the invoice calls, the reference syncs, the registration check and the two tests never
// throw for a network, answer, settings or endpoint failure: they log it and return their failure
// record. An argument of the wrong kind (a payload that is not a JSON object) throws
// std::invalid_argument before anything is sent. _get_db, get_auth_headers and get_api_status let
// store and configuration failures pass to the caller. The Bearer token never appears in a log line
// or an error text.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drovane_export.h"
#include "core/drovane/results.h"
#include "utils/http_client.h"
#include "utils/json_text.h"

namespace quorvex::database {
class DatabaseManager;
}

namespace quorvex::drovane {

namespace detail {
struct SyncKind;
}

// The local date and time of a successful sync, to the microsecond.
using SyncTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

class DROVANE_EXPORT FBRDrovane {
public:
    // Reads the request time-out (config::settings::API_TIMEOUT) once and logs the creation.
    FBRDrovane();
    FBRDrovane(const FBRDrovane&) = delete;
    FBRDrovane& operator=(const FBRDrovane&) = delete;

    // Seconds that the invoice calls, the registration check and the provinces and units syncs wait
    // for connecting and for each answer. Fixed for the life of the object.
    double timeout() const noexcept { return timeout_; }

    // The data store, resolved at every call (database::db()); its failure passes to the caller.
    database::DatabaseManager& _get_db() const;

    // "Content-Type: application/json" and "Authorization: Bearer <auth_token setting>", in that
    // order, read from the settings at every call. The token is not checked here (an empty one gives
    // "Bearer "); the HTTP layer refuses one holding control characters. Never logged.
    http::Headers get_auth_headers() const;

    // --- Invoices ------------------------------------------------------------------------------------
    // Sends the payload, untouched, as the JSON body of a POST to the post (or validation) endpoint
    // of the environment setting ("sandbox" when empty). Never throws but for a payload that is not a
    // JSON object.
    InvoiceApiResult post_invoice(const json::Value& payload);
    InvoiceApiResult validate_invoice(const json::Value& payload);

    // The verdict of an authority answer. Accepted only when validationResponse.statusCode is the
    // text "00" and no entry of invoiceStatuses has another statusCode (a line rejected under an
    // outer "00" is a rejection, with that line's error and code). A code listed in the error-code
    // table becomes "<message> (Code: <code>)". Never throws but for an answer that is not a JSON
    // object; an unreadable answer is logged and reported in error_message.
    FBRResponseSummary parse_fbr_response(const json::Value& response_data) const;

    // --- Reference lists -----------------------------------------------------------------------------
    // Each downloads its list and hands it to the store; blocks for one request. The HS-code
    // request waits up to 60 seconds, the others timeout(). Never throws.
    CheckResult sync_provinces();
    CheckResult sync_hs_codes();
    CheckResult sync_uom_codes();

    // Runs the three syncs on three detached threads ("SyncProvinces", "SyncHSCodes",
    // "SyncUOMCodes") and returns once they are started. The callback, when given, is called once,
    // on the thread that finished last. Throws std::system_error when a thread cannot be started
    // (the threads already started go on; the callback is then never called).
    void sync_all_reference_data(SyncCompleteCallback callback = {});

    // When the list of that type ("provinces", "hs_codes", "uom_codes") last synced successfully in
    // this run, or nothing.
    std::optional<SyncTime> get_last_sync_time(std::string_view data_type) const;

    // Named callbacks for _notify_sync_complete; a second registration of a name replaces the first.
    void register_sync_callback(std::string name, SyncCallback callback);
    // Calls the callback registered under the name, if any; its failure is logged, never thrown.
    void _notify_sync_complete(std::string_view name, bool success, std::string_view message);

    // --- Registration --------------------------------------------------------------------------------
    // Asks the authority's registration-type call about the NTN or CNIC, sent exactly as given.
    // Never throws.
    RegistrationResult verify_registration(std::string_view regno);

    // --- Diagnostics ---------------------------------------------------------------------------------
    // A GET (10 s, no headers) to the URL, or to the provinces endpoint when none or "" is given:
    // any HTTP answer counts as connected. Never throws.
    CheckResult test_connection(std::optional<std::string_view> url = std::nullopt);
    // A registration check of "0000000" with the configured token (10 s): 200 valid, 401 invalid.
    // Never throws.
    CheckResult test_authentication();
    // {timestamp, reference_api, invoice_api, auth_status, last_sync}: three probes one after the
    // other and the last sync times. Store and configuration failures pass to the caller.
    json::Value get_api_status();

private:
    CheckResult run_sync(const detail::SyncKind& kind);
    InvoiceApiResult send_invoice(const json::Value& payload, bool post);
    // A POST of {"Registration_No": regno} with get_auth_headers() to the registration_type endpoint
    // of FBR_STATL_APIS; throws std::runtime_error when that endpoint is not configured.
    http::Request registration_type_request(std::string_view regno, double timeout_seconds) const;
    std::vector<std::pair<std::string, SyncTime>> last_sync_times() const;

    const double timeout_;
    mutable std::mutex lock_;  // guards sync_callbacks_ and last_sync_time_
    std::vector<std::pair<std::string, SyncCallback>> sync_callbacks_;
    std::vector<std::pair<std::string, SyncTime>> last_sync_time_;  // in order of first success
};

// The program's one client, created on first use and never destroyed.
DROVANE_EXPORT FBRDrovane& fbr_api();

// Free functions on fbr_api().
DROVANE_EXPORT void sync_all();
DROVANE_EXPORT RegistrationResult verify_ntn(std::string_view ntn);
DROVANE_EXPORT InvoiceApiResult submit_invoice(const json::Value& payload);
DROVANE_EXPORT CheckResult test_fbr_connection();

// A sync time as ISO 8601 local time "YYYY-MM-DDTHH:MM:SS.ffffff" (the fraction left off when zero).
DROVANE_EXPORT std::string to_iso_local(SyncTime time);

}  // namespace quorvex::drovane
