// Buyers: the customers invoices are issued to, with the outcome of their registration check.
// Every read orders by id: the composer preselects the first buyer and the history tab takes the
// first match.

#include <string>

#include "core/database/database_manager.h"
#include "core/database/query_rows.h"
#include "core/database/sqlite_statement.h"
#include "utils/log.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// Steps the already bound statement to its end, converting each row with read_buyer in the order
// the SQL returns them.
std::vector<BuyerRow> read_all(Statement& select) {
    std::vector<BuyerRow> buyers;
    while (select.step()) buyers.push_back(internal::read_buyer(select));
    return buyers;
}

// Selects the raw buyer columns with `condition` appended and binds `value` to its single
// placeholder; only the first row is read, so the condition's ORDER BY decides which duplicate is
// returned.
std::optional<BuyerRow> first_raw_match(sqlite3* handle, const char* condition, std::string_view value) {
    Statement select(handle, internal::select_from(internal::kBuyerRawColumns, "buyers", condition));
    select.bind(1, value);
    if (!select.step()) return std::nullopt;
    return internal::read_buyer(select);
}

}  // namespace

std::vector<BuyerRow> DatabaseManager::get_buyers(std::optional<std::int64_t> branch_id) {
    // A missing branch and branch 0 both list every buyer: branch_id 3 binds 3 to the WHERE, while
    // nullopt or 0 runs the plain ordered select.
    const bool by_branch = branch_id && *branch_id != 0;
    // The filter compares the stored column: a null branch reads as 1 but is not selected by 1.
    const std::string sql = internal::select_from(internal::kBuyerListColumns, "buyers",
                                                  by_branch ? " WHERE buyers.branch_id=? ORDER BY id" : " ORDER BY id");
    // The lock is held until every row is read, because the statement steps on the shared
    // connection through the whole loop.
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), sql);
    if (by_branch) select.bind(1, *branch_id);
    return read_all(select);
}

std::optional<BuyerRow> DatabaseManager::get_buyer_by_id(std::int64_t buyer_id) {
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), internal::select_from(internal::kBuyerListColumns, "buyers", " WHERE id=?"));
    select.bind(1, buyer_id);
    if (!select.step()) return std::nullopt;
    return internal::read_buyer(select);
}

std::optional<BuyerRow> DatabaseManager::find_buyer_by_registration(std::string_view ntn, std::string_view cnic) {
    // With both numbers empty there is nothing to match, and neither the lock nor a query is
    // taken.
    if (ntn.empty() && cnic.empty()) return std::nullopt;
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    // NTN is tried first and wins: when NTN and CNIC each match a different buyer, the NTN match
    // with the lowest id is returned.
    if (!ntn.empty()) {
        if (auto found = first_raw_match(handle, " WHERE ntn=? AND ntn != '' ORDER BY id", ntn)) return found;
    }
    // CNIC is consulted only when no NTN was given or the NTN lookup found nothing.
    if (!cnic.empty()) {
        if (auto found = first_raw_match(handle, " WHERE cnic=? AND cnic != '' ORDER BY id", cnic)) return found;
    }
    return std::nullopt;
}

std::int64_t DatabaseManager::add_buyer(std::string_view ntn, std::string_view cnic, std::string_view name,
                                        std::string_view province, std::string_view address,
                                        std::string_view buyer_type, std::int64_t is_mapped, std::string_view email,
                                        std::string_view website, std::string_view phone, std::int64_t branch_id) {
    // Set inside the locked block and read after it, so the log line is written with the lock
    // already released.
    std::int64_t id = 0;
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement insert(handle,
                         "INSERT INTO buyers (ntn, name, province, type, is_mapped, email, website, phone, address, "
                         "cnic, branch_id) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        // Values bind in the column order of the INSERT, where cnic is tenth, not in the parameter
        // order of the method.
        insert.bind_all(ntn, name, province, buyer_type, is_mapped, email, website, phone, address, cnic, branch_id)
            .run();
        // Read before the lock is released and before commit, so the id belongs to the row this
        // insert just wrote.
        id = sqlite3_last_insert_rowid(handle);
        transaction.commit();
    }
    log::info("Buyer added: " + std::string(name) + " (ID: " + std::to_string(id) + ")");
    return id;
}

void DatabaseManager::update_buyer(std::int64_t id, std::string_view ntn, std::string_view cnic, std::string_view name,
                                   std::string_view province, std::string_view address, std::string_view buyer_type,
                                   std::int64_t is_mapped, std::string_view email, std::string_view website,
                                   std::string_view phone) {
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        // The right-hand sides see the row as it was, so one statement compares the old numbers
        // (null as "") with the new ones and keeps the verification only when both stay.
        Statement update(handle,
                         "UPDATE buyers SET ntn=?1, name=?2, province=?3, type=?4, is_mapped=?5, email=?6, "
                         "website=?7, phone=?8, address=?9, cnic=?10, "
                         "verified = CASE WHEN COALESCE(ntn, '') = ?1 AND COALESCE(cnic, '') = ?10 "
                         "THEN verified ELSE 0 END, "
                         "verified_date = CASE WHEN COALESCE(ntn, '') = ?1 AND COALESCE(cnic, '') = ?10 "
                         "THEN verified_date ELSE NULL END, "
                         "verification_response = CASE WHEN COALESCE(ntn, '') = ?1 AND COALESCE(cnic, '') = ?10 "
                         "THEN verification_response ELSE NULL END "
                         "WHERE id=?11");
        // bind_all fills ?1 to ?11 by position, so cnic must be tenth and id eleventh; changing
        // only the phone keeps the verification, and so does sending "" for an NTN stored as null,
        // since COALESCE turns null into "".
        update.bind_all(ntn, name, province, buyer_type, is_mapped, email, website, phone, address, cnic, id).run();
        transaction.commit();
    }
    log::info("Buyer updated: ID " + std::to_string(id));
}

void DatabaseManager::update_buyer_verification(std::int64_t buyer_id, std::int64_t verified,
                                                std::string_view verified_date, std::string_view response) {
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        // Overwrites all three verification fields unconditionally; a later update_buyer that
        // changes the NTN or CNIC resets them again.
        Statement update(handle,
                         "UPDATE buyers SET verified=?, verified_date=?, verification_response=? WHERE id=?");
        update.bind_all(verified, verified_date, response, buyer_id).run();
        transaction.commit();
    }
    log::info("Buyer verification updated: ID " + std::to_string(buyer_id));
}

void DatabaseManager::delete_buyer(std::int64_t buyer_id) {
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement remove(handle, "DELETE FROM buyers WHERE id=?");
        remove.bind(1, buyer_id).run();
        transaction.commit();
    }
    // Logged after the locked block ends, so the lock is not held while writing the log.
    log::info("Buyer deleted: ID " + std::to_string(buyer_id));
}

std::vector<BuyerRow> DatabaseManager::search_buyers(std::string_view query) {
    // The LIKE pattern is built once and bound to all three placeholders.
    const std::string pattern = internal::contains_pattern(query);
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(),
                     internal::select_from(internal::kBuyerListColumns, "buyers",
                                           " WHERE name LIKE ? OR ntn LIKE ? OR cnic LIKE ? ORDER BY id LIMIT 50"));
    select.bind_all(pattern, pattern, pattern);
    return read_all(select);
}

}  // namespace quorvex::database
