// Sign-in by password, the upgrade of legacy hashes, and password changes.

#include <atomic>
#include <string>
#include <thread>

#include <openssl/sha.h>
#include <sqlite3.h>

#include "core/database/query_fixture.h"
#include "core/security/security_manager.h"

namespace quorvex::test {
namespace {

using database::DatabaseError;
using log::Level;

// The one password every bcrypt user in these tests is given.
constexpr const char* kPassword = "correct horse";

// One bcrypt hash of kPassword per program: each takes a quarter of a second.
const std::string& bcrypt_hash() {
    // The function-local static is computed on the first call only, so the costly hash is made
    // once and then shared by every test.
    static const std::string hash = security::hash_password(kPassword);
    return hash;
}

// Gives lowercase hex SHA-256, the legacy hash format that sign-in still accepts and then
// upgrades.
std::string sha256_hex(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : digest) {
        // The high nibble comes first, then the low one: byte 0xA3 gives "a", then "3".
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

class SignInTest : public QueryTest {
protected:
    // Adds a user directly, with the given stored hash; returns the id.
    std::int64_t insert_user(const std::string& name, const std::string& hash, int active = 1) {
        // Inserts the row directly, with a fixed created_at, so the stored hash is exactly the one
        // passed in and no hashing happens inside the store.
        raw().exec("INSERT INTO users (username, password_hash, full_name, email, role, branch_id, is_active, "
                   "created_at) VALUES ('" + name + "', '" + hash + "', 'Full " + name + "', '', 'Cashier', 1, " +
                   std::to_string(active) + ", '2024-01-01 09:00:00')");
        return std::stoll(raw().scalar("SELECT id FROM users WHERE username='" + name + "'"));
    }
    // The scalar result shows SQL NULL as the text "NULL", which the last_login checks depend on.
    std::string column(std::int64_t id, const std::string& name) {
        return raw().scalar("SELECT " + name + " FROM users WHERE id=" + std::to_string(id));
    }
};

TEST_F(SignInTest, OnlyTheExactNameAndPasswordOfAnActiveUserSignIn) {
    const std::int64_t id = insert_user("zoe", bcrypt_hash());
    struct Case {
        const char* username;
        const char* password;
    };
    // Usernames must match in case and without surrounding spaces, passwords must match in case,
    // and an empty password or unknown name is refused.
    const Case refused[] = {{"Zoe", kPassword}, {" zoe", kPassword}, {"zoe ", kPassword},
                            {"zoe", "correct horsE"}, {"zoe", ""},   {"nobody", kPassword}};
    for (const Case& c : refused) {
        EXPECT_EQ(store().authenticate_user(c.username, c.password), std::nullopt) << c.username << "/" << c.password;
    }
    EXPECT_EQ(column(id, "last_login"), "NULL");  // a failed sign-in changes nothing

    LogCapture log;
    const auto row = store().authenticate_user("zoe", kPassword);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, id);
    EXPECT_EQ(row->username, "zoe");
    EXPECT_EQ(row->full_name, "Full zoe");
    EXPECT_EQ(row->role, "Cashier");
    EXPECT_EQ(row->is_active, 1);
    // The returned row is the one read before last_login was written; the column itself is checked
    // on the next line.
    EXPECT_EQ(row->last_login, std::nullopt);  // the row as read, before this sign-in
    EXPECT_TRUE(is_timestamp(column(id, "last_login")));
    EXPECT_EQ(column(id, "password_hash"), bcrypt_hash());  // a bcrypt hash is kept
    EXPECT_TRUE(log.contains(Level::Info, "User authenticated: zoe"));
}

TEST_F(SignInTest, ADeactivatedUserSignsInAgainOnlyAfterReactivation) {
    const std::int64_t id = insert_user("kim", bcrypt_hash());
    store().deactivate_user(id);
    EXPECT_EQ(store().authenticate_user("kim", kPassword), std::nullopt);
    EXPECT_EQ(column(id, "last_login"), "NULL");
    store().reactivate_user(id);
    EXPECT_TRUE(store().authenticate_user("kim", kPassword));
}

TEST_F(SignInTest, ALegacyHashIsReplacedByBcryptAtTheNextGoodSignIn) {
    const std::string legacy = sha256_hex("legacy-pass");
    const std::int64_t id = insert_user("old", legacy);
    // A known earlier last_login lets the test see that the successful sign-in overwrites it.
    raw().exec("UPDATE users SET last_login='2023-05-05 10:00:00' WHERE id=" + std::to_string(id));

    LogCapture log;
    const auto row = store().authenticate_user("old", "legacy-pass");
    ASSERT_TRUE(row);
    // The row handed back still carries the legacy hash and the old login, so it was read before
    // the upgrade.
    EXPECT_EQ(row->password_hash, legacy);
    EXPECT_EQ(row->last_login, "2023-05-05 10:00:00");
    const std::string stored = column(id, "password_hash");
    // "$2b$12$" marks bcrypt variant 2b with cost 12.
    EXPECT_TRUE(stored.starts_with("$2b$12$")) << stored;
    EXPECT_NE(column(id, "last_login"), "2023-05-05 10:00:00");
    EXPECT_TRUE(log.contains(Level::Info, "Password hash upgraded to bcrypt for user: old"));

    log.clear();
    // The second sign-in verifies against bcrypt, so no further upgrade is written or logged.
    EXPECT_TRUE(store().authenticate_user("old", "legacy-pass"));
    EXPECT_EQ(column(id, "password_hash"), stored);
    EXPECT_FALSE(log.any_contains("upgraded"));
}

TEST_F(SignInTest, AnOlderBcryptPrefixVerifiesAndStays) {
    std::string older = bcrypt_hash();
    // Swaps the "$2b$" prefix for "$2a$"; such a hash must still verify and must not be rewritten.
    older.replace(0, 4, "$2a$");
    const std::int64_t id = insert_user("ann", older);
    EXPECT_TRUE(store().authenticate_user("ann", kPassword));
    EXPECT_EQ(column(id, "password_hash"), older);
}

TEST_F(SignInTest, TheLockIsFreeWhileThePasswordIsChecked) {
    insert_user("lee", bcrypt_hash());
    std::atomic<bool> done{false};
    std::atomic<int> free_moments{0};
    std::thread prober([&] {
        while (!done.load()) {
            // try_lock never blocks, so each success counts a moment in which sign-in was not
            // holding the connection lock.
            if (store().conn_lock().try_lock()) {
                ++free_moments;
                store().conn_lock().unlock();
            }
            std::this_thread::yield();
        }
    });
    // The check takes a good part of a second; with the lock held throughout, the prober would
    // never get it.
    const auto row = store().authenticate_user("lee", kPassword);
    // done is set only after sign-in has returned, so the prober has looked at the lock during the
    // whole check.
    done = true;
    prober.join();
    EXPECT_TRUE(row);
    EXPECT_GT(free_moments.load(), 0);
}

// Runs `change` on a second connection when the store's sign-in starts re-reading the row after
// the password check, i.e. exactly in the window in which the lock was free.
struct ChangeOnRecheck {
    RawDb* raw;
    std::string change;
    int fired = 0;

