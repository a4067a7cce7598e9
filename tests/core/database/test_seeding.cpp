// First-run seeding of a fresh file, the credentials handed out once, and seeding again.

#include <cctype>
#include <string>
#include <vector>

#include "config/api_endpoints.h"
#include "config/settings.h"
#include "core/database/store_fixture.h"
#include "core/security/security_manager.h"
#include "utils/frozen_path.h"

namespace quorvex::test {
namespace {

namespace fs = std::filesystem;
using database::DatabaseManager;
using Rows = std::vector<std::vector<std::string>>;

// "%Y-%m-%d %H:%M:%S"
bool is_timestamp(const std::string& text) {
    // Nineteen characters; each d must be a digit and every other character must match exactly.
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // The cast keeps isdigit's argument in range for bytes above 127, where a plain char may
        // be negative.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
    }
    return true;
}

// One fresh seeding for the whole suite: it hashes three passwords.
class FreshStoreTest : public ::testing::Test {
protected:
    // Objects made with new keep the store, its start-up log and its credentials alive across
    // every test of the suite.
    static void SetUpTestSuite() {
        app_ = new TempDir("fresh");
        fs::create_directories(app_->path() / "data");
        utils::frozen_path::set_app_path(app_->path());
        file_ = new fs::path(app_->path() / "data" / "quorvex_fbr_data.db");
        // The capture is live only while the store is built, so lines_ holds the start-up log
        // alone.
        LogCapture log;
        store_ = new DatabaseManager(*file_);
        lines_ = new std::vector<std::string>(log.lines());
        // Taken once here; later tests check that a second take returns nothing.
        credentials_ = new std::string(store_->take_first_run_credentials());
    }
    static void TearDownTestSuite() {
        // The store is deleted first so the database file is closed before the directory is
        // removed.
        delete store_;
        delete lines_;
        delete credentials_;
        delete file_;
        delete app_;
    }
    // The user names and temporary passwords of the credentials text ("  admin        : password").
    static std::vector<std::pair<std::string, std::string>> passwords() {
        std::vector<std::pair<std::string, std::string>> out;
        std::string_view text(*credentials_);
        while (!text.empty()) {
            const auto end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // A last line without a newline leaves text empty and ends the loop.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            const auto colon = line.find(" : ");
            if (!line.starts_with("  ") || colon == std::string_view::npos) continue;
            std::string name(line.substr(2, colon - 2));
            while (!name.empty() && name.back() == ' ') name.pop_back();
            out.emplace_back(name, std::string(line.substr(colon + 3)));
        }
        return out;
    }
    // Index of the first start-up line containing the message, or npos when none does.
    static std::size_t position_of(std::string_view message) {
        for (std::size_t i = 0; i < lines_->size(); ++i) {
            if ((*lines_)[i].find(message) != std::string::npos) return i;
        }
        return std::string::npos;
    }

