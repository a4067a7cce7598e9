// The audit log (who did what) and the statistics of the admin tab.

#include <string>

#include "core/database/database_manager.h"
#include "core/database/local_time.h"
#include "core/database/query_rows.h"
#include "core/database/sqlite_statement.h"
#include "utils/network_probes.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// The name service can be slow, and the address does not change while the program runs: one
// look-up per run, shared by every thread (the first caller waits for it).
const std::string& machine_address() {
    static const std::string address = utils::helpers::get_local_ip();
    return address;
}

// The single value of a statement with at most one parameter.
std::int64_t single_count(sqlite3* handle, const char* sql, const std::string* parameter = nullptr) {
    Statement statement(handle, sql);
    if (parameter) statement.bind(1, *parameter);
    return statement.step() ? statement.int64(0) : 0;
}

double single_sum(sqlite3* handle, const char* sql, const std::string* parameter = nullptr) {
    Statement statement(handle, sql);
    if (parameter) statement.bind(1, *parameter);
    return statement.step() ? statement.real(0) : 0.0;
}

}  // namespace

void DatabaseManager::log_audit(std::string_view action, std::string_view table_name,
                                std::optional<std::int64_t> record_id, std::optional<std::string> old_value,
                                std::optional<std::string> details) {
    const std::string timestamp = internal::local_timestamp();
    std::string user_id = get_setting("current_user_id");
    if (user_id.empty()) user_id = "0";
    std::string username = get_setting("current_username");
    if (username.empty()) username = "System";
    const std::string& address = machine_address();

    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    internal::WriteTransaction transaction(handle);
    // The user id is bound as the settings' text; the column's integer affinity stores "5" as 5.
    Statement insert(handle,
                     "INSERT INTO audit_logs (timestamp, user_id, username, action, table_name, record_id, "
                     "old_value, ip_address, details) VALUES (?,?,?,?,?,?,?,?,?)");
    insert.bind_all(timestamp, user_id, username, action, table_name, record_id, old_value, address, details).run();
    transaction.commit();
}

std::vector<AuditRow> DatabaseManager::get_audit_logs(std::int64_t limit,
                                                      const std::optional<std::string>& action_filter,
                                                      const std::optional<std::string>& user_filter) {
    std::string sql = internal::select_from(internal::kAuditColumns, "audit_logs", " WHERE 1=1");
    const bool by_action = action_filter && !action_filter->empty();
    const bool by_user = user_filter && !user_filter->empty();
    if (by_action) sql += " AND action=?";
    if (by_user) sql += " AND username=?";
    sql += " ORDER BY id DESC LIMIT ?";

    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), sql);
    int index = 0;
    if (by_action) select.bind(++index, *action_filter);
    if (by_user) select.bind(++index, *user_filter);
    select.bind(++index, limit);
    std::vector<AuditRow> rows;
    while (select.step()) rows.push_back(internal::read_audit(select));
    return rows;
}

StoreStats DatabaseManager::get_stats() {
    // One lock for all seven, so the figures describe one state of the database.
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    StoreStats stats;
    {
        // The history has no index but its key: one scan gives the three counts and the sum that
        // four statements would, at a quarter of the cost.
        Statement history(handle,
                          "SELECT COUNT(CASE WHEN status='SUCCESS' THEN 1 END), "
                          "COUNT(CASE WHEN status='FAILED' THEN 1 END), COUNT(CASE WHEN status='DRAFT' THEN 1 END), "
                          "COALESCE(SUM(CASE WHEN status='SUCCESS' THEN total_amt END), 0) FROM history");
        if (history.step()) {
            stats.success_invoices = history.int64(0);
            stats.failed_invoices = history.int64(1);
            stats.draft_invoices = history.int64(2);
            stats.total_sales = history.real(3);
        }
    }
    stats.total_buyers = single_count(handle, "SELECT COUNT(*) FROM buyers");
    stats.active_users = single_count(handle, "SELECT COUNT(*) FROM users WHERE is_active=1");
    stats.hs_codes_count = single_count(handle, "SELECT COUNT(*) FROM hs_codes");
    stats.total_invoices = stats.success_invoices + stats.failed_invoices + stats.draft_invoices;
    return stats;
}

DailyStats DatabaseManager::get_daily_stats(const std::optional<std::string>& date) {
    DailyStats stats;
    stats.date = date && !date->empty() ? *date : internal::local_time_text("%Y-%m-%d");
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    stats.invoices = single_count(
        handle, "SELECT COUNT(*) FROM history WHERE DATE(timestamp)=? AND status='SUCCESS'", &stats.date);
    stats.total_sales = single_sum(
        handle, "SELECT COALESCE(SUM(total_amt), 0) FROM history WHERE DATE(timestamp)=? AND status='SUCCESS'",
        &stats.date);
    return stats;
}

}  // namespace quorvex::database
