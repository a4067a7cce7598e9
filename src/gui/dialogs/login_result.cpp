/*
 * Implements LoginResult's derived values: the full-name fallback, permission checks passed to the
 * role table with this user's role, and the dict and text forms. These forms are built from the
 * accessors, so they carry the accessors' defaults.
 */
#include "gui/dialogs/login_result.h"

#include "config/user_roles.h"

namespace quorvex::gui {

LoginResult::LoginResult(database::UserRow row) : row_(std::move(row)) {}

std::string LoginResult::full_name() const {
    return row_.full_name && !row_.full_name->empty() ? *row_.full_name : row_.username;
}

bool LoginResult::has_permission(std::string_view permission) const {
    return config::user_roles::has_permission(role(), permission);
}

// Because the accessors are used, absent fields appear as their defaults: email "", role "",
// branch_id 1, is_active 1.
json::Value LoginResult::to_dict() const {
    json::Value record = json::Value::object();
    record["id"] = id();
    record["username"] = username();
    record["full_name"] = full_name();
    record["email"] = email();
    record["role"] = role();
    record["branch_id"] = branch_id();
    record["is_active"] = is_active();
    return record;
}

std::string LoginResult::to_string() const {
    return "LoginResult(id=" + std::to_string(id()) + ", username=" + username() + ", role=" + role() + ")";
}

}  // namespace quorvex::gui
