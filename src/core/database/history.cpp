// The invoice history: one row per accepted, rejected or draft invoice, with the authority's
// answer and the invoice lines as JSON text.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/database/database_manager.h"
#include "core/database/local_time.h"
#include "core/database/query_rows.h"
#include "core/database/sqlite_statement.h"
#include "utils/log.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// Placeholders per statement of get_history_by_ids when the build's limit is larger; a small list
// keeps the statement text short.
constexpr int kIdsPerStatement = 500;

}  // namespace

// Checks the shapes, encodes both JSON values and takes the timestamp before waiting for
// conn_lock, so the lock covers only the insert and its commit; returns the rowid SQLite assigned
// to the new row.
std::int64_t DatabaseManager::save_history(std::string_view ref, std::string_view fbr, std::string_view buyer,
                                           double total, std::string_view status, const json::Value& response,
                                           const json::Value& items, std::string_view po, std::string_view note,
                                           std::int64_t branch_id, std::int64_t user_id, std::string_view tax_period,
                                           std::string_view scenario_id, std::string_view invoice_type) {
    // Both shape checks run first, so a wrong argument throws std::invalid_argument before the
    // timestamp, the encoding or the lock.
    if (!response.is_object()) throw std::invalid_argument("The invoice response to save is not a JSON object");
    if (!items.is_array()) throw std::invalid_argument("The invoice items to save are not a JSON list");
    // Taken before the lock is awaited, so the stored time is when the call began, not when the
    // row was committed.
    const std::string timestamp = internal::local_timestamp();
    // Encoding fails (NaN, text that is not UTF-8) before anything is written.
    const std::string response_text = json::dumps(response);
    const std::string items_text = json::dumps(items);

    std::int64_t id = 0;
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        // Declared after the guard, so it is destroyed first: a throwing bind, run or commit ends
        // the transaction while the lock is still held.
        internal::WriteTransaction transaction(handle);
        Statement insert(handle,
                         "INSERT INTO history (timestamp, ref_no, fbr_no, buyer, total_amt, status, json_response, "
                         "items_json, po_number, custom_note, branch_id, user_id, tax_period, scenario_id, "
                         "invoice_type) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        insert
            .bind_all(timestamp, ref, fbr, buyer, total, status, response_text, items_text, po, note, branch_id,
                      user_id, tax_period, scenario_id, invoice_type)
            .run();
        // Taken before the lock goes: another thread's insert would replace it.
        id = sqlite3_last_insert_rowid(handle);
        transaction.commit();
    }
    // Runs only after a successful commit and outside the lock, so logging never holds the
    // connection.
    log::info("History saved: " + std::string(ref) + " - " + std::string(status));
    return id;
}

std::vector<HistoryRow> DatabaseManager::get_history(std::string_view search, std::string_view status_filter,
                                                     const std::optional<std::string>& date_from,
                                                     const std::optional<std::string>& date_to,
                                                     std::optional<std::int64_t> user_id,
                                                     std::optional<std::int64_t> branch_id) {
    // " WHERE 1=1" lets every filter below append " AND ..." without tracking whether it is the
    // first condition.
    std::string sql = internal::select_from(internal::kHistoryColumns, "history", " WHERE 1=1");
    std::vector<SqlValue> values;
    // Values are pushed in the same order as their placeholders, because binding at the end is by
    // position: status "SUCCESS", search "ali" and user 3 give status=?, three LIKE ?, user_id=?
    // and values [SUCCESS, p, p, p, 3] bound as 1 to 5.
    if (status_filter != "All") {
        sql += " AND status=?";
        values.emplace_back(std::string(status_filter));
    }
    if (!search.empty()) {
        sql += " AND (buyer LIKE ? OR ref_no LIKE ? OR fbr_no LIKE ?)";
        const std::string pattern = internal::contains_pattern(search);
        // One copy of the same pattern for each of the three LIKE placeholders.
        values.insert(values.end(), 3, SqlValue(pattern));
    }
    if (date_from && !date_from->empty()) {
        // DATE() compares only the day part as text, so a row saved late on the date_to day still
        // passes the upper bound.
        sql += " AND DATE(timestamp) >= ?";
        values.emplace_back(*date_from);
    }
    if (date_to && !date_to->empty()) {
        sql += " AND DATE(timestamp) <= ?";
        values.emplace_back(*date_to);
    }
    if (user_id && *user_id != 0) {
        sql += " AND user_id=?";
        values.emplace_back(*user_id);
    }
    if (branch_id && *branch_id != 0) {
        sql += " AND branch_id=?";
        values.emplace_back(*branch_id);
    }
    sql += " ORDER BY id DESC";

    // The guard lives until return, so the lock is held until every row has been read.
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), sql);
    for (std::size_t i = 0; i < values.size(); ++i) select.bind(static_cast<int>(i + 1), values[i]);
    std::vector<HistoryRow> rows;
    while (select.step()) rows.push_back(internal::read_history(select));
    return rows;
}

