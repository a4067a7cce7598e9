// User administration. The store keeps what it is given; the admin tab checks names, passwords and
// the last administrator before it calls. Users are deactivated, never deleted.

#include <string>

#include "core/database/database_manager.h"
#include "core/database/local_time.h"
#include "core/database/query_rows.h"
#include "core/database/sqlite_statement.h"
#include "core/security/security_manager.h"
#include "utils/log.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// Callers hold conn_lock_; the transaction opens or joins one. An id that matches no row updates
// nothing and raises no error.
void set_active(sqlite3* handle, std::int64_t user_id, std::int64_t active) {
    internal::WriteTransaction transaction(handle);
    Statement update(handle, "UPDATE users SET is_active=? WHERE id=?");
    update.bind_all(active, user_id).run();
    transaction.commit();
}

}  // namespace

std::vector<UserRow> DatabaseManager::get_users(bool include_inactive) {
    // The SQL is built before the lock is taken. With inactive users included, active users come
    // first, each group in username order.
    const std::string sql = internal::select_from(
        internal::kUserColumns, "users",
        include_inactive ? " ORDER BY is_active DESC, username" : " WHERE is_active=1 ORDER BY username");
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), sql);
    std::vector<UserRow> users;
    while (select.step()) users.push_back(internal::read_user(select));
    return users;
}

bool DatabaseManager::add_user(std::string_view username, std::string_view password, std::string_view full_name,
                               std::string_view email, std::string_view role, std::int64_t branch_id) {
    const auto& hasher = security::security();
    const std::string created_at = internal::local_timestamp();
    // Hashing happens before conn_lock_ is taken, so other threads can use the connection
    // meanwhile.
    const std::string hash = hasher.hash_password(password);  // before the lock: it is slow
    // Only IntegrityError is caught, and any constraint failure is logged as an existing user;
    // other DatabaseErrors reach the caller.
    try {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        // Declared after the guard, the transaction is destroyed first, so a rollback after a
        // throw runs while the lock is still held; the statement is finalized before that
        // rollback.
        internal::WriteTransaction transaction(handle);
        Statement insert(handle,
                         "INSERT INTO users (username, password_hash, full_name, email, role, branch_id, is_active, "
                         "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Eight values fill the eight placeholders in order; is_active is bound as the 64-bit
        // integer 1.
        insert.bind_all(username, hash, full_name, email, role, branch_id, std::int64_t{1}, created_at).run();
        transaction.commit();
    } catch (const IntegrityError&) {
        log::error("User '" + std::string(username) + "' already exists");
        return false;
    }
    log::info("User created: " + std::string(username) + " (" + std::string(role) + ")");
    return true;
}

void DatabaseManager::update_user(std::int64_t user_id, std::string_view full_name, std::string_view email,
                                  std::string_view role, std::int64_t branch_id) {
    // No existence check and no password change here; the id goes last to match WHERE id=?.
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    internal::WriteTransaction transaction(handle);
    Statement update(handle, "UPDATE users SET full_name=?, email=?, role=?, branch_id=? WHERE id=?");
    update.bind_all(full_name, email, role, branch_id, user_id).run();
    transaction.commit();
}

void DatabaseManager::deactivate_user(std::int64_t user_id) {
    {
        std::lock_guard guard(conn_lock_);
        set_active(conn_.handle(), user_id, 0);
    }
    log::info("User deactivated: ID " + std::to_string(user_id));
}

void DatabaseManager::reactivate_user(std::int64_t user_id) {
    {
        std::lock_guard guard(conn_lock_);
        set_active(conn_.handle(), user_id, 1);
    }
    log::info("User reactivated: ID " + std::to_string(user_id));
}

}  // namespace quorvex::database
