/*
 * Opens the store's SQLite file, checks its integrity, and then creates tables, applies schema
 * updates and seeds data. A file found damaged is set aside under a timestamped name and replaced
 * by a fresh database. Any other failure is rethrown with the connection closed and unmarked. db()
 * returns one process-wide DatabaseManager, created lazily under double-checked locking and never
 * destroyed.
 */
#include "core/database/database_manager.h"

#include <atomic>
#include <system_error>

#include "config/settings.h"
#include "core/database/damaged_file.h"
#include "core/database/local_time.h"
#include "core/database/sqlite_statement.h"
#include "utils/frozen_path.h"
#include "utils/log.h"

namespace quorvex::database {
namespace fs = std::filesystem;
using internal::Statement;

namespace {

bool is_damage(const std::exception& error) {
    // Only a DatabaseError with its damaged flag set counts; any other exception, busy and I/O
    // errors included, does not.
    const auto* db_error = dynamic_cast<const DatabaseError*>(&error);
    return db_error && db_error->damaged();
}

void check_integrity(sqlite3* handle) {
    try {
        Statement check(handle, "PRAGMA integrity_check");
        // An empty result also fails, because "" is not "ok"; the error thrown for it is marked
        // damaged, so initialize_connection turns to recovery.
        const std::string first = check.step() ? check.text(0) : std::string();
        if (first != "ok") throw DatabaseError("Database integrity check failed", SQLITE_CORRUPT, true);
    } catch (const std::exception& error) {
        log::error(std::string("Integrity check failed: ") + error.what());
        throw;
    }
}

}  // namespace

DatabaseManager::DatabaseManager()
    : DatabaseManager(utils::frozen_path::get_writable_path(config::settings::DEFAULT_DB)) {}

DatabaseManager::DatabaseManager(fs::path db_path) : db_path_(std::move(db_path)), conn_(conn_lock_) {
    initialize_connection();
}

DatabaseManager::~DatabaseManager() = default;

void DatabaseManager::initialize_connection() {
    std::lock_guard guard(conn_lock_);
    try {
        open_and_check();
        log::info("Database initialized successfully: " + db_path_.string());
    } catch (const std::exception& error) {
        log::error(std::string("Database initialization error: ") + error.what());
        // Only a damaged file is set aside. A busy, read-only or full disk says nothing about the
        // file, and starting afresh would hide the user's data behind an empty database.
        if (!is_damage(error)) {
            conn_.close(false);
            throw;
        }
        // conn_lock_ is recursive, so _recover_database can lock it again while this frame holds
        // it.
        _recover_database();
    }
}

void DatabaseManager::open_and_check() {
    std::error_code error;
    // A zero-byte file is deleted so that the open below creates a fresh database; if its size
    // cannot be read, the file is left alone.
    if (fs::exists(db_path_, error) && fs::file_size(db_path_, error) == 0 && !error) {
        log::warning("Database file is empty, will recreate");
        fs::remove(db_path_);
    }
    conn_.open(db_path_);
    check_integrity(conn_.handle());
    {
        Statement lookup(conn_.handle(), "SELECT name FROM sqlite_master WHERE type='table' AND name='settings'");
        if (!lookup.step()) log::info("Settings table not found, creating all tables...");
    }
    // These three run on every opening, in this order, and only after the integrity check has
    // passed; the lookup above only logs.
    create_tables();
    check_schema_updates();
    seed_data();
}

void DatabaseManager::_recover_database() {
    std::lock_guard guard(conn_lock_);
    log::warning("Attempting database recovery...");
    // Closing without a checkpoint keeps the WAL content out of the main file and the "-wal" file
    // on disk, so both are set aside as they were found.
    conn_.close_keeping_files();

    std::error_code exists_error;
    if (fs::exists(db_path_, exists_error)) {
        bool copy_made = false;
        try {
            const fs::path copy = internal::set_aside_damaged_file(
                db_path_, config::settings::get_storage_path("backups"), internal::local_time_text("%Y%m%d_%H%M%S"),
                copy_made);
            log::info("Corrupted database backed up to: " + copy.string());
        } catch (const std::exception& error) {
            log::error(std::string("Could not backup corrupted database: ") + error.what());
            // With the copy already saved, the original is deleted anyway so the fresh open below
            // does not meet the damaged file again; without a copy it stays where it is.
            if (copy_made) {
                std::error_code ignored;
                fs::remove(db_path_, ignored);
            }
        }
    }

    try {
        conn_.open(db_path_);
        create_tables();
        check_schema_updates();
        seed_data();
        log::info("Database recovered with fresh instance");
    } catch (const std::exception& error) {
        log::error(std::string("Failed to create fresh database: ") + error.what());
        conn_.close(false);
        throw;
    }
}

void DatabaseManager::close() {
    std::lock_guard guard(conn_lock_);
    // A store never opened and never closed has nothing to do; one already closed only gets its
    // closed mark set again.
    if (!conn_.is_open() && !conn_.is_closed()) return;
    conn_.close(true);
    log::info("Database connection closed");
}

std::vector<SqlRow> DatabaseManager::execute_query(std::string_view sql, const std::vector<SqlValue>& params) {
    std::lock_guard guard(conn_lock_);
    return conn_.execute(sql, params);
}

DatabaseManager& db() {
    static std::atomic<DatabaseManager*> instance{nullptr};
    // Fast path without the mutex: acquire pairs with the release store below, so a pointer seen
    // here refers to a fully constructed manager.
    if (DatabaseManager* existing = instance.load(std::memory_order_acquire)) return *existing;
    // Never destroyed: worker threads may still use the store while the process ends.
    static std::mutex* creation = new std::mutex;
    std::lock_guard guard(*creation);
    // Checked again under the mutex, so threads racing past the fast path create only one manager.
    if (DatabaseManager* existing = instance.load(std::memory_order_relaxed)) return *existing;
    // If the constructor throws, instance stays null and a later call tries again.
    auto* created = new DatabaseManager();  // a throwing construction leaves nothing behind
    instance.store(created, std::memory_order_release);
    return *created;
}

}  // namespace quorvex::database
