/*
 * Checks role permissions, the capability flags kept apart from them, role lookups, the role
 * summary text, temporary passwords for the seed users and the layout of the first-run credentials
 * text. Role names are matched exactly, case included. An unknown role gets false, empty, zero or
 * a placeholder answer instead of an error. The password tests draw from the library's random
 * source and check only length, alphabet and that two draws differ.
 */
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "config/user_roles.h"
#include "utils/secure_random.h"

using namespace quorvex::config::user_roles;

namespace {
// The 58 symbols a temporary password may contain: 25 lowercase letters without 'l', 25 uppercase
// letters without 'O', and the digits 2 to 9.
constexpr std::string_view ALPHABET = "abcdefghijkmnopqrstuvwxyzABCDEFGHIJKLMNPQRSTUVWXYZ23456789";
}

// Admin's list holds "all", which grants every name, even one that is not a permission. The other
// roles answer only from their own lists.
TEST(Roles, PermissionChecks) {
    const struct { const char* role; const char* permission; bool allowed; } cases[] = {
        {"Admin", "manage_branches", true},
        {"Admin", "not_a_permission", true},  // "all" grants everything
        {"Accountant", "export_csv", true},
        {"Accountant", "view_own_history", false},
        {"Accountant", "view_audit_logs", false},
        {"Accountant", "sync_fbr_data", false},
        {"Cashier", "print_invoices", true},
        {"Cashier", "export_csv", false},
        {"admin", "create_invoice", false},  // role names are case-sensitive
        {"Nobody", "create_invoice", false},
    };
    // get_role_permissions on a wrongly cased role returns an empty list, as for any unknown role.
    for (const auto& c : cases) EXPECT_EQ(has_permission(c.role, c.permission), c.allowed) << c.role << " " << c.permission;
    EXPECT_TRUE(get_role_permissions("admin").empty());
}

// The capability flags are separate from the permission list: Accountant may view audit logs and
// sync data by flag, even though has_permission gives false for both.
TEST(Roles, CapabilityFlagsAreSeparateFromPermissions) {
    EXPECT_TRUE(can_view_audit_logs("Accountant"));
    EXPECT_TRUE(can_sync_fbr_data("Accountant"));
    EXPECT_TRUE(can_export_reports("Accountant"));
    EXPECT_TRUE(can_verify_buyers("Accountant"));
    EXPECT_FALSE(can_manage_users("Accountant"));
    EXPECT_FALSE(can_backup_database("Accountant"));
    using Flag = bool (*)(std::string_view);
    for (Flag flag : {Flag(can_manage_users), Flag(can_delete_invoices), Flag(can_change_settings), Flag(can_view_audit_logs),
                      Flag(can_backup_database), Flag(can_sync_fbr_data), Flag(can_export_reports), Flag(can_verify_buyers)}) {
        EXPECT_TRUE(flag("Admin"));
        EXPECT_FALSE(flag("Cashier"));
        EXPECT_FALSE(flag("Unknown"));
    }
    EXPECT_TRUE(USER_ROLES().at("Admin").can_manage_branches);
    EXPECT_FALSE(USER_ROLES().at("Accountant").can_manage_branches);
}

TEST(Roles, LookupsAndNeutralAnswersForUnknownRoles) {
    EXPECT_EQ(get_all_roles(), (std::vector<std::string>{"Admin", "Accountant", "Cashier"}));
    EXPECT_EQ(get_roles_with_permission("manage_users"), (std::vector<std::string>{"Admin"}));
    // Roles holding a permission come back in role order, Admin first.
    EXPECT_EQ(get_roles_with_permission("print_invoices"), (std::vector<std::string>{"Admin", "Accountant", "Cashier"}));
    // compare_roles gives the difference of the two levels: Admin 100 minus Cashier 10 is 90, and
    // Cashier 10 minus an unknown role's 0 is 10.
    EXPECT_EQ(compare_roles("Admin", "Cashier"), 90);
    EXPECT_EQ(compare_roles("Cashier", "Nobody"), 10);
    EXPECT_EQ(get_role_level("Accountant"), 50);
    EXPECT_EQ(get_role_color("Cashier"), "#3B8ED0");
    EXPECT_EQ(get_role_color("Nobody"), "#888888");
    EXPECT_EQ(get_role_description("Nobody"), "Unknown role");
    EXPECT_EQ(get_role_level("Nobody"), 0);
    EXPECT_FALSE(get_role_config("Nobody").has_value());
    EXPECT_EQ(get_role_config("Accountant")->permissions.size(), 8u);
    EXPECT_TRUE(validate_role("Cashier"));
    EXPECT_FALSE(validate_role("cashier"));
    EXPECT_TRUE(is_admin("Admin"));
    EXPECT_FALSE(is_admin("admin"));
    EXPECT_EQ(get_default_user_by_role("Accountant")->username, "accountant");
    EXPECT_FALSE(get_default_user_by_role("Auditor").has_value());
    EXPECT_EQ(get_permission_description("all"), "Full access to all features");
    EXPECT_EQ(get_permission_description("fly"), "Unknown permission");
    // There are 17 permission names, beginning with "create_invoice" and ending with "all".
    const auto permissions = get_all_permissions();
    ASSERT_EQ(permissions.size(), 17u);
    EXPECT_EQ(permissions.front(), "create_invoice");
    EXPECT_EQ(permissions.back(), "all");
}

