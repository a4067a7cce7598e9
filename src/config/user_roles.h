#pragma once
// The three roles users work under, the permission vocabulary, the users created on first run and
// their temporary passwords, and the first-run credentials text.
//
// All lookups are case-sensitive ("admin" is not a role) and answer a neutral value for an unknown
// role or permission. The tables are built once and never change; every function may be called from
// any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "quorvex_common_export.h"

namespace quorvex::config::user_roles {

// One role. The capability flags are separate from the permission list: a flag may allow what the
// list does not name (the Accountant may view audit logs without the view_audit_logs permission).
struct RoleConfig {
    std::vector<std::string> permissions;
    std::string description;
    int level = 0;
    bool can_manage_users = false;
    bool can_delete_invoices = false;
    bool can_change_settings = false;
    bool can_view_audit_logs = false;
    bool can_backup_database = false;
    bool can_sync_fbr_data = false;
    bool can_manage_branches = false;
    bool can_export_reports = false;
    bool can_verify_buyers = false;
    std::string color;  // "#RRGGBB"
};

// Admin, Accountant, Cashier, in this order.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, RoleConfig>& USER_ROLES();
// The 17 permission keys -> description, in order; "all" grants every permission.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, std::string>& ALL_PERMISSIONS();

// A user created on first run.
struct DefaultUser {
    std::string username;
    std::string full_name;
    std::string email;
    std::string role;
};

// admin, accountant, cashier, in this order.
QUORVEX_COMMON_EXPORT const std::vector<DefaultUser>& DEFAULT_USERS();

// A first-run user with its temporary password in plain text. It lives only while the store seeds;
// never log or store the password.
struct SeedUser {
    std::string username;
    std::string full_name;
    std::string email;
    std::string role;
    std::string password;
};

// Copies of DEFAULT_USERS() in order, each with a fresh password of generate_temp_password().
// Throws std::system_error when the system's secure random source fails.
QUORVEX_COMMON_EXPORT std::vector<SeedUser> get_seed_users_with_temp_passwords();

// The first-run credentials text, lines joined by "\n":
//   QUORVEX FBR ENTERPRISE SYSTEM — FIRST-RUN CREDENTIALS
//   ======================================================== (56)
//   These temporary passwords were generated once at first run.
//   Change them immediately in Admin → Users after login.
//   (empty)
//   "  " + user name padded with blanks to 12 characters (never cut) + " : " + password   (per user)
// and a final "\n" after the last user line.
QUORVEX_COMMON_EXPORT std::string format_first_run_credentials(const std::vector<SeedUser>& seed_users);

// `length` characters, each drawn independently and uniformly from the 58 symbols a-z without "l",
// A-Z without "O" and 2-9, with the system's secure random source (getrandom). Throws
// std::system_error when that source fails.
QUORVEX_COMMON_EXPORT std::string generate_temp_password(std::size_t length = 12);

// Role lookups.
QUORVEX_COMMON_EXPORT std::vector<std::string> get_role_permissions(std::string_view role);  // empty if unknown
QUORVEX_COMMON_EXPORT bool has_permission(std::string_view role, std::string_view permission);
QUORVEX_COMMON_EXPORT std::vector<std::string> get_all_roles();
QUORVEX_COMMON_EXPORT std::string get_role_description(std::string_view role);  // "Unknown role"
QUORVEX_COMMON_EXPORT int get_role_level(std::string_view role);                // 0 if unknown
QUORVEX_COMMON_EXPORT std::string get_role_color(std::string_view role);        // "#888888" if unknown

// The capability flags; false for an unknown role.
QUORVEX_COMMON_EXPORT bool can_manage_users(std::string_view role);
QUORVEX_COMMON_EXPORT bool can_delete_invoices(std::string_view role);
QUORVEX_COMMON_EXPORT bool can_change_settings(std::string_view role);
QUORVEX_COMMON_EXPORT bool can_view_audit_logs(std::string_view role);
QUORVEX_COMMON_EXPORT bool can_backup_database(std::string_view role);
QUORVEX_COMMON_EXPORT bool can_sync_fbr_data(std::string_view role);
QUORVEX_COMMON_EXPORT bool can_export_reports(std::string_view role);
QUORVEX_COMMON_EXPORT bool can_verify_buyers(std::string_view role);

QUORVEX_COMMON_EXPORT bool is_admin(std::string_view role);  // exactly "Admin"
QUORVEX_COMMON_EXPORT std::optional<RoleConfig> get_role_config(std::string_view role);
QUORVEX_COMMON_EXPORT bool validate_role(std::string_view role);
QUORVEX_COMMON_EXPORT std::optional<DefaultUser> get_default_user_by_role(std::string_view role);
// In role order, the roles whose permission list holds "all" or the permission.
QUORVEX_COMMON_EXPORT std::vector<std::string> get_roles_with_permission(std::string_view permission);
// The level of the first role minus that of the second (unknown roles count 0).
QUORVEX_COMMON_EXPORT int compare_roles(std::string_view role1, std::string_view role2);
// "• Admin (Level 100): Full system access [1 permissions]", one line per role, no final "\n".
QUORVEX_COMMON_EXPORT std::string get_roles_summary();
QUORVEX_COMMON_EXPORT std::string get_permission_description(std::string_view permission);  // "Unknown permission"
QUORVEX_COMMON_EXPORT std::vector<std::string> get_all_permissions();

}  // namespace quorvex::config::user_roles
