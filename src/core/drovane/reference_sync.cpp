// The three reference syncs (provinces, HS codes, units of measure), alone and on three threads.

#include <pthread.h>

#include <array>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/fbr_drovane.h"
#include "core/drovane/json_truth.h"
#include "utils/log.h"

namespace quorvex::drovane {

// What tells the three data types apart: endpoint key, texts, time-out, store operation.
struct detail::SyncKind {
    // Endpoint key in FBR_REFERENCE_APIS, also the key stored in last_sync_time_ and the data_type
    // that get_last_sync_time looks up.
    const char* key;
    const char* start_text;
    const char* status_text;
    const char* log_name;         // heads the ERROR lines
    const char* noun;             // of the success message
    const char* timeout_message;
    // Only the HS-code kind sets it, to 60 seconds.
    std::optional<double> fixed_timeout;  // nothing: the client's time-out
    // Stores the list; returns the n of the success message.
    std::size_t (*save)(database::DatabaseManager& store, const json::Value& list);
};

namespace {

// The count reported is the number of elements downloaded.
std::size_t save_provinces(database::DatabaseManager& store, const json::Value& list) {
    store.save_provinces(list);
    return list.size();
}

std::size_t save_hs_codes(database::DatabaseManager& store, const json::Value& list) {
    // Here the count is whatever the store's save_hs_codes returns, not the list size.
    return static_cast<std::size_t>(store.save_hs_codes(list));
}

std::size_t save_uom_codes(database::DatabaseManager& store, const json::Value& list) {
    store.save_uom_codes(list);
    return list.size();
}

}  // namespace

namespace {

// Declared ahead so the sync_ methods below run_sync can use them before their definitions.
const detail::SyncKind& provinces_kind();
const detail::SyncKind& hs_codes_kind();
const detail::SyncKind& uom_codes_kind();

}  // namespace

CheckResult FBRDrovane::run_sync(const detail::SyncKind& kind) {
    try {
        // A missing key throws into the std::exception handler, so the sync ends as {false, that
        // text} without sending a request.
        const auto table = config::api_endpoints::FBR_REFERENCE_APIS();
        const auto entry = table.find(kind.key);
        if (entry == table.end()) throw std::runtime_error(std::string("No reference endpoint configured for ") + kind.key);
        const std::string& url = entry->second;
        log::info(kind.start_text + url);

        http::Request request;
        request.method = "GET";
        request.url = url;
        request.headers = get_auth_headers();
        // E.g. HS codes wait 60 s; provinces and units wait timeout().
        request.timeout_seconds = kind.fixed_timeout.value_or(timeout_);
        const http::Response response = http::send(request);
        if (response.status != 200) {
            log::warning(kind.status_text + std::to_string(response.status));
            return {false, "API returned status " + std::to_string(response.status)};
        }
        const json::Value list = json::loads(response.body);
        // A body of null, [], {}, 0, false or "" fails here before the store is touched or a sync
        // time recorded; a body that is not JSON throws and ends in the std::exception handler.
        if (is_empty_value(list)) return {false, "Empty response from API"};

        // A store failure throws past this line, so a sync time is recorded only after the list
        // has been saved.
        const std::size_t count = kind.save(_get_db(), list);
        const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
        {
            std::lock_guard guard(lock_);
            bool replaced = false;
            // An existing entry for the key is overwritten, otherwise one is appended, so entries
            // keep the order of each key's first success.
            for (auto& [key, time] : last_sync_time_) {
                if (key == kind.key) {
                    time = now;
                    replaced = true;
                }
            }
            if (!replaced) last_sync_time_.emplace_back(kind.key, now);
        }
        // E.g. "Synced 4 provinces".
        std::string message = "Synced " + std::to_string(count) + " " + kind.noun;
        log::info(message);
        return {true, std::move(message)};
    } catch (const http::TimeoutError&) {
        log::error(std::string(kind.log_name) + " timed out");
        return {false, kind.timeout_message};
    } catch (const http::ConnectionError&) {
        log::error(std::string(kind.log_name) + " connection error");
        return {false, "Could not connect to FBR server"};
    } catch (const std::exception& e) {
        log::error(std::string(kind.log_name) + " error: " + e.what());
        return {false, e.what()};
    } catch (...) {
        log::error(std::string(kind.log_name) + " error: unknown error");
        return {false, "unknown error"};
    }
}

CheckResult FBRDrovane::sync_provinces() { return run_sync(provinces_kind()); }

CheckResult FBRDrovane::sync_hs_codes() { return run_sync(hs_codes_kind()); }

CheckResult FBRDrovane::sync_uom_codes() { return run_sync(uom_codes_kind()); }

namespace {

const detail::SyncKind& provinces_kind() {
    // Function-local statics are initialised once and thread-safely, so the three workers can
    // reach their kinds at the same time.
    static const detail::SyncKind kind{"provinces", "Syncing provinces from: ", "Province sync returned status ",
                                           "Province sync", "provinces", "Request timed out", std::nullopt,
                                           save_provinces};
    return kind;
}

const detail::SyncKind& hs_codes_kind() {
    // The HS-code list is large: its request waits longer than the others, whatever the settings.
    static const detail::SyncKind kind{"hs_codes", "Syncing HS codes from: ", "HS code sync returned status ",
                                           "HS code sync", "HS codes",
                                           "Request timed out (HS codes sync may take longer)", 60.0, save_hs_codes};
    return kind;
}

const detail::SyncKind& uom_codes_kind() {
    static const detail::SyncKind kind{"uom_codes", "Syncing UOM codes from: ", "UOM sync returned status ",
                                           "UOM sync", "UOM codes", "Request timed out", std::nullopt,
                                           save_uom_codes};
    return kind;
}

// One call of sync_all_reference_data, shared by its three workers; the last one to leave frees it.
struct SyncRun {
    // Slot i holds the result of workers[i] in sync_all_reference_data; this order also names the
    // messages handed to the callback.
    static constexpr std::array<const char*, 3> keys{"provinces", "hs_codes", "uom_codes"};
    std::mutex lock;
    SyncCompleteCallback callback;
    std::array<std::optional<CheckResult>, 3> results;
};

void sync_task(FBRDrovane& client, const std::shared_ptr<SyncRun>& run, std::size_t slot, const char* thread_name,
               CheckResult (FBRDrovane::*sync_func)()) {
    // Names the thread as seen by system tools; a failure to do so is ignored.
    pthread_setname_np(pthread_self(), thread_name);
    const CheckResult result = (client.*sync_func)();
    std::optional<std::array<std::optional<CheckResult>, 3>> complete;
    {
        std::lock_guard guard(run->lock);
        // Each slot is written once, by its own worker, and the fullness test runs under the same
        // lock, so only the worker that writes the third result sees all three filled.
        run->results[slot] = result;
        bool filled = true;
        for (const auto& entry : run->results) filled = filled && entry.has_value();
        // Copied so the callback's arguments are built and the callback runs without holding
        // run->lock.
        if (filled) complete = run->results;  // exactly one worker of the run sees this
    }
    log::debug(std::string("Sync task '") + SyncRun::keys[slot] + "' complete: " + (result.valid ? "True" : "False") +
               " - " + result.message);
    // Workers that finish earlier, and runs started without a callback, stop here.
    if (!complete || !run->callback) return;

    // E.g. provinces and HS codes synced and units timed out: callback(2, 1, {"provinces: Synced 4
    // provinces", "hs_codes: Synced ...", "uom_codes: Request timed out"}).
    int successes = 0;
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < complete->size(); ++i) {
        const CheckResult& entry = *(*complete)[i];
        if (entry.valid) ++successes;
        messages.push_back(std::string(SyncRun::keys[i]) + ": " + entry.message);
    }
    try {
        run->callback(successes, static_cast<int>(complete->size()) - successes, messages);
    } catch (const std::exception& e) {
        log::error(std::string("Sync callback error: ") + e.what());
    } catch (...) {
        log::error("Sync callback error: unknown error");
    }
}

}  // namespace

