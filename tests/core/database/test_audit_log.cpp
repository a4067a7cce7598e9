// The audit log and the statistics.

#include <string>

#include "core/database/query_fixture.h"
#include "utils/network_probes.h"

namespace quorvex::test {
namespace {

using database::AuditRow;
using database::DatabaseError;

// Runs the audit tests on the seeded copy provided by QueryTest.
class AuditLogTest : public QueryTest {};

// On a fresh copy the entry takes user id 1 and the name "admin" from the seeded file, takes the
// machine's local address, and keeps the old and new values null when none are given.
TEST_F(AuditLogTest, EntryOnAFreshFileCarriesTheSeededUserAndTheMachineAddress) {
    store().log_audit("LOGIN", "users", 1, std::nullopt, "User admin (Admin) logged in successfully");
    const auto entries = store().get_audit_logs();
    ASSERT_EQ(entries.size(), 1u);
    const AuditRow& entry = entries.front();
    EXPECT_TRUE(is_timestamp(entry.timestamp)) << entry.timestamp;
    EXPECT_EQ(entry.user_id, 1);
    EXPECT_EQ(entry.username, "admin");
    EXPECT_EQ(entry.action, "LOGIN");
    EXPECT_EQ(entry.table_name, "users");
    EXPECT_EQ(entry.record_id, 1);
    EXPECT_EQ(entry.old_value, std::nullopt);
    EXPECT_EQ(entry.new_value, std::nullopt);
    EXPECT_EQ(entry.ip_address, utils::helpers::get_local_ip());
    EXPECT_EQ(entry.details, "User admin (Admin) logged in successfully");
    // The user id column holds the integer the setting spells.
    EXPECT_EQ(raw().scalar("SELECT typeof(user_id) FROM audit_logs"), "integer");
}

// With the current user settings emptied, the entry falls back to user id 0 and "System". A call
// with only the action leaves the table name empty and the record id, details, old value and new
// value null.
TEST_F(AuditLogTest, WithoutASignedInUserTheEntryNamesSystemAndOnlyTheAction) {
    store().save_setting("current_user_id", "");
    store().save_setting("current_username", "");
    store().log_audit("RESTORE");
    const auto entries = store().get_audit_logs();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].user_id, 0);
    EXPECT_EQ(entries[0].username, "System");
    EXPECT_EQ(entries[0].table_name, "");
    EXPECT_EQ(entries[0].record_id, std::nullopt);
    EXPECT_EQ(entries[0].details, std::nullopt);
    EXPECT_EQ(raw().scalar("SELECT old_value IS NULL AND new_value IS NULL FROM audit_logs"), "1");
}

// LogCapture collects log output during the test, so the checks below can show that neither the
// plain password nor its stored hash reaches a log line or any audit column.
TEST_F(AuditLogTest, SignInAndAuditCarryTheSignedInIdentityAndNeverThePassword) {
    LogCapture log;
    const std::string password = "Tr0ub4dor&3-secret";
    ASSERT_TRUE(store().add_user("zoë.k", password, "Zoë Khan", "zoe@example.com", "Accountant"));
    const auto user = store().authenticate_user("zoë.k", password);
    ASSERT_TRUE(user);
    // What the sign-in dialog does with the row, then its audit entry.
    store().save_setting("current_user_id", std::to_string(user->id));
    store().save_setting("current_username", user->username);
    store().save_setting("current_user_role", *user->role);
    store().log_audit("LOGIN", "users", user->id, std::nullopt,
                      "User " + user->username + " (" + *user->role + ") logged in successfully");
    // A second entry under the same settings confirms that the identity comes from the saved
    // settings each time, not only at sign-in.
    store().log_audit("UPDATE", "users", user->id, std::nullopt, "User changed own password");

    const auto entries = store().get_audit_logs();
    ASSERT_EQ(entries.size(), 2u);
    for (const AuditRow& entry : entries) {
        EXPECT_EQ(entry.user_id, user->id);
        EXPECT_EQ(entry.username, "zoë.k");
    }
    // The hash is read straight from the users table so that every audit value can be searched for
    // it.
    const std::string hash = raw().scalar("SELECT password_hash FROM users WHERE username='zoë.k'");
    for (const auto& row : raw().rows("SELECT * FROM audit_logs")) {
        for (const std::string& value : row) {
            EXPECT_EQ(value.find(password), std::string::npos) << value;
            EXPECT_EQ(value.find(hash), std::string::npos) << value;
        }
    }
    EXPECT_FALSE(log.any_contains(password));
    EXPECT_FALSE(log.any_contains(hash));
}

