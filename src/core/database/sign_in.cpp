// Sign-in by password, the upgrade of legacy hashes, and password changes. bcrypt takes a quarter
// of a second at cost 12, so every hash and check runs while conn_lock is free: the client's
// threads keep using the connection meanwhile.

#include <string>

#include "core/database/database_manager.h"
#include "core/database/local_time.h"
#include "core/database/query_rows.h"
#include "core/database/sqlite_statement.h"
#include "core/security/security_manager.h"
#include "utils/log.h"
#include "utils/unicode_text.h"

namespace quorvex::database {
namespace {

using internal::Statement;

constexpr std::size_t kMinimumPasswordLength = 6;
// A sign-in whose row changes while its password is checked starts over; after this many changes
// in a row it fails.
constexpr int kSignInAttempts = 3;

bool is_bcrypt_hash(std::string_view hash) { return hash.starts_with("$2b$") || hash.starts_with("$2a$"); }

// True when the row still holds the hash that was verified and the user is still active.
bool unchanged_since_read(sqlite3* handle, const UserRow& row) {
    Statement select(handle, "SELECT password_hash FROM users WHERE id=? AND username=? AND is_active=1");
    select.bind_all(row.id, row.username);
    return select.step() && select.text(0) == row.password_hash;
}

}  // namespace

std::optional<UserRow> DatabaseManager::authenticate_user(std::string_view username, std::string_view password) {
    const auto& hasher = security::security();
    for (int attempt = 0; attempt < kSignInAttempts; ++attempt) {
        std::optional<UserRow> row;
        {
            std::lock_guard guard(conn_lock_);
            Statement select(conn_.handle(),
                             internal::select_from(internal::kUserColumns, "users", " WHERE username=? AND is_active=1"));
            select.bind(1, username);
            if (select.step()) row = internal::read_user(select);
        }
        if (!row) return std::nullopt;
        if (!hasher.verify_password(password, row->password_hash)) return std::nullopt;

        std::optional<std::string> upgraded;
        if (!is_bcrypt_hash(row->password_hash)) {
            try {
                upgraded = hasher.hash_password(password);
            } catch (const std::exception& error) {
                log::warning(std::string("Could not upgrade password hash: ") + error.what());
            }
        }

        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        // A reset or a deactivation may have come while the lock was free: that row decides.
        if (!unchanged_since_read(handle, *row)) continue;
        internal::WriteTransaction transaction(handle);
        if (upgraded) {
            try {
                Statement update(handle, "UPDATE users SET password_hash=? WHERE id=?");
                update.bind_all(*upgraded, row->id).run();
                log::info("Password hash upgraded to bcrypt for user: " + row->username);
            } catch (const std::exception& error) {
                log::warning(std::string("Could not upgrade password hash: ") + error.what());
            }
        }
        Statement update(handle, "UPDATE users SET last_login=? WHERE id=?");
        update.bind_all(internal::local_timestamp(), row->id).run();
        transaction.commit();  // also commits the upgrade
        log::info("User authenticated: " + row->username);
        return row;  // as read: the previous hash and last_login
    }
    return std::nullopt;
}

std::pair<bool, std::string> DatabaseManager::change_own_password(std::int64_t user_id, std::string_view old_password,
                                                                  std::string_view new_password) {
    const auto& hasher = security::security();
    const std::optional<UserRow> user = get_user_by_id(user_id);
    if (!user) return {false, "User not found"};
    if (!hasher.verify_password(old_password, user->password_hash)) return {false, "Current password is incorrect"};
    if (unicode::character_count(new_password) < kMinimumPasswordLength) {
        return {false, "New password must be at least 6 characters"};
    }
    if (new_password == old_password) return {false, "New password must be different from current password"};
    update_user_password(user_id, new_password);
    log::info("User ID " + std::to_string(user_id) + " changed their own password");
    return {true, "Password changed successfully"};
}

void DatabaseManager::update_user_password(std::int64_t user_id, std::string_view new_password) {
    const std::string hash = security::security().hash_password(new_password);
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement update(handle, "UPDATE users SET password_hash=? WHERE id=?");
        update.bind_all(hash, user_id).run();
        transaction.commit();
    }
    log::info("Password updated for user ID: " + std::to_string(user_id));
}

std::optional<UserRow> DatabaseManager::get_user_by_id(std::int64_t user_id) {
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), internal::select_from(internal::kUserColumns, "users", " WHERE id=?"));
    select.bind(1, user_id);
    if (!select.step()) return std::nullopt;
    return internal::read_user(select);
}

}  // namespace quorvex::database