    static TempDir* app_;
    static fs::path* file_;
    static DatabaseManager* store_;
    static std::vector<std::string>* lines_;
    static std::string* credentials_;
};

// Each stays null until SetUpTestSuite runs.
TempDir* FreshStoreTest::app_ = nullptr;
fs::path* FreshStoreTest::file_ = nullptr;
DatabaseManager* FreshStoreTest::store_ = nullptr;
std::vector<std::string>* FreshStoreTest::lines_ = nullptr;
std::string* FreshStoreTest::credentials_ = nullptr;

TEST_F(FreshStoreTest, SettingsAreTheFourteenPairsInOrder) {
    // The two URLs are the sandbox endpoints, matching environment "sandbox" below.
    const auto apis = config::api_endpoints::FBR_INVOICE_APIS();
    RawDb raw(*file_);
    // rowid order is the order the settings were written.
    EXPECT_EQ(raw.rows("SELECT key, value FROM settings ORDER BY rowid"),
              (Rows{{"api_url", apis.at("post_sandbox")},
                    {"validate_url", apis.at("validate_sandbox")},
                    {"auth_token", ""},
                    {"pos_id", ""},
                    {"seller_ntn", ""},
                    {"seller_name", ""},
                    {"seller_addr", ""},
                    {"seller_province", ""},
                    {"environment", "sandbox"},
                    {"current_user_id", "1"},
                    {"current_user_role", "Admin"},
                    {"current_username", "admin"},
                    {"current_user_fullname", "Administrator"},
                    {"current_branch_id", "1"}}));
}

TEST_F(FreshStoreTest, OneBranchThreeHashedUsersTheUnitsAndTheReferenceBuyers) {
    RawDb raw(*file_);
    // Columns are id, name, address, pos_id, is_active, created_at, phone, email; pos_id holds an
    // empty string while phone and email are NULL.
    const auto branches = raw.rows("SELECT * FROM branches");
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(branches[0][1], "Main Branch");
    EXPECT_EQ(branches[0][2], "Pakistan");
    EXPECT_EQ(branches[0][3], "");
    EXPECT_EQ(branches[0][4], "1");
    EXPECT_TRUE(is_timestamp(branches[0][5])) << branches[0][5];
    EXPECT_EQ(branches[0][6], "NULL");
    EXPECT_EQ(branches[0][7], "NULL");

    const auto users = raw.rows("SELECT username, password_hash, role, branch_id, is_active, last_login FROM users "
                                "ORDER BY id");
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0][0], "admin");
    EXPECT_EQ(users[1][0], "accountant");
    EXPECT_EQ(users[2][0], "cashier");
    EXPECT_EQ(users[0][2], "Admin");
    for (const auto& user : users) {
        // A bcrypt string is 60 characters and begins with its version and a cost of 12.
        EXPECT_TRUE(user[1].starts_with("$2b$12$")) << user[0];
        EXPECT_EQ(user[1].size(), 60u);
        EXPECT_EQ(user[3], "1");
        EXPECT_EQ(user[4], "1");
        EXPECT_EQ(user[5], "NULL");
    }

    // The units must be the defaults in their order, ids included.
    const auto& units = config::settings::DEFAULT_UOM_CODES();
    const auto uom_rows = raw.rows("SELECT uom_id, description FROM uom_codes ORDER BY id");
    ASSERT_EQ(uom_rows.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(uom_rows[i], (std::vector<std::string>{std::to_string(units[i].uoM_ID), units[i].description}));
    }

    // Fifteen columns each in table order; the walk-in buyer has an empty NTN and a thirteen-digit
    // CNIC.
    EXPECT_EQ(raw.rows("SELECT * FROM buyers ORDER BY id"),
              (Rows{{"1", "2046004", "SAMPLE REGISTERED BUYER", "SINDH", "Registered", "0", "", "", "", "Karachi", "",
                     "0", "NULL", "NULL", "1"},
                    {"2", "", "Walk-in Customer", "SINDH", "Unregistered", "0", "", "", "", "Karachi", "1000000000000",
                     "0", "NULL", "NULL", "1"}}));
}

TEST_F(FreshStoreTest, LogShowsTheStepsInOrder) {
    // Each message must be found and come after the one before it: create, add the buyer columns,
    // seed, then report.
    const std::vector<std::size_t> order = {
        position_of("Settings table not found, creating all tables..."),
        position_of("DEBUG - All database tables created/verified"),
        position_of("DEBUG - Added column cnic TEXT to buyers"),
        position_of("DEBUG - Added column branch_id INTEGER DEFAULT 1 to buyers"),
        position_of("INFO - Default settings seeded"),
        position_of("INFO - Default branch created"),
        position_of("INFO - Seeded 3 default users"),
        position_of("INFO - Seeded " + std::to_string(config::settings::DEFAULT_UOM_CODES().size()) +
                    " default UoM codes"),
        position_of("INFO - Seeded 2 default buyers (Registered + Unregistered reference accounts)"),
        position_of("INFO - Database initialized successfully: " + file_->string()),
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_NE(order[i], std::string::npos) << i;
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << i;
        }
    }
    // Only buyers gains columns on a fresh file; history and hs_codes are created whole.
    EXPECT_EQ(position_of("to history"), std::string::npos);
    EXPECT_EQ(position_of("to hs_codes"), std::string::npos);
    EXPECT_EQ(position_of("HS code"), std::string::npos);  // no file installed in this folder
}

