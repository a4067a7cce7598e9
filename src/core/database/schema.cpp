// The layout of the database file: the ten tables and the columns later versions added.

#include <array>
#include <string>

#include "core/database/database_manager.h"
#include "core/database/sqlite_statement.h"
#include "utils/log.h"

namespace quorvex::database {
namespace {

// In creation order. Rows are read by position, so the column order is part of the interface.
constexpr std::array<const char*, 10> kCreateTables = {
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE NOT NULL, "
    "password_hash TEXT NOT NULL, full_name TEXT, email TEXT, role TEXT DEFAULT 'Cashier', "
    "branch_id INTEGER DEFAULT 1, is_active INTEGER DEFAULT 1, created_at TEXT, last_login TEXT)",
    "CREATE TABLE IF NOT EXISTS branches (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, address TEXT, "
    "pos_id TEXT, is_active INTEGER DEFAULT 1, created_at TEXT, phone TEXT, email TEXT)",
    // cnic .. branch_id come from the column additions, also on a new file.
    "CREATE TABLE IF NOT EXISTS buyers (id INTEGER PRIMARY KEY AUTOINCREMENT, ntn TEXT, name TEXT, province TEXT, "
    "type TEXT DEFAULT 'Registered', is_mapped INTEGER DEFAULT 0, email TEXT, website TEXT, phone TEXT, "
    "address TEXT)",
    "CREATE TABLE IF NOT EXISTS history (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp TEXT, ref_no TEXT, "
    "fbr_no TEXT, buyer TEXT, total_amt REAL, status TEXT, json_response TEXT, items_json TEXT, po_number TEXT, "
    "custom_note TEXT, branch_id INTEGER DEFAULT 1, user_id INTEGER DEFAULT 1, tax_period TEXT, scenario_id TEXT, "
    "invoice_type TEXT DEFAULT 'Sale Invoice')",
    "CREATE TABLE IF NOT EXISTS hs_codes (code TEXT PRIMARY KEY, description TEXT, uom TEXT)",
    "CREATE TABLE IF NOT EXISTS provinces (id INTEGER PRIMARY KEY, code INTEGER, name TEXT)",
    "CREATE TABLE IF NOT EXISTS uom_codes (id INTEGER PRIMARY KEY, uom_id INTEGER, description TEXT)",
    "CREATE TABLE IF NOT EXISTS product_barcodes (id INTEGER PRIMARY KEY AUTOINCREMENT, barcode TEXT UNIQUE NOT NULL, "
    "hs_code TEXT, description TEXT, price REAL DEFAULT 0, uom TEXT DEFAULT 'Numbers, pieces, units', "
    "created_at TEXT)",
    "CREATE TABLE IF NOT EXISTS audit_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp TEXT NOT NULL, "
    "user_id INTEGER, username TEXT, action TEXT NOT NULL, table_name TEXT, record_id INTEGER, old_value TEXT, "
    "new_value TEXT, ip_address TEXT, details TEXT)",
};

// One column that a table may lack: definition is the text placed after ADD COLUMN, so
// {"hs_codes", "uom TEXT"} becomes "ALTER TABLE hs_codes ADD COLUMN uom TEXT".
struct ColumnAddition {
    const char* table;
    const char* definition;
};

// In the order they are tried. A table gains the ones it lacks, appended in this order.
constexpr std::array<ColumnAddition, 11> kColumnAdditions = {{
    {"buyers", "cnic TEXT"},
    {"buyers", "verified INTEGER DEFAULT 0"},
    {"buyers", "verified_date TEXT"},
    {"buyers", "verification_response TEXT"},
    {"buyers", "branch_id INTEGER DEFAULT 1"},
    {"history", "branch_id INTEGER DEFAULT 1"},
    {"history", "user_id INTEGER DEFAULT 1"},
    {"history", "tax_period TEXT"},
    {"history", "scenario_id TEXT"},
    {"history", "invoice_type TEXT DEFAULT 'Sale Invoice'"},
    {"hs_codes", "uom TEXT"},
}};

// Masking the extended code with 0xff leaves the primary result code. SQLite reports an existing
// column as a plain SQLITE_ERROR, the same code as other errors such as a missing table, so only
// the message prefix tells the two apart.
bool is_duplicate_column(const DatabaseError& error) {
    return (error.sqlite_code() & 0xff) == SQLITE_ERROR &&
           std::string_view(error.what()).starts_with("duplicate column name");
}

}  // namespace

// Each CREATE TABLE IF NOT EXISTS runs in array order under the connection lock. An existing table
// is left exactly as it is, so columns added later reach it only through check_schema_updates. The
// first failing statement throws, and the statements after it are not run.
void DatabaseManager::create_tables() {
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    for (const char* statement : kCreateTables) internal::exec(handle, statement);
    internal::commit_if_open(handle);
    log::debug("All database tables created/verified");
}

// Needs create_tables to have run first, since ALTER TABLE needs the table. On a new file, the
// history and hs_codes additions are all refused as duplicates, because their CREATE statements
// already carry those columns. Only the five buyers additions apply, taking buyers from 10 columns
// ending in address to the 15 members of BuyerRow.
void DatabaseManager::check_schema_updates() {
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    for (const ColumnAddition& addition : kColumnAdditions) {
        const std::string statement =
            std::string("ALTER TABLE ") + addition.table + " ADD COLUMN " + addition.definition;
        try {
            internal::exec(handle, statement.c_str());
        } catch (const DatabaseError& error) {
            // The refusal of a column that exists is the test for it; nothing else is skipped.
            if (is_duplicate_column(error)) continue;
            log::error(std::string("Could not add column ") + addition.definition + " to " + addition.table + ": " +
                       error.what());
            // Columns added before this one stay, the later ones are not tried, and the caller
            // receives the error.
            throw;
        }
        log::debug(std::string("Added column ") + addition.definition + " to " + addition.table);
    }
    // Commits only when a transaction is open; an ALTER run outside one has already committed
    // itself.
    internal::commit_if_open(handle);
}

}  // namespace quorvex::database
