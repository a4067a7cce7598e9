// User administration: list, add, change, deactivate and reactivate; users are never deleted.

#include <algorithm>
#include <string>

#include "core/database/query_fixture.h"

namespace quorvex::test {
namespace {

using log::Level;

class UsersTest : public QueryTest {
protected:
    // The usernames in the order that get_users returns them.
    std::vector<std::string> names(bool include_inactive) {
        std::vector<std::string> out;
        for (const auto& user : store().get_users(include_inactive)) out.push_back(user.username);
        return out;
    }
    // Sets only the name, an empty hash and the active flag; every other column takes its table
    // default.
    void insert(const std::string& name, int active) {
        raw().exec("INSERT INTO users (username, password_hash, is_active) VALUES ('" + name + "', '', " +
                   std::to_string(active) + ")");
    }
};

TEST_F(UsersTest, ListsActiveUsersByNameAndTheDeactivatedOnesAfterThem) {
    // With the table empty, both the active-only list and the full list are empty.
    raw().exec("DELETE FROM users");
    EXPECT_TRUE(store().get_users().empty());
    EXPECT_TRUE(store().get_users(true).empty());

    insert("carol", 1);
    insert("alice", 1);
    insert("Bob", 1);
    insert("dave", 0);
    insert("Ärne", 1);  // bytes above ASCII sort last
    // Sorting is by bytes: "B" (0x42) comes before "a" (0x61), and the UTF-8 lead byte 0xC3 of "Ä"
    // comes after all ASCII.
    EXPECT_EQ(names(false), (std::vector<std::string>{"Bob", "alice", "carol", "Ärne"}));
    // Inactive users come after all the active ones.
    EXPECT_EQ(names(true), (std::vector<std::string>{"Bob", "alice", "carol", "Ärne", "dave"}));
}

TEST_F(UsersTest, AddedUserIsActiveWithItsValuesAsGiven) {
    LogCapture log;
    // Leading and trailing spaces in the full name and email are kept as given.
    ASSERT_TRUE(store().add_user("nia", "pass-nia", "  Nia Ōkubo ", "nia@example.com ", "Accountant", 2));
    EXPECT_TRUE(log.contains(Level::Info, "User created: nia (Accountant)"));
    const auto users = store().get_users();
    const auto it = std::find_if(users.begin(), users.end(), [](const auto& u) { return u.username == "nia"; });
    ASSERT_NE(it, users.end());
    EXPECT_TRUE(it->password_hash.starts_with("$2b$12$"));
    EXPECT_EQ(it->full_name, "  Nia Ōkubo ");
    EXPECT_EQ(it->email, "nia@example.com ");
    EXPECT_EQ(it->role, "Accountant");
    EXPECT_EQ(it->branch_id, 2);
    EXPECT_EQ(it->is_active, 1);
    EXPECT_TRUE(it->created_at && is_timestamp(*it->created_at));
    EXPECT_EQ(it->last_login, std::nullopt);
    // The three users the fixture starts with plus nia.
    EXPECT_EQ(names(true).size(), 4u);
    // The clear password never reaches the log.
    EXPECT_FALSE(log.any_contains("pass-nia"));
}

TEST_F(UsersTest, AnExistingUserNameIsRefusedAndTheStoredUserStays) {
    ASSERT_TRUE(store().add_user("omar", "", "Omar", "", "Cashier"));  // the empty password hashes to ""
    const auto before = raw().rows("SELECT * FROM users WHERE username='omar'");
    LogCapture log;
    // The second add is refused, logged as an error, and leaves the first row unchanged in every
    // column.
    EXPECT_FALSE(store().add_user("omar", "", "Someone Else", "x@y", "Admin"));
    EXPECT_TRUE(log.contains(Level::Error, "User 'omar' already exists"));
    EXPECT_EQ(raw().rows("SELECT * FROM users WHERE username='omar'"), before);
    // Column 2 is password_hash, stored as "" for the empty password.
    EXPECT_EQ(before[0][2], "");  // and no password signs that user in
    EXPECT_EQ(store().authenticate_user("omar", ""), std::nullopt);

    // Names compare exactly: another case is another user.
    EXPECT_TRUE(store().add_user("OMAR", "", "Omar Two", "", "Cashier"));
    store().save_setting("pos_id", "1");
    // The three starting users plus omar and OMAR.
    EXPECT_EQ(count("users"), 5);
}

TEST_F(UsersTest, UpdateChangesOnlyNameEmailRoleAndBranch) {
    const auto before = raw().rows("SELECT * FROM users WHERE id=2")[0];
    // No branch is passed, and the branch reads back as 1.
    store().update_user(2, "New Name", "new@example.com", "Admin");
    const auto after = raw().rows("SELECT * FROM users WHERE id=2")[0];
    EXPECT_EQ(after[3], "New Name");
    EXPECT_EQ(after[4], "new@example.com");
    EXPECT_EQ(after[5], "Admin");
    EXPECT_EQ(after[6], "1");
    // The id, username, password hash and the last three columns are left as they were.
    for (int column : {0, 1, 2, 7, 8, 9}) EXPECT_EQ(after[column], before[column]) << column;

    const auto all = raw().rows("SELECT * FROM users ORDER BY id");
    // An unknown id changes no row and does not throw.
    EXPECT_NO_THROW(store().update_user(999, "x", "y", "z", 3));
    EXPECT_EQ(raw().rows("SELECT * FROM users ORDER BY id"), all);
}

TEST_F(UsersTest, DeactivationAndReactivationRepeatWithoutHarmAndKeepTheRow) {
    LogCapture log;
    // Each of the two repeated calls is logged, and the row is kept with is_active set to 0.
    store().deactivate_user(2);
    store().deactivate_user(2);
    EXPECT_EQ(raw().scalar("SELECT is_active FROM users WHERE id=2"), "0");
    // Only the active list loses the user; the full list still has all three.
    EXPECT_EQ(names(false).size(), 2u);
    EXPECT_EQ(names(true).size(), 3u);
    store().reactivate_user(2);
    store().reactivate_user(2);
    // An unknown id is logged as deactivated all the same.
    store().deactivate_user(777);
    EXPECT_EQ(raw().scalar("SELECT is_active FROM users WHERE id=2"), "1");
    int deactivated = 0;
    int reactivated = 0;
    for (const auto& line : log.lines()) {
        deactivated += line.find("User deactivated: ID 2") != std::string::npos;
        reactivated += line.find("User reactivated: ID 2") != std::string::npos;
    }
    EXPECT_EQ(deactivated, 2);
    EXPECT_EQ(reactivated, 2);
    EXPECT_TRUE(log.contains(Level::Info, "User deactivated: ID 777"));
}

}  // namespace
}  // namespace quorvex::test