std::optional<HistoryRow> DatabaseManager::get_history_item(std::int64_t row_id) {
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), internal::select_from(internal::kHistoryColumns, "history", " WHERE id=?"));
    select.bind(1, row_id);
    // An id with no row gives nothing rather than an error.
    if (!select.step()) return std::nullopt;
    return internal::read_history(select);
}

std::vector<HistoryRow> DatabaseManager::get_history_by_ids(const std::vector<std::int64_t>& ids) {
    if (ids.empty()) return {};
    // Each id once and in ascending order, so that the chunks together give what one statement would.
    std::vector<std::int64_t> wanted(ids);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    std::vector<HistoryRow> rows;
    std::lock_guard guard(conn_lock_);  // across the chunks: one state of the table
    sqlite3* handle = conn_.handle();
    // Passing -1 to sqlite3_limit reads the connection's limit without changing it; the smaller of
    // that and 500 is used, and at least 1 so the loop always advances. With a limit of 999 and
    // 1200 ids the chunks hold 500, 500 and 200 ids.
    const int limit = std::max(1, std::min(kIdsPerStatement, sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, -1)));
    // Each chunk covers a higher id range than the one before and is ordered by id, so appending
    // them keeps the whole result in ascending order.
    for (std::size_t start = 0; start < wanted.size(); start += static_cast<std::size_t>(limit)) {
        const std::size_t count = std::min(wanted.size() - start, static_cast<std::size_t>(limit));
        std::string sql = internal::select_from(internal::kHistoryColumns, "history", " WHERE id IN (");
        for (std::size_t i = 0; i < count; ++i) sql += i == 0 ? "?" : ",?";
        sql += ") ORDER BY id";
        Statement select(handle, sql);
        for (std::size_t i = 0; i < count; ++i) select.bind(static_cast<int>(i + 1), wanted[start + i]);
        while (select.step()) rows.push_back(internal::read_history(select));
    }
    return rows;
}

// An id that matches no row deletes nothing, commits and still logs the deletion.
void DatabaseManager::delete_history_item(std::int64_t row_id) {
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement remove(handle, "DELETE FROM history WHERE id=?");
        remove.bind(1, row_id).run();
        transaction.commit();
    }
    log::info("History deleted: ID " + std::to_string(row_id));
}

void DatabaseManager::update_history_status(std::int64_t row_id, std::string_view status,
                                            const std::optional<std::string>& fbr_no,
                                            const std::optional<json::Value>& response) {
    // The shape is checked even when the answer will not be stored, so a non-object response
    // always throws before the lock is taken.
    if (response && !response->is_object()) {
        throw std::invalid_argument("The invoice response to store is not a JSON object");
    }
    // The number and the response are written only together: a non-empty fbr_no with an empty
    // object {} updates the status alone.
    const bool with_answer = fbr_no && !fbr_no->empty() && response && !response->empty();
    const std::string response_text = with_answer ? json::dumps(*response) : std::string();

    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    internal::WriteTransaction transaction(handle);
    // Two separate statements, so that without an answer the stored number and response keep their
    // values.
    if (with_answer) {
        Statement update(handle, "UPDATE history SET status=?, fbr_no=?, json_response=? WHERE id=?");
        update.bind_all(status, *fbr_no, response_text, row_id).run();
    } else {
        Statement update(handle, "UPDATE history SET status=? WHERE id=?");
        update.bind_all(status, row_id).run();
    }
    transaction.commit();
}

}  // namespace quorvex::database
