#pragma once
// A read-only view of a signed-in user's row.

#include <cstdint>
#include <string>

#include "core/database/rows.h"
#include "utils/json_text.h"

namespace quorvex::gui {

class LoginResult {
public:
    explicit LoginResult(database::UserRow row);

    std::int64_t id() const { return row_.id; }
    const std::string& username() const { return row_.username; }
    // The row's full name, or the user name when that is empty.
    std::string full_name() const;
    std::string email() const { return row_.email.value_or(""); }
    std::string role() const { return row_.role.value_or(""); }
    std::int64_t branch_id() const { return row_.branch_id.value_or(1); }
    std::int64_t is_active() const { return row_.is_active.value_or(1); }
    std::string created_at() const { return row_.created_at.value_or(""); }
    std::string last_login() const { return row_.last_login.value_or(""); }
    const database::UserRow& row() const { return row_; }

    std::string display_name() const { return full_name(); }
    bool is_admin() const { return role() == "Admin"; }
    bool has_permission(std::string_view permission) const;
    // {"id", "username", "full_name", "email", "role", "branch_id", "is_active"} in this order.
    json::Value to_dict() const;
    // "LoginResult(id=1, username=admin, role=Admin)"
    std::string to_string() const;

private:
    database::UserRow row_;
};

}  // namespace quorvex::gui
