// Settings: text pairs, with the Bearer token kept protected at rest.

#include <string>

#include "core/database/base64.h"
#include "core/database/database_manager.h"
#include "core/database/sqlite_statement.h"
#include "core/database/token_protection.h"
#include "utils/log.h"
#include "utils/unicode_text.h"

namespace quorvex::database {
namespace {

constexpr std::string_view kTokenKey = "auth_token";
constexpr std::string_view kProtectedMarker = "protected:";

std::string protect_token(std::string_view token) {
    return std::string(kProtectedMarker) +
           internal::base64_encode(internal::token_protection::protect(token));
}

// A clear token (from a file written before tokens were protected) is handed out unchanged.
std::string read_token(const std::string& stored) {
    if (!std::string_view(stored).starts_with(kProtectedMarker)) return stored;
    const auto opaque = internal::base64_decode(std::string_view(stored).substr(kProtectedMarker.size()));
    std::optional<std::string> clear;
    if (opaque) clear = internal::token_protection::unprotect(*opaque);
    if (!clear || !unicode::is_valid_utf8(*clear)) {
        log::warning("The stored API token cannot be read on this computer or user account; "
                     "enter it again in the settings");
        return {};
    }
    return *clear;
}

// Values are text; null (never written by the program) reads as "".
std::string value_text(const internal::Statement& statement, int column, std::string_view key) {
    const int type = statement.column_type(column);
    if (type == SQLITE_BLOB) throw DatabaseError("Setting value is not text: " + std::string(key));
    return statement.text(column);
}

}  // namespace

std::string DatabaseManager::get_setting(std::string_view key) {
    std::string value;
    {
        std::lock_guard guard(conn_lock_);
        internal::Statement select(conn_.handle(), "SELECT value FROM settings WHERE key=?");
        select.bind(1, key);
        if (!select.step()) return {};
        value = value_text(select, 0, key);
    }
    // Unprotecting runs outside the lock: other threads need not wait for it.
    return key == kTokenKey ? read_token(value) : value;
}

void DatabaseManager::save_setting(std::string_view key, std::string_view value) {
    // A failure to protect throws here, before anything is written: the token is never stored clear.
    const std::string stored = key == kTokenKey && !value.empty() ? protect_token(value) : std::string(value);
    std::lock_guard guard(conn_lock_);
    sqlite3* handle = conn_.handle();
    internal::WriteTransaction transaction(handle);
    internal::Statement insert(handle, "INSERT OR REPLACE INTO settings VALUES (?, ?)");
    insert.bind_all(key, std::string_view(stored)).run();
    transaction.commit();
}

SettingsMap DatabaseManager::get_all_settings() {
    SettingsMap settings;
    {
        std::lock_guard guard(conn_lock_);
        internal::Statement select(conn_.handle(), "SELECT key, value FROM settings");
        while (select.step()) {
            std::string key = select.text(0);
            std::string value = value_text(select, 1, key);
            settings[std::move(key)] = std::move(value);
        }
    }
    if (auto token = settings.find(std::string(kTokenKey)); token != settings.end()) {
        token->second = read_token(token->second);
    }
    return settings;
}

}  // namespace quorvex::database