// Each summary line gives the level, the description and the permission count with the word
// "permissions" even for 1. There is no trailing newline.
TEST(Roles, Summary) {
    EXPECT_EQ(get_roles_summary(),
              "\u2022 Admin (Level 100): Full system access [1 permissions]\n"
              "\u2022 Accountant (Level 50): Invoice and reporting access [8 permissions]\n"
              "\u2022 Cashier (Level 10): Basic invoice creation only [3 permissions]");
}

// Two calls keep the same fixed identity fields but draw a fresh 12-character password each time,
// using only ALPHABET.
TEST(SeedUsers, FreshPasswordsFromTheUnambiguousAlphabet) {
    const auto first = get_seed_users_with_temp_passwords();
    const auto second = get_seed_users_with_temp_passwords();
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    const char* names[] = {"admin", "accountant", "cashier"};
    const char* roles[] = {"Admin", "Accountant", "Cashier"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i].username, names[i]);
        EXPECT_EQ(first[i].role, roles[i]);
        EXPECT_EQ(first[i].username, second[i].username);
        EXPECT_EQ(first[i].full_name, second[i].full_name);
        EXPECT_EQ(first[i].email, second[i].email);
        EXPECT_EQ(first[i].role, second[i].role);
        EXPECT_NE(first[i].password, second[i].password);
        EXPECT_EQ(first[i].password.size(), 12u);
        EXPECT_EQ(first[i].password.find_first_not_of(ALPHABET), std::string::npos) << first[i].password;
    }
    EXPECT_EQ(first[0].full_name, "Administrator");
}

// 58 × 200 gives 11,600 symbols, so every symbol of the alphabet should show up at least once.
TEST(SeedUsers, EveryOneOfTheFiftyEightSymbolsIsDrawn) {
    // 11,600 draws: missing any one symbol by chance has a probability far below 1e-80.
    const std::string many = generate_temp_password(58 * 200);
    const std::set<char> seen(many.begin(), many.end());
    EXPECT_EQ(seen.size(), 58u);
    // The dropped look-alikes never appear, while 'I' and 'o', whose partners were dropped, do
    // appear.
    for (const char c : {'l', 'O', '0', '1'}) EXPECT_EQ(seen.count(c), 0u) << c;
    EXPECT_TRUE(seen.count('I') && seen.count('o'));
    // A length of 0 gives an empty password. uniform_indices rejects a second argument of 0 or 257
    // with invalid_argument.
    EXPECT_EQ(generate_temp_password(0), "");
    EXPECT_THROW(quorvex::utils::secure_random::uniform_indices(1, 0), std::invalid_argument);
    EXPECT_THROW(quorvex::utils::secure_random::uniform_indices(1, 257), std::invalid_argument);
}

// Usernames are padded to 12 columns and followed by " : ". A longer name is not cut, so
// "a_very_long_username" gets only the single space before the colon.
TEST(FirstRunCredentials, TextLayout) {
    const std::vector<SeedUser> users = {
        {"admin", "Administrator", "a@x", "Admin", "Pw2abcdefghj"},
        {"accountant", "Accountant User", "b@x", "Accountant", "Qw3abcdefghj"},
        {"cashier", "Cashier User", "c@x", "Cashier", "Rw4abcdefghj"},
        {"a_very_long_username", "Long", "d@x", "Cashier", "Sw5abcdefghj"},
    };
    EXPECT_EQ(format_first_run_credentials(users),
              "QUORVEX FBR ENTERPRISE SYSTEM \u2014 FIRST-RUN CREDENTIALS\n"
              "========================================================\n"
              "These temporary passwords were generated once at first run.\n"
              "Change them immediately in Admin \u2192 Users after login.\n"
              "\n"
              "  admin        : Pw2abcdefghj\n"
              "  accountant   : Qw3abcdefghj\n"
              "  cashier      : Rw4abcdefghj\n"
              "  a_very_long_username : Sw5abcdefghj\n");
    // With no users the text is only the header: the title, a rule of 56 '=', two notice lines and
    // a blank line, all ending in '\n' and never '\r'.
    const std::string text = format_first_run_credentials({});
    EXPECT_EQ(text.substr(text.find('\n') + 1, 57), std::string(56, '=') + "\n");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), ".\n\n");
}