void FBRDrovane::sync_all_reference_data(SyncCompleteCallback callback) {
    // Each worker's lambda holds a copy of run, so the SyncRun lives until the last worker
    // finishes, however long after this call returns.
    auto run = std::make_shared<SyncRun>();
    run->callback = std::move(callback);
    log::info("Starting reference data sync...");
    struct Worker {
        const char* name;
        CheckResult (FBRDrovane::*sync_func)();
    };
    // Static storage lets the lambdas read workers without capturing it.
    static constexpr std::array<Worker, 3> workers{{{"SyncProvinces", &FBRDrovane::sync_provinces},
                                                    {"SyncHSCodes", &FBRDrovane::sync_hs_codes},
                                                    {"SyncUOMCodes", &FBRDrovane::sync_uom_codes}}};
    for (std::size_t slot = 0; slot < workers.size(); ++slot) {
        // Detached and never joined: the process does not wait for a run when it exits, and this
        // object and the HTTP layer are never destroyed, so an abandoned worker has nothing freed
        // under it.
        std::thread([this, run, slot] {
            // Nothing may leave a std::thread's function: an uncaught exception there calls
            // std::terminate.
            try {
                sync_task(*this, run, slot, workers[slot].name, workers[slot].sync_func);
            } catch (...) {
                // Logging itself failed (out of memory); the worker ends quietly.
            }
        }).detach();
    }
}

// Starts the three syncs with no callback; their results show only in the log and in the sync
// times.
void sync_all() { fbr_api().sync_all_reference_data(); }

}  // namespace quorvex::drovane
