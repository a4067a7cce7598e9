// First-run seeding: what a fresh file needs before anyone can sign in. Each part but the HS codes
// is written only while its table is empty, so seeding can run at every start.

#include <string>
#include <utility>
#include <vector>

#include "config/api_endpoints.h"
#include "config/settings.h"
#include "config/user_roles.h"
#include "core/database/database_manager.h"
#include "core/database/local_time.h"
#include "core/database/sqlite_statement.h"
#include "core/security/security_manager.h"
#include "utils/log.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// Returns the first column of the first row, or 0 when there is no row. A count(*) query always
// yields a row, so 0 here means an empty table.
std::int64_t count_rows(sqlite3* handle, const char* sql) {
    Statement count(handle, sql);
    return count.step() ? count.int64(0) : 0;
}

// The pairs written into an empty settings table. Both URLs are the sandbox endpoints, matching
// "environment". The seller and credential entries start as empty text, and the current_user
// entries name user id 1 and branch 1.
std::vector<std::pair<std::string, std::string>> default_settings() {
    const auto apis = config::api_endpoints::FBR_INVOICE_APIS();
    return {
        {"api_url", apis.at("post_sandbox")},
        {"validate_url", apis.at("validate_sandbox")},
        {"auth_token", ""},
        {"pos_id", ""},
        {"seller_ntn", ""},
        {"seller_name", ""},
        {"seller_addr", ""},
        {"seller_province", ""},
        {"environment", "sandbox"},
        {"current_user_id", "1"},
        {"current_user_role", "Admin"},
        {"current_username", "admin"},
        {"current_user_fullname", "Administrator"},
        {"current_branch_id", "1"},
    };
}

// Declared in a different order from the buyers columns; _seed_default_buyers binds the fields in
// column order.
struct ReferenceBuyer {
    const char* ntn;
    const char* cnic;
    const char* name;
    const char* province;
    const char* address;
    const char* type;
};

// A buyer registered with the authority, and a walk-in buyer without registration.
constexpr ReferenceBuyer kReferenceBuyers[] = {
    {"2046004", "", "SAMPLE REGISTERED BUYER", "SINDH", "Karachi", "Registered"},
    {"", "1000000000000", "Walk-in Customer", "SINDH", "Karachi", "Unregistered"},
};

}  // namespace

// Settings, branch and users share one write transaction, so these three empty tables are either
// all filled or none is. The credentials text is built after the commit, and only when users were
// inserted by this call. The HS codes, UoM codes and buyers are seeded afterwards, each with its
// own transaction.
void DatabaseManager::seed_data() {
    // Held throughout, so that no other thread's commit takes half of the seeding with it.
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    std::vector<config::user_roles::SeedUser> seeded_users;
    {
        internal::WriteTransaction transaction(handle);
        // Only an empty table is filled; a table holding some keys is not topped up with the
        // missing ones.
        if (count_rows(handle, "SELECT count(*) FROM settings") == 0) {
            Statement insert(handle, "INSERT INTO settings VALUES (?, ?)");
            for (const auto& [key, value] : default_settings()) {
                insert.bind_all(key, value).run();
                // Reset clears the bindings as well, so the one prepared statement serves every
                // pair.
                insert.reset();
            }
            log::info("Default settings seeded");
        }
        if (count_rows(handle, "SELECT count(*) FROM branches") == 0) {
            Statement insert(handle,
                             "INSERT INTO branches (name, address, pos_id, is_active, created_at) VALUES (?, ?, ?, ?, ?)");
            insert.bind_all("Main Branch", "Pakistan", "", std::int64_t{1}, internal::local_timestamp()).run();
            log::info("Default branch created");
        }
        if (count_rows(handle, "SELECT count(*) FROM users") == 0) {
            // Only the hash of each temporary password is stored. The plain passwords stay in
            // users and move into seeded_users, which are used for the credentials text.
            auto users = config::user_roles::get_seed_users_with_temp_passwords();
            const auto& hasher = security::security();  // obtained when needed, not at construction
            Statement insert(handle,
                             "INSERT INTO users (username, password_hash, full_name, email, role, is_active, created_at) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
            for (const auto& user : users) {
                const std::string hash = hasher.hash_password(user.password);
                insert.bind_all(user.username, hash, user.full_name, user.email, user.role, std::int64_t{1},
                                internal::local_timestamp())
                    .run();
                insert.reset();
            }
            log::info("Seeded " + std::to_string(users.size()) + " default users");
            seeded_users = std::move(users);
        }
        // Makes the settings, branch and users writes durable together. An exception before this
        // point leaves the destructor to roll all of them back.
        transaction.commit();
    }
    if (!seeded_users.empty()) {
        first_run_credentials_ = config::user_roles::format_first_run_credentials(seeded_users);
    }
    _load_hs_codes_from_file();
    _seed_default_uom_codes();
    _seed_default_buyers();
}

// Errors never leave this method: they are caught and logged below. The table is checked before
// BEGIN, and INSERT OR IGNORE skips rows that break a constraint. The logged count is the number
// of units tried, ignored ones included.
void DatabaseManager::_seed_default_uom_codes() {
    std::lock_guard guard(conn_lock_);
    try {
        sqlite3* handle = conn_.handle();
        if (count_rows(handle, "SELECT COUNT(*) FROM uom_codes") != 0) return;
        internal::WriteTransaction transaction(handle);
        const auto& units = config::settings::DEFAULT_UOM_CODES();
        try {
            Statement insert(handle, "INSERT OR IGNORE INTO uom_codes (uom_id, description) VALUES (?, ?)");
            for (const auto& unit : units) {
                insert.bind_all(std::int64_t{unit.uoM_ID}, unit.description).run();
                insert.reset();
            }
        } catch (...) {
            // The units written before the failure stay (and the table no longer counts as empty).
            transaction.commit();
            throw;
        }
        transaction.commit();
        log::info("Seeded " + std::to_string(units.size()) + " default UoM codes");
    } catch (const std::exception& error) {
        log::error(std::string("Failed to seed UoM codes: ") + error.what());
    }
}

// Unlike the UoM seeding, errors propagate to the caller. The early return drops the uncommitted
// transaction, and nothing has been written by then. Absent fields are bound as empty text rather
// than null: the registered buyer gets cnic "", the walk-in buyer gets ntn "", and both get empty
// email, website and phone, is_mapped 0 and branch_id 1.
void DatabaseManager::_seed_default_buyers() {
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    internal::WriteTransaction transaction(handle);
    if (count_rows(handle, "SELECT count(*) FROM buyers") > 0) return;
    Statement insert(handle,
                     "INSERT INTO buyers (ntn, name, province, type, is_mapped, email, website, phone, address, cnic, "
                     "branch_id) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    for (const ReferenceBuyer& buyer : kReferenceBuyers) {
        insert.bind_all(buyer.ntn, buyer.name, buyer.province, buyer.type, std::int64_t{0}, "", "", "", buyer.address,
                        buyer.cnic, std::int64_t{1})
            .run();
        insert.reset();
    }
    transaction.commit();
    log::info("Seeded " + std::to_string(std::size(kReferenceBuyers)) +
              " default buyers (Registered + Unregistered reference accounts)");
}

// Hands the text out once and leaves it empty, so a second call returns "".
std::string DatabaseManager::take_first_run_credentials() {
    std::lock_guard guard(conn_lock_);
    return std::exchange(first_run_credentials_, std::string());
}

}  // namespace quorvex::database
