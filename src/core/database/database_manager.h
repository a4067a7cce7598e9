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

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "core/database/connection.h"
#include "core/database/database_error.h"
#include "core/database/rows.h"
#include "utils/json_text.h"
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
    // Callers' values reach the statements only as bound parameters. Reads hold conn_lock until
    // their rows are fetched; writes hold it from their first statement to their commit and roll
    // back whatever a failure left uncommitted. Database failures pass to the caller unless a line
    // says otherwise; an id that matches no row is no error.

    // Audit log and statistics.
    // Appends one entry and commits: the local time, the user the settings name (current_user_id,
    // "0" when empty; current_username, "System" when empty) and the machine's IPv4 address,
    // looked up once per run ("Unknown" when the look-up fails). new_value stays null. Logs nothing.
    void log_audit(std::string_view action, std::string_view table_name = "",
                   std::optional<std::int64_t> record_id = std::nullopt,
                   std::optional<std::string> old_value = std::nullopt,
                   std::optional<std::string> details = std::nullopt);
    // At most `limit` entries (a negative limit: all), newest first. A filter that is absent or ""
    // filters nothing; one that is given must equal action or username exactly.
    std::vector<AuditRow> get_audit_logs(std::int64_t limit = 100,
                                         const std::optional<std::string>& action_filter = std::nullopt,
                                         const std::optional<std::string>& user_filter = std::nullopt);
    // Counts and the sales total of one state of the database.
    StoreStats get_stats();
    // The "SUCCESS" invoices of one day ("%Y-%m-%d"; absent or "" means today).
    DailyStats get_daily_stats(const std::optional<std::string>& date = std::nullopt);

    // Sign-in and passwords. Hashing and checking passwords run outside conn_lock.
    // The active user with exactly this user name whose password verifies, or nothing. Replaces a
    // legacy (SHA-256) hash by a bcrypt one and records last_login; the row returned holds the
    // values from before those two writes.
    std::optional<UserRow> authenticate_user(std::string_view username, std::string_view password);
    // (true, "Password changed successfully"), or false with the first check that fails: "User not
    // found", "Current password is incorrect", "New password must be at least 6 characters" (counted
    // in characters), "New password must be different from current password".
    std::pair<bool, std::string> change_own_password(std::int64_t user_id, std::string_view old_password,
                                                     std::string_view new_password);
    // Stores the hash of the new password without any check, commits and logs the change.
    void update_user_password(std::int64_t user_id, std::string_view new_password);
    // The user with this id, active or not, or nothing.
    std::optional<UserRow> get_user_by_id(std::int64_t user_id);

    // User administration. Users are deactivated, never deleted.
    // The active users by user name; with include_inactive every user, the active ones first.
    std::vector<UserRow> get_users(bool include_inactive = false);
    // True when the active user was created; false (logged) when the user name exists.
    bool add_user(std::string_view username, std::string_view password, std::string_view full_name,
                  std::string_view email, std::string_view role, std::int64_t branch_id = 1);
    void update_user(std::int64_t user_id, std::string_view full_name, std::string_view email, std::string_view role,
                     std::int64_t branch_id = 1);
    void deactivate_user(std::int64_t user_id);
    void reactivate_user(std::int64_t user_id);

    // Invoice history. response must be a JSON object and items a JSON array (std::invalid_argument
    // otherwise); both are stored as JSON text in the program's one form (json::dumps), whose
    // failures (std::domain_error, std::invalid_argument) come before anything is written.
    // Returns the new row's id.
    std::int64_t save_history(std::string_view ref, std::string_view fbr, std::string_view buyer, double total,
                              std::string_view status, const json::Value& response, const json::Value& items,
                              std::string_view po = "", std::string_view note = "", std::int64_t branch_id = 1,
                              std::int64_t user_id = 1, std::string_view tax_period = "",
                              std::string_view scenario_id = "", std::string_view invoice_type = "Sale Invoice");
    // Every row that passes the filters given, highest id first. search: contained in buyer, ref_no
    // or fbr_no (SQLite's LIKE: ASCII letters match either case; "%" and "_" act as wildcards);
    // status_filter: exact unless "All"; dates: the saving day within the bounds ("%Y-%m-%d");
    // user_id, branch_id: absent or 0 filter nothing.
    std::vector<HistoryRow> get_history(std::string_view search = "", std::string_view status_filter = "All",
                                        const std::optional<std::string>& date_from = std::nullopt,
                                        const std::optional<std::string>& date_to = std::nullopt,
                                        std::optional<std::int64_t> user_id = std::nullopt,
                                        std::optional<std::int64_t> branch_id = std::nullopt);
    std::optional<HistoryRow> get_history_item(std::int64_t row_id);
    // The rows of these ids in ascending id, each once; any number of ids.
    std::vector<HistoryRow> get_history_by_ids(const std::vector<std::int64_t>& ids);
    void delete_history_item(std::int64_t row_id);
    // Sets the status; the number and the response too when both are given and not empty (a
    // response must then be a JSON object).
    void update_history_status(std::int64_t row_id, std::string_view status,
                               const std::optional<std::string>& fbr_no = std::nullopt,
                               const std::optional<json::Value>& response = std::nullopt);

    // Buyers, read in ascending id. The list form reads a null cnic as "", verified as 0 and
    // branch_id as 1; find_buyer_by_registration returns the row as stored.
    std::vector<BuyerRow> get_buyers(std::optional<std::int64_t> branch_id = std::nullopt);
    std::optional<BuyerRow> get_buyer_by_id(std::int64_t buyer_id);
    // The buyer whose NTN equals `ntn`, else whose CNIC equals `cnic` (exact; empty never matches).
    std::optional<BuyerRow> find_buyer_by_registration(std::string_view ntn = "", std::string_view cnic = "");
    // Returns the new buyer's id. Nothing is trimmed or checked; duplicates are accepted.
    std::int64_t add_buyer(std::string_view ntn, std::string_view cnic, std::string_view name,
                           std::string_view province, std::string_view address, std::string_view buyer_type,
                           std::int64_t is_mapped = 0, std::string_view email = "", std::string_view website = "",
                           std::string_view phone = "", std::int64_t branch_id = 1);
    // Overwrites the ten fields. When the NTN or the CNIC changes, the verified mark and the
    // verification date and answer are cleared: they were about the old number.
    void update_buyer(std::int64_t id, std::string_view ntn, std::string_view cnic, std::string_view name,
                      std::string_view province, std::string_view address, std::string_view buyer_type,
                      std::int64_t is_mapped = 0, std::string_view email = "", std::string_view website = "",
                      std::string_view phone = "");
    // Stores the outcome of a registration check; `response` is the answer's JSON text.
    void update_buyer_verification(std::int64_t buyer_id, std::int64_t verified, std::string_view verified_date,
                                   std::string_view response);
    void delete_buyer(std::int64_t buyer_id);
    // At most 50 buyers whose name, NTN or CNIC contains the query (LIKE as in get_history).
    std::vector<BuyerRow> search_buyers(std::string_view query);

    // HS codes. Searches use LIKE as in get_history; codes are ordered by their bytes.
    // (code, description) of the codes that begin with `chapter` (when given and not empty) and
    // whose code or description contains `query` (when not empty); at most `limit` (negative: all).
    std::vector<HsCodeMatch> search_hs(std::string_view query, const std::optional<std::string>& chapter = std::nullopt,
                                       std::int64_t limit = 50);
    // One row per chapter (first two characters) that has a heading of four characters.
    std::vector<HsChapterRow> get_hs_chapters();
    // The codes longer than four characters that begin with `parent_code`.
    std::vector<HsCodeMatch> get_hs_sub_codes(std::string_view parent_code);
    // The code that equals `code` exactly, or nothing.
    std::optional<HsCodeRow> get_hs_code(std::string_view code);

    // Product barcodes. A barcode that another mapping holds throws IntegrityError.
    std::int64_t add_product_barcode(std::string_view barcode, std::string_view hs_code, std::string_view description,
                                     double price = 0.0, std::string_view uom = "Numbers, pieces, units");
    void update_product_barcode(std::int64_t id, std::string_view barcode, std::string_view hs_code,
                                std::string_view description, double price = 0.0,
                                std::string_view uom = "Numbers, pieces, units");
    void delete_product_barcode(std::int64_t id);
    // The mapping of exactly this barcode, or nothing.
    std::optional<ProductBarcodeRow> get_product_barcode(std::string_view barcode);
    // Every mapping by description.
    std::vector<ProductBarcodeRow> get_all_product_barcodes();
    // At most 200 mappings whose barcode, HS code or description contains the query, by description.
    std::vector<ProductBarcodeRow> search_product_barcodes(std::string_view query);
    // Inserts or replaces (keeping the stored id) each row by its barcode, in one transaction with
    // one commit. A row without a barcode, with a price that cannot be read, or whose write fails
    // counts as failed with its reason; rows that SQLite's own rollback after a failure took away
    // count as failed too. Throws only when the final commit fails (nothing is then saved).
    BarcodeImportResult import_product_barcodes_csv(const std::vector<BarcodeCsvRow>& rows);

    // The authority's reference lists. A list that is not a JSON array throws std::invalid_argument
    // before anything changes; an element that is not an object throws std::invalid_argument, and a
    // value the database cannot store DatabaseError, after which nothing of the call remains.
    // Records lacking one of their two values (absent, null, false, 0, "", [] or {}) are skipped.
    std::vector<ProvinceRow> get_provinces();  // by name
    // Replaces every province by the records' stateProvinceCode and stateProvinceDesc.
    void save_provinces(const json::Value& list);
    std::vector<UomRow> get_uom_codes();  // by description
    // Replaces every unit by the records' uoM_ID and description.
    void save_uom_codes(const json::Value& list);
    // Inserts or replaces the records' hS_CODE and description (uom ""), keeps the other codes, and
    // returns the number of records written (0 writes nothing).
    int save_hs_codes(const json::Value& list);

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