// Of 120 entries, "Ann" is set when i % 3 == 0 (40 entries), "LOGIN" when i is even (60), and both
// when i % 6 == 0 (20). The default listing keeps the newest 100, highest id first, so the newest
// record id is 119.
TEST_F(AuditLogTest, ListingKeepsTheNewestWithinTheLimitAndFiltersExactly) {
    for (int i = 0; i < 120; ++i) {
        store().save_setting("current_username", i % 3 == 0 ? "Ann" : "bob");
        store().log_audit(i % 2 == 0 ? "LOGIN" : "LOGOUT", "users", i);
    }
    const auto newest = store().get_audit_logs();
    ASSERT_EQ(newest.size(), 100u);
    EXPECT_EQ(newest.front().record_id, 119);
    EXPECT_GT(newest.front().id, newest.back().id);

    struct Case {
        std::int64_t limit;
        std::optional<std::string> action;
        std::optional<std::string> user;
        std::size_t expected;
    };
    // The quoted action matches nothing, which shows the filter is compared as a value and not
    // spliced into the SQL text.
    const Case cases[] = {
        {50, std::nullopt, std::nullopt, 50},
        {0, std::nullopt, std::nullopt, 0},
        {-1, std::nullopt, std::nullopt, 120},  // SQLite: a negative limit is none
        {-1, "", "", 120},                      // empty filters filter nothing
        {-1, "LOGIN", std::nullopt, 60},
        {-1, "login", std::nullopt, 0},  // exact, case included
        {-1, std::nullopt, "Ann", 40},
        {-1, "LOGOUT", "Ann", 20},
        {-1, "LOGIN' OR '1'='1", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto entries = store().get_audit_logs(c.limit, c.action, c.user);
        EXPECT_EQ(entries.size(), c.expected) << c.limit << " " << c.action.value_or("-") << " " << c.user.value_or("-");
        for (const auto& entry : entries) {
            if (c.action && !c.action->empty()) {
                EXPECT_EQ(entry.action, *c.action);
            }
            if (c.user && !c.user->empty()) {
                EXPECT_EQ(entry.username, *c.user);
            }
        }
    }
}

// The trigger makes every insert fail, so log_audit throws DatabaseError. A later save_setting
// then commits, and audit_logs is still empty, so the failed entry left no pending row. A closed
// store throws as well.
TEST_F(AuditLogTest, AFailedEntryPassesTheErrorAndWritesNothing) {
    raw().exec("CREATE TRIGGER refuse BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(store().log_audit("LOGIN"), DatabaseError);
    raw().exec("DROP TRIGGER refuse");
    store().save_setting("pos_id", "7");  // a later commit takes nothing of the failed entry with it
    EXPECT_EQ(count("audit_logs"), 0);
    store().close();
    EXPECT_THROW(store().log_audit("LOGIN"), DatabaseError);
}

class StatsTest : public QueryTest {};

// get_stats counts SUCCESS, FAILED and DRAFT rows, and total_invoices is their sum, so the PENDING
// row counts nowhere. total_sales adds only SUCCESS rows: 100.5 + 200.25 = 300.75. Deactivating
// user 3 leaves 2 of the 3 seeded users active.
TEST_F(StatsTest, CountsTheThreeStatusesAndSumsTheAcceptedSales) {
    const auto before = store().get_stats();
    EXPECT_EQ(before.success_invoices, 0);
    EXPECT_EQ(before.failed_invoices, 0);
    EXPECT_EQ(before.draft_invoices, 0);
    EXPECT_EQ(before.total_invoices, 0);
    EXPECT_EQ(before.total_buyers, 2);  // the seeded reference buyers
    EXPECT_EQ(before.active_users, 3);
    EXPECT_EQ(before.total_sales, 0.0);
    EXPECT_EQ(before.hs_codes_count, 0);

    const json::Value none = json::Value::object();
    const json::Value no_items = json::Value::array();
    store().save_history("R1", "F1", "A", 100.5, "SUCCESS", none, no_items);
    store().save_history("R2", "F2", "B", 200.25, "SUCCESS", none, no_items);
    store().save_history("R3", "FAILED", "C", 999, "FAILED", none, no_items);
    store().save_history("R4", "DRAFT", "D", 50, "DRAFT", none, no_items);
    store().save_history("R5", "X", "E", 70, "PENDING", none, no_items);  // in no key
    raw().exec("INSERT INTO hs_codes VALUES ('0101', 'Horses', '')");
    store().deactivate_user(3);

    const auto stats = store().get_stats();
    EXPECT_EQ(stats.success_invoices, 2);
    EXPECT_EQ(stats.failed_invoices, 1);
    EXPECT_EQ(stats.draft_invoices, 1);
    EXPECT_EQ(stats.total_invoices, 4);
    EXPECT_EQ(stats.active_users, 2);
    EXPECT_DOUBLE_EQ(stats.total_sales, 300.75);
    EXPECT_EQ(stats.hs_codes_count, 1);
}

// Daily stats count only SUCCESS rows whose timestamp falls on the date. With no argument or an
// empty one, the date is today. On 2020-01-02 the rows of 5 and 2.5 give 2 invoices and 7.5, while
// the midnight row belongs to 2020-01-03. A date written in another form matches nothing.
TEST_F(StatsTest, DailyStatsCountTheAcceptedInvoicesOfOneDay) {
    store().save_history("R1", "F1", "A", 10.5, "SUCCESS", json::Value::object(), json::Value::array());
    store().save_history("R2", "FAILED", "A", 99, "FAILED", json::Value::object(), json::Value::array());
    raw().exec("INSERT INTO history (timestamp, total_amt, status) VALUES ('2020-01-02 23:59:59', 5, 'SUCCESS'), "
               "('2020-01-02 08:00:00', 2.5, 'SUCCESS'), ('2020-01-03 00:00:00', 1, 'SUCCESS')");

    const auto today = store().get_daily_stats();
    EXPECT_EQ(today.invoices, 1);
    EXPECT_DOUBLE_EQ(today.total_sales, 10.5);
    const auto empty_text = store().get_daily_stats("");
    EXPECT_EQ(empty_text.date, today.date);
    EXPECT_EQ(empty_text.invoices, 1);

    const auto past = store().get_daily_stats("2020-01-02");
    EXPECT_EQ(past.date, "2020-01-02");
    EXPECT_EQ(past.invoices, 2);
    EXPECT_DOUBLE_EQ(past.total_sales, 7.5);
    const auto other_form = store().get_daily_stats("02/01/2020");
    EXPECT_EQ(other_form.invoices, 0);
    EXPECT_EQ(other_form.total_sales, 0.0);
}

}  // namespace
}  // namespace quorvex::test