    // The signature matches a sqlite3_trace_v2 callback; for SQLITE_TRACE_STMT the last argument
    // is the statement's SQL text.
    static int on_statement(unsigned, void* context, void*, void* sql) {
        auto* self = static_cast<ChangeOnRecheck*>(context);
        if (std::string_view(static_cast<const char*>(sql)).starts_with("SELECT password_hash FROM users") &&
            self->fired++ == 0) {
            // The change goes through the test's own connection, so to the store it looks like
            // another writer acting during the re-read.
            self->raw->exec(self->change);
        }
        return 0;
    }
};

TEST_F(SignInTest, ADeactivationWhileThePasswordIsCheckedDecides) {
    const std::int64_t id = insert_user("eve", bcrypt_hash());
    ChangeOnRecheck hook{&raw(), "UPDATE users SET is_active=0 WHERE id=" + std::to_string(id)};
    // The hook watches every statement on the store's own connection handle.
    sqlite3_trace_v2(store().conn().handle(), SQLITE_TRACE_STMT, &ChangeOnRecheck::on_statement, &hook);
    EXPECT_EQ(store().authenticate_user("eve", kPassword), std::nullopt);
    // The trace is removed before hook, a local, goes out of scope.
    sqlite3_trace_v2(store().conn().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(hook.fired, 1);
    // The deactivation found during the re-read refuses the sign-in, and last_login stays
    // untouched.
    EXPECT_EQ(column(id, "last_login"), "NULL");
}

TEST_F(SignInTest, APasswordResetWhileThePasswordIsCheckedDecides) {
    const std::int64_t id = insert_user("ida", sha256_hex("old-pass"));
    ChangeOnRecheck hook{&raw(), "UPDATE users SET password_hash='" + sha256_hex("new-pass") + "' WHERE id=" +
                                     std::to_string(id)};
    sqlite3_trace_v2(store().conn().handle(), SQLITE_TRACE_STMT, &ChangeOnRecheck::on_statement, &hook);
    // The old password verified against the first read, but the re-read sees the new hash and the
    // password fails against it.
    EXPECT_EQ(store().authenticate_user("ida", "old-pass"), std::nullopt);  // checked again, against the new hash
    sqlite3_trace_v2(store().conn().handle(), 0, nullptr, nullptr);
    // Had the upgrade of the old SHA-256 hash been written, it would have replaced the reset hash.
    EXPECT_EQ(column(id, "password_hash"), sha256_hex("new-pass"));  // the upgrade of the old hash is not written
    EXPECT_EQ(column(id, "last_login"), "NULL");
}

TEST_F(SignInTest, AFailureOfTheLastLoginWriteEndsTheSignInWithThatError) {
    insert_user("max", sha256_hex("pw-max"));
    // The trigger makes any update of last_login abort, standing in for a failed write.
    raw().exec("CREATE TRIGGER refuse BEFORE UPDATE OF last_login ON users BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(store().authenticate_user("max", "pw-max"), DatabaseError);
    raw().exec("DROP TRIGGER refuse");
    // A later write through the store would commit anything still pending from the failed sign-in.
    store().save_setting("pos_id", "1");  // a later commit must not take the upgrade with it
    // The stored hash is still the SHA-256 one, so the bcrypt upgrade was not committed along with
    // that write.
    EXPECT_EQ(raw().scalar("SELECT password_hash FROM users WHERE username='max'"), sha256_hex("pw-max"));
}

class PasswordChangeTest : public SignInTest {};

TEST_F(PasswordChangeTest, TheChecksRunInTheirOrderAndTheFirstFailingOneAnswers) {
    const std::int64_t id = insert_user("pat", bcrypt_hash());
    struct Case {
        std::int64_t user_id;
        const char* old_password;
        const char* new_password;
        const char* message;
    };
    const Case cases[] = {
        {9999, kPassword, "whatever1", "User not found"},
        {id, "wrong", "abc", "Current password is incorrect"},  // the old password is tested first
        {id, kPassword, "12345", "New password must be at least 6 characters"},
        {id, kPassword, "\u00e9\u00e9\u00e9\u00e9\u00e9", "New password must be at least 6 characters"},  // 10 bytes
        {id, kPassword, kPassword, "New password must be different from current password"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const auto [ok, message] = store().change_own_password(c.user_id, c.old_password, c.new_password);
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, c.message) << c.new_password;
    }
    // None of the refused changes touched the stored hash.
    EXPECT_EQ(column(id, "password_hash"), bcrypt_hash());
    // Refused changes write nothing to the log.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PasswordChangeTest, AfterAChangeOnlyTheNewPasswordSignsIn) {
    const std::int64_t id = insert_user("sam", bcrypt_hash());
    // Twelve bytes in UTF-8, and exactly the six characters the minimum requires.
    const std::string new_password = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";  // six characters
    LogCapture log;
    const auto [ok, message] = store().change_own_password(id, kPassword, new_password);
    EXPECT_TRUE(ok);
    EXPECT_EQ(message, "Password changed successfully");
    const auto lines = log.lines();
    // A successful change logs two lines, the password update and then the user's own-change note,
    // in that order.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Password updated for user ID: " + std::to_string(id)), std::string::npos);
    EXPECT_NE(lines[1].find("User ID " + std::to_string(id) + " changed their own password"), std::string::npos);

    EXPECT_EQ(store().authenticate_user("sam", kPassword), std::nullopt);
    EXPECT_TRUE(store().authenticate_user("sam", new_password));
    // A difference in case is a different password.
    EXPECT_TRUE(store().change_own_password(id, new_password, "\u00c9\u00e9\u00e9\u00e9\u00e9\u00e9").first);
}

TEST_F(PasswordChangeTest, AResetStoresWhateverItIsGiven) {
    const std::int64_t id = insert_user("ray", bcrypt_hash());
    store().deactivate_user(id);
    LogCapture log;
    // Here the password is "", and the empty text is stored as the hash as it is.
    store().update_user_password(id, "");  // resets work on deactivated users too
    EXPECT_EQ(column(id, "password_hash"), "");
    store().reactivate_user(id);
    // An empty stored hash matches no password, not even an empty one.
    EXPECT_EQ(store().authenticate_user("ray", ""), std::nullopt);
    EXPECT_EQ(store().authenticate_user("ray", kPassword), std::nullopt);

    // An id with no user changes no row, and the update is still logged as done.
    EXPECT_NO_THROW(store().update_user_password(4242, ""));
    EXPECT_TRUE(log.contains(Level::Info, "Password updated for user ID: 4242"));
}

TEST_F(PasswordChangeTest, UserLookUpByIdIgnoresTheActiveMark) {
    // An inactive user with an empty hash, which the lookup by id must still return.
    const std::int64_t id = insert_user("gus", "", 0);
    const auto row = store().get_user_by_id(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->username, "gus");
    EXPECT_EQ(row->is_active, 0);
    EXPECT_EQ(row->created_at, "2024-01-01 09:00:00");
    EXPECT_EQ(store().get_user_by_id(4242), std::nullopt);
    store().close();
    // Once the store is closed, lookups throw instead of returning nullopt.
    EXPECT_THROW(store().get_user_by_id(id), DatabaseError);
}

}  // namespace
}  // namespace quorvex::test
