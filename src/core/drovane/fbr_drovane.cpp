/*
 * Implements the client's shared parts: the process-wide instance, the auth headers built from the
 * store's settings, a table of named sync callbacks and the record of when each reference list
 * last synced. Both tables are vectors of name pairs guarded by lock_; run_sync writes the sync
 * times, and _notify_sync_complete reads the callbacks. verify_ntn, submit_invoice and
 * test_fbr_connection only forward to the instance, and to_iso_local formats a SyncTime for
 * display.
 */
#include "core/drovane/fbr_drovane.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <string>

#include "config/settings.h"
#include "core/database/database_manager.h"
#include "utils/log.h"

namespace quorvex::drovane {

FBRDrovane::FBRDrovane() : timeout_(config::settings::API_TIMEOUT()) { log::info("FBRDrovane initialized"); }

database::DatabaseManager& FBRDrovane::_get_db() const { return database::db(); }

http::Headers FBRDrovane::get_auth_headers() const {
    const std::string token = _get_db().get_setting("auth_token");
    return {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}};
}

// Names stay unique: a known name has its callback replaced in place, keeping its position, and
// only a new name is appended.
void FBRDrovane::register_sync_callback(std::string name, SyncCallback callback) {
    std::lock_guard guard(lock_);
    for (auto& entry : sync_callbacks_) {
        if (entry.first == name) {
            entry.second = std::move(callback);
            return;
        }
    }
    sync_callbacks_.emplace_back(std::move(name), std::move(callback));
}

void FBRDrovane::_notify_sync_complete(std::string_view name, bool success, std::string_view message) {
    // The callback is copied out under the lock and run after the lock is released, so a callback
    // that registers another callback does not block on lock_, which is not recursive.
    SyncCallback callback;
    {
        std::lock_guard guard(lock_);
        for (const auto& entry : sync_callbacks_)
            if (entry.first == name) callback = entry.second;
    }
    if (!callback) return;
    try {
        callback(success, std::string(message));
    } catch (const std::exception& e) {
        log::error("Sync callback error for '" + std::string(name) + "': " + e.what());
    } catch (...) {
        log::error("Sync callback error for '" + std::string(name) + "': unknown error");
    }
}

std::optional<SyncTime> FBRDrovane::get_last_sync_time(std::string_view data_type) const {
    std::lock_guard guard(lock_);
    for (const auto& [key, time] : last_sync_time_)
        if (key == data_type) return time;
    return std::nullopt;
}

std::vector<std::pair<std::string, SyncTime>> FBRDrovane::last_sync_times() const {
    std::lock_guard guard(lock_);
    // Returns a copy taken under the lock, so the caller can read it while syncs keep updating the
    // table.
    return last_sync_time_;
}

FBRDrovane& fbr_api() {
    // Never destroyed: detached sync threads may still use it while the process ends.
    static FBRDrovane* const instance = new FBRDrovane();
    return *instance;
}

RegistrationResult verify_ntn(std::string_view ntn) { return fbr_api().verify_registration(ntn); }

InvoiceApiResult submit_invoice(const json::Value& payload) { return fbr_api().post_invoice(payload); }

CheckResult test_fbr_connection() { return fbr_api().test_connection(); }

std::string to_iso_local(SyncTime time) {
    // floor, not a truncating cast, keeps the remainder in 0..999999 for times before the epoch
    // too; e.g. 12:00:05.250000 gives the whole second 12:00:05 and micros 250000, written as
    // ".250000" in the seven characters plus terminator of fraction.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto micros = (time - seconds).count();
    const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&whole, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    std::string out = text;
    if (micros != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%06lld", static_cast<long long>(micros));
        out += fraction;
    }
    return out;
}

}  // namespace quorvex::drovane
