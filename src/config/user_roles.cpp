/*
 * Builds the role table, the permission vocabulary and the first-run users, and answers lookups
 * against them. Every role lookup goes through find_role, an exact, case-sensitive key match whose
 * null result each caller turns into its own neutral answer. Seeding calls
 * get_seed_users_with_temp_passwords, which draws one password per default user from secure random
 * indices into a fixed alphabet, and then format_first_run_credentials lays those passwords out as
 * text. Each table is a heap object built once by function-local static initialisation and never
 * deleted.
 */
#include "config/user_roles.h"

#include <algorithm>

#include "utils/secure_random.h"
#include "utils/unicode_text.h"

namespace quorvex::config::user_roles {
namespace {

// Returns a pointer into the shared table, which stays valid for the run because the table is
// never deleted, or nullptr on a miss. The view is copied into a std::string key for the find.
const RoleConfig* find_role(std::string_view role) {
    const auto& roles = USER_ROLES();
    const auto found = roles.find(std::string(role));
    return found == roles.end() ? nullptr : &found->second;
}

// A linear scan, which is enough here: the longest list, the Accountant's, holds 8 entries.
bool holds(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The member pointer picks which flag to read. For example, flag("Cashier",
// &RoleConfig::can_manage_users) is false because the Cashier sets no flag, and any unknown role
// is false.
bool flag(std::string_view role, bool RoleConfig::*member) {
    const RoleConfig* config = find_role(role);
    return config != nullptr && config->*member;
}

// Letters and digits that cannot be mistaken for one another: no "l", "O", "0" or "1".
constexpr std::string_view PASSWORD_ALPHABET =
    "abcdefghijkmnopqrstuvwxyzABCDEFGHIJKLMNPQRSTUVWXYZ23456789";
// Keeps the alphabet at the 58 symbols the header promises; an edit that adds or drops a symbol
// fails to compile.
static_assert(PASSWORD_ALPHABET.size() == 58);

}  // namespace

const nlohmann::ordered_map<std::string, RoleConfig>& USER_ROLES() {
    // The lambda runs once. The emplace order fixes the table's iteration order, which
    // get_all_roles, get_roles_with_permission and get_roles_summary all follow.
    static const auto* roles = [] {
        auto* table = new nlohmann::ordered_map<std::string, RoleConfig>;
        RoleConfig admin;
        // Admin's list holds only "all": has_permission treats that as every permission, but
        // get_role_permissions returns just ["all"].
        admin.permissions = {"all"};
        admin.description = "Full system access";
        admin.level = 100;
        admin.can_manage_users = admin.can_delete_invoices = admin.can_change_settings = true;
        admin.can_view_audit_logs = admin.can_backup_database = admin.can_sync_fbr_data = true;
        admin.can_manage_branches = admin.can_export_reports = admin.can_verify_buyers = true;
        admin.color = "#C0392B";
        table->emplace("Admin", std::move(admin));

        RoleConfig accountant;
        accountant.permissions = {"create_invoice", "view_history", "export_reports", "manage_buyers",
                                  "view_all_history", "export_csv", "print_invoices", "verify_buyers"};
        accountant.description = "Invoice and reporting access";
        accountant.level = 50;
        accountant.can_view_audit_logs = accountant.can_sync_fbr_data = true;
        accountant.can_export_reports = accountant.can_verify_buyers = true;
        accountant.color = "#27AE60";
        table->emplace("Accountant", std::move(accountant));

        // The Cashier sets no capability flag, so every can_* function answers false for it.
        RoleConfig cashier;
        cashier.permissions = {"create_invoice", "view_own_history", "print_invoices"};
        cashier.description = "Basic invoice creation only";
        cashier.level = 10;
        cashier.color = "#3B8ED0";
        table->emplace("Cashier", std::move(cashier));
        return table;
    }();
    return *roles;
}

const nlohmann::ordered_map<std::string, std::string>& ALL_PERMISSIONS() {
    static const auto* permissions = new nlohmann::ordered_map<std::string, std::string>{
        {"create_invoice", "Create and submit invoices to FBR"},
        {"view_history", "View invoice history"},
        {"view_own_history", "View only own submitted invoices"},
        {"view_all_history", "View all users' invoice history"},
        {"export_reports", "Export reports to CSV/PDF"},
        {"export_csv", "Export data to CSV files"},
        {"print_invoices", "Print/export invoices as PDF/HTML"},
        {"manage_buyers", "Add, edit, delete buyers"},
        {"verify_buyers", "Verify buyer NTN/CNIC with FBR"},
        {"manage_users", "Add, edit, deactivate users"},
        {"delete_invoices", "Delete invoice records"},
        {"change_settings", "Modify system settings"},
        {"view_audit_logs", "View system audit logs"},
        {"backup_database", "Create database backups"},
        {"sync_fbr_data", "Sync reference data from FBR"},
        {"manage_branches", "Manage business branches"},
        {"all", "Full access to all features"},
    };
    return *permissions;
}

const std::vector<DefaultUser>& DEFAULT_USERS() {
    static const auto* users = new std::vector<DefaultUser>{
        {"admin", "Administrator", "admin@example.invalid", "Admin"},
        {"accountant", "Accountant User", "accountant@example.invalid", "Accountant"},
        {"cashier", "Cashier User", "cashier@example.invalid", "Cashier"},
    };
    return *users;
}

std::string generate_temp_password(std::size_t length) {
    std::string password;
    password.reserve(length);
    // Each index lies in [0, 58) and picks one symbol; a length of 0 gives an empty string.
    for (const std::size_t index : utils::secure_random::uniform_indices(length, PASSWORD_ALPHABET.size())) {
        password.push_back(PASSWORD_ALPHABET[index]);
    }
    return password;
}

std::vector<SeedUser> get_seed_users_with_temp_passwords() {
    std::vector<SeedUser> users;
    for (const DefaultUser& user : DEFAULT_USERS()) {
        // Every call draws new passwords, so two calls give different credentials; seeding must
        // use the result of a single call.
        users.push_back({user.username, user.full_name, user.email, user.role, generate_temp_password()});
    }
    return users;
}

std::string format_first_run_credentials(const std::vector<SeedUser>& seed_users) {
    std::string text =
        "QUORVEX FBR ENTERPRISE SYSTEM \u2014 FIRST-RUN CREDENTIALS\n" + std::string(56, '=') +
        "\n"
        "These temporary passwords were generated once at first run.\n"
        "Change them immediately in Admin \u2192 Users after login.\n"
        "\n";
    for (const SeedUser& user : seed_users) {
        // Pads by character count, not bytes: "admin" (5) gets 7 blanks and "accountant" (10) gets
        // 2. A name of 12 or more characters gets none, which also keeps 12 - width from wrapping
        // around as an unsigned value.
        const std::size_t width = unicode::character_count(user.username);
        text += "  " + user.username + std::string(width < 12 ? 12 - width : 0, ' ') + " : " + user.password + "\n";
    }
    return text;
}

std::vector<std::string> get_role_permissions(std::string_view role) {
    const RoleConfig* config = find_role(role);
    return config ? config->permissions : std::vector<std::string>{};
}

bool has_permission(std::string_view role, std::string_view permission) {
    const RoleConfig* config = find_role(role);
    // "all" is checked first and grants any text, even one missing from ALL_PERMISSIONS:
    // has_permission("Admin", "anything") is true.
    return config != nullptr && (holds(config->permissions, "all") || holds(config->permissions, permission));
}

std::vector<std::string> get_all_roles() {
    std::vector<std::string> names;
    for (const auto& entry : USER_ROLES()) names.push_back(entry.first);
    return names;
}

std::string get_role_description(std::string_view role) {
    const RoleConfig* config = find_role(role);
    return config ? config->description : "Unknown role";
}

int get_role_level(std::string_view role) {
    const RoleConfig* config = find_role(role);
    return config ? config->level : 0;
}

std::string get_role_color(std::string_view role) {
    const RoleConfig* config = find_role(role);
    return config ? config->color : "#888888";
}

bool can_manage_users(std::string_view role) { return flag(role, &RoleConfig::can_manage_users); }
bool can_delete_invoices(std::string_view role) { return flag(role, &RoleConfig::can_delete_invoices); }
bool can_change_settings(std::string_view role) { return flag(role, &RoleConfig::can_change_settings); }
bool can_view_audit_logs(std::string_view role) { return flag(role, &RoleConfig::can_view_audit_logs); }
bool can_backup_database(std::string_view role) { return flag(role, &RoleConfig::can_backup_database); }
bool can_sync_fbr_data(std::string_view role) { return flag(role, &RoleConfig::can_sync_fbr_data); }
bool can_export_reports(std::string_view role) { return flag(role, &RoleConfig::can_export_reports); }
bool can_verify_buyers(std::string_view role) { return flag(role, &RoleConfig::can_verify_buyers); }

// Compares the text only and does not consult the table.
bool is_admin(std::string_view role) { return role == "Admin"; }

std::optional<RoleConfig> get_role_config(std::string_view role) {
    const RoleConfig* config = find_role(role);
    if (!config) return std::nullopt;
    // Returns a copy, so the caller may change it without touching the shared table.
    return *config;
}

bool validate_role(std::string_view role) { return find_role(role) != nullptr; }

std::optional<DefaultUser> get_default_user_by_role(std::string_view role) {
    for (const DefaultUser& user : DEFAULT_USERS()) {
        // Returns the first match in DEFAULT_USERS order; the role must match exactly.
        if (user.role == role) return user;
    }
    return std::nullopt;
}

std::vector<std::string> get_roles_with_permission(std::string_view permission) {
    std::vector<std::string> names;
    for (const auto& [name, config] : USER_ROLES()) {
        if (holds(config.permissions, "all") || holds(config.permissions, permission)) names.push_back(name);
    }
    return names;
}

// For example, compare_roles("Admin", "Cashier") is 100 - 10 = 90; a positive result means the
// first role outranks the second, and equal or unknown roles give 0.
int compare_roles(std::string_view role1, std::string_view role2) { return get_role_level(role1) - get_role_level(role2); }

std::string get_roles_summary() {
    std::string summary;
    for (const auto& [name, config] : USER_ROLES()) {
        if (!summary.empty()) summary += "\n";
        // For example, "• Accountant (Level 50): Invoice and reporting access [8 permissions]";
        // lines are separated without a trailing newline.
        summary += "\u2022 " + name + " (Level " + std::to_string(config.level) + "): " + config.description + " [" +
                   std::to_string(config.permissions.size()) + " permissions]";
    }
    return summary;
}

std::string get_permission_description(std::string_view permission) {
    const auto& permissions = ALL_PERMISSIONS();
    const auto found = permissions.find(std::string(permission));
    // Answers "Unknown permission" for any key outside the vocabulary, "ALL" included, since the
    // match is exact.
    return found == permissions.end() ? "Unknown permission" : found->second;
}

std::vector<std::string> get_all_permissions() {
    std::vector<std::string> keys;
    // Returns the 17 keys in vocabulary order, with "all" last.
    for (const auto& entry : ALL_PERMISSIONS()) keys.push_back(entry.first);
    return keys;
}

}  // namespace quorvex::config::user_roles