TEST_F(FreshStoreTest, CredentialsAreHandedOutOnceAndNeverLogged) {
    const auto users = passwords();
    ASSERT_EQ(users.size(), 3u) << "unexpected credentials text";
    RawDb raw(*file_);
    for (const auto& [name, password] : users) {
        // The name comes from the credentials text and is placed straight into the query.
        const std::string hash = raw.scalar("SELECT password_hash FROM users WHERE username='" + name + "'");
        EXPECT_NE(hash, password);
        EXPECT_TRUE(security::security().verify_password(password, hash)) << name;
        for (const std::string& line : *lines_) {
            EXPECT_EQ(line.find(password), std::string::npos) << line;
            EXPECT_EQ(line.find(hash), std::string::npos) << line;
            // A bcrypt hash is "$2b$12$" (7 characters) followed by a 22-character salt, so this
            // looks for the salt alone.
            EXPECT_EQ(line.find(hash.substr(7, 22)), std::string::npos) << line;  // not even the salt
        }
    }
    // The credentials were taken in SetUpTestSuite, so this take yields none.
    EXPECT_EQ(store_->take_first_run_credentials(), "");
}

TEST_F(FreshStoreTest, SeedingAgainAddsNothing) {
    // Seeding again (as the start-up does) adds no rows, makes no new passwords and no credentials.
    RawDb raw(*file_);
    // One row of counts plus all hashes joined, so any new row or rehashed password changes it.
    const auto before = raw.rows("SELECT (SELECT count(*) FROM settings), (SELECT count(*) FROM branches), "
                                 "(SELECT count(*) FROM users), (SELECT group_concat(password_hash) FROM users), "
                                 "(SELECT count(*) FROM uom_codes), (SELECT count(*) FROM buyers)");
    LogCapture log;
    store_->seed_data();
    EXPECT_EQ(raw.rows("SELECT (SELECT count(*) FROM settings), (SELECT count(*) FROM branches), "
                       "(SELECT count(*) FROM users), (SELECT group_concat(password_hash) FROM users), "
                       "(SELECT count(*) FROM uom_codes), (SELECT count(*) FROM buyers)"),
              before);
    // An empty log means seed_data found every table filled and wrote nothing.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store_->take_first_run_credentials(), "");
}

class SeedingTest : public StoreTest {};

TEST_F(SeedingTest, EmptySettingsBesideUsersGetTheDefaultsButNoUsersOrCredentials) {
    // Starts from the seeded template, so the three users already exist.
    fs::copy_file(seeded_template(), db_file());
    {
        RawDb raw(db_file());
        raw.exec("DELETE FROM settings");
    }
    DatabaseManager store(db_file());
    RawDb raw(db_file());
    // With settings empty all 14 defaults return, but the users are left as they are and no
    // passwords are made.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), "14");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM users"), "3");
    EXPECT_EQ(store.take_first_run_credentials(), "");
}

TEST_F(SeedingTest, TablesHoldingAnyRowGetNothingAdded) {
    fs::copy_file(seeded_template(), db_file());
    {
        RawDb raw(db_file());
        // Each table keeps at least one row: twelve settings, one buyer, one unit.
        raw.exec("DELETE FROM settings WHERE key IN ('environment', 'pos_id');"
                 "DELETE FROM buyers WHERE id = 1;"
                 "DELETE FROM uom_codes WHERE id > 1;");
    }
    DatabaseManager store(db_file());
    RawDb raw(db_file());
    // A table with any rows is not topped up, so the deleted keys stay missing and environment
    // reads as empty.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), "12");
    EXPECT_EQ(store.get_setting("environment"), "");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM buyers"), "1");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM uom_codes"), "1");
}

}  // namespace
}  // namespace quorvex::test
