#pragma once
// The local data store: one SQLite database file and every query the program makes of it.
//
// The program uses one object, db(), created on first use. Opening checks the file's integrity,
// creates and extends the tables, seeds a fresh file, and sets a damaged file (not a database,
// malformed, failing the integrity check) aside under storage/backups before starting afresh; any
// other failure (busy, read-only, disk full, no permission) fails the opening and leaves the file
// where it is.
//
// Threads: every operation may be called from any thread. The one connection is serialised by
// conn_lock(), a reentrant lock that one operation holds from its first statement to its commit
// (a read until its rows are fetched). A write opens its transaction before its first statement;
// an operation that fails rolls back what it changed before it lets the lock go.
//
// Errors: database failures pass to the caller as DatabaseError (IntegrityError for uniqueness),
// unless an operation says otherwise.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "core/database/connection.h"
#include "core/database/database_error.h"
#include "core/database/rows.h"
#include "database_export.h"

namespace quorvex::database {

using SettingsMap = nlohmann::ordered_map<std::string, std::string>;

class DATABASE_EXPORT DatabaseManager {
public:
    // Opens frozen_path::get_writable_path(DEFAULT_DB). Throws what a failed opening throws.
    DatabaseManager();
    // Opens the file at `db_path` (tests, tools). The HS-code file and storage/backups still come
    // from the application folder.
    explicit DatabaseManager(std::filesystem::path db_path);
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    // --- Lifecycle ----------------------------------------------------------------------------------
    const std::filesystem::path& db_path() const noexcept { return db_path_; }
    std::recursive_mutex& conn_lock() noexcept { return conn_lock_; }
    Connection& conn() noexcept { return conn_; }

    // Opens the file again as the connection and runs the checks: empty file removed, integrity
    // check, tables, column additions, seeding; a damaged file is set aside and a fresh one made.
    // May run again after close() (the restore does). Throws DatabaseError when the file cannot be
    // used.
    void initialize_connection();

    // Closes the connection and logs it; later statements fail with DatabaseError. Waits for a
    // statement another thread runs. A second call logs again and changes nothing.
    void close();

    // Runs one statement under conn_lock and returns its rows. Never commits.
    std::vector<SqlRow> execute_query(std::string_view sql, const std::vector<SqlValue>& params = {});

    // --- Schema -------------------------------------------------------------------------------------
    // Creates the ten tables that are missing; never changes an existing table.
    void create_tables();
    // Adds the columns an older file lacks. A column that exists already is skipped; any other
    // refusal is logged and thrown.
    void check_schema_updates();

    // --- Settings -----------------------------------------------------------------------------------
    // The value stored under `key`, "" when there is none. auth_token is returned in clear; a stored
    // token that cannot be unprotected reads as "" with a warning in the log.
    std::string get_setting(std::string_view key);
    // Stores the pair and commits. auth_token is stored protected; when protecting fails nothing is
    // stored and the call throws.
    void save_setting(std::string_view key, std::string_view value);
    // Every stored pair in table order, auth_token in clear.
    SettingsMap get_all_settings();

    // --- First-run seeding --------------------------------------------------------------------------
    // Fills what is empty: settings, the branch, the seed users (hashing their temporary passwords),
    // then loads the HS-code file, the units of measure and the reference buyers. Running it again
    // adds nothing but the HS-code file's rows again.
    void seed_data();
    // The first-run credentials text of the seed users created in this run, handed out once; ""
    // when there is none or it was taken. Never logged or written anywhere.
    std::string take_first_run_credentials();

    // --- Queries ------------------------------------------------------------------------------------
    // (audit log, sign-in, users, history, buyers, HS codes, barcodes, reference lists)

private:
    void open_and_check();
    void _recover_database();
    void _seed_default_uom_codes();
    void _seed_default_buyers();
    void _load_hs_codes_from_file();

    std::filesystem::path db_path_;
    std::recursive_mutex conn_lock_;  // created before the connection, which refers to it
    Connection conn_;
    std::string first_run_credentials_;
};

// The program's one store, created on first use and never destroyed. A failed creation throws and
// is tried again at the next call.
DATABASE_EXPORT DatabaseManager& db();

}  // namespace quorvex::database
