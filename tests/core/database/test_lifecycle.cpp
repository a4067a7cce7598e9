// Opening, the integrity check, setting a damaged file aside, closing, and what stays in place.

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "core/database/damaged_file.h"
#include "core/database/store_fixture.h"

namespace quorvex::test {
namespace {

namespace fs = std::filesystem;
using database::DatabaseError;
using database::DatabaseManager;

// The fixed seed 42 writes the same bytes on every run, so a failure can be repeated. Each char
// takes the low eight bits of one generator output.
std::string random_bytes(std::size_t size) {
    std::mt19937 generator(42);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
    return bytes;
}

class LifecycleTest : public StoreTest {
protected:
    // The new file the store made after recovery: seeded and usable.
    void expect_fresh_and_seeded(DatabaseManager& store) {
        EXPECT_EQ(store.get_setting("environment"), "sandbox");
        RawDb raw(db_file());
        EXPECT_EQ(raw.scalar("SELECT count(*) FROM users"), "3");
        EXPECT_EQ(raw.columns("buyers").size(), 15u);
        EXPECT_EQ(raw.scalar("SELECT count(*) FROM buyers"), "2");
    }
};

// An empty file holds nothing worth keeping. It is recreated with a warning, no copy is made, and
// the normal success line is still logged.
TEST_F(LifecycleTest, EmptyFileIsReplacedWithoutACopy) {
    write_file(db_file(), "");
    LogCapture log;
    DatabaseManager store(db_file());
    EXPECT_TRUE(log.contains(log::Level::Warning, "Database file is empty, will recreate"));
    EXPECT_TRUE(log.contains(log::Level::Info, "Database initialized successfully: " + db_file().string()));
    EXPECT_TRUE(backup_files().empty());
    expect_fresh_and_seeded(store);
}

// The file's time is set 48 hours back, so the test can show that the copy keeps the original time
// rather than the time it was moved.
TEST_F(LifecycleTest, FileOfRandomBytesIsSetAsideWithItsTimesAndWalAndAFreshFileUsed) {
    const std::string garbage = random_bytes(8192);
    write_file(db_file(), garbage);
    const fs::path wal = fs::path(db_file().string() + "-wal");
    write_file(wal, "stale wal");
    const auto old_time = fs::last_write_time(db_file()) - std::chrono::hours(48);
    fs::last_write_time(db_file(), old_time);

    LogCapture log;
    DatabaseManager store(db_file());
    // The lines run from the failed check to the initialization error, then to recovery. Because
    // recovery replaces the normal path, no "initialized successfully" line appears.
    EXPECT_TRUE(log.contains(log::Level::Error, "Integrity check failed: file is not a database"));
    EXPECT_TRUE(log.contains(log::Level::Error, "Database initialization error: file is not a database"));
    EXPECT_TRUE(log.contains(log::Level::Warning, "Attempting database recovery..."));
    EXPECT_TRUE(log.contains(log::Level::Info, "Corrupted database backed up to: " + backups().string()));
    EXPECT_TRUE(log.contains(log::Level::Info, "Database recovered with fresh instance"));
    EXPECT_FALSE(log.any_contains("Database initialized successfully"));

    const auto copies = backup_files();
    ASSERT_EQ(copies.size(), 2u);
    // Checking against a sample name of the same pattern proves the timestamp has a fixed width.
    // Only the prefix and suffix are compared as text.
    const std::string name = copies[0].filename().string();
    // CORRUPT_YYYYmmdd_HHMMSS_quorvex_fbr_data.db
    ASSERT_EQ(name.size(), std::string("CORRUPT_20250114_093005_quorvex_fbr_data.db").size()) << name;
    EXPECT_TRUE(name.starts_with("CORRUPT_"));
    EXPECT_TRUE(name.ends_with("_quorvex_fbr_data.db"));
    EXPECT_TRUE(read_file(copies[0]) == garbage);
    EXPECT_EQ(fs::last_write_time(copies[0]), old_time);
    // The WAL is moved next to the copy under the copy's name plus "-wal", so a stale log cannot
    // be replayed into the fresh file.
    EXPECT_EQ(copies[1].filename().string(), name + "-wal");
    EXPECT_EQ(read_file(copies[1]), "stale wal");
    EXPECT_FALSE(fs::exists(wal));
    expect_fresh_and_seeded(store);
}

// 3000 rows of 200 characters push the file past 100000 bytes. Cutting it in half leaves a damaged
// but non-empty file, which the store copies at that size.
TEST_F(LifecycleTest, TruncatedDatabaseIsSetAside) {
    {
        auto store = open_seeded_copy();
        // The connection lock is held for the whole run of direct execute and commit calls on
        // conn().
        std::lock_guard guard(store->conn_lock());
        for (int i = 0; i < 3000; ++i) {
            store->conn().execute("INSERT INTO hs_codes VALUES (?, ?, '')",
                                  {std::to_string(100000 + i), std::string(200, 'x')});
        }
        store->conn().commit();
    }
    const std::string whole = read_file(db_file());
    ASSERT_GT(whole.size(), 100000u);
    write_file(db_file(), std::string_view(whole).substr(0, whole.size() / 2));

    LogCapture log;
    DatabaseManager store(db_file());
    EXPECT_TRUE(log.contains(log::Level::Error, "Integrity check failed: "));
    EXPECT_TRUE(log.contains(log::Level::Info, "Corrupted database backed up to: "));
    ASSERT_EQ(backup_files().size(), 1u);
    EXPECT_EQ(fs::file_size(backup_files()[0]), whole.size() / 2);
    expect_fresh_and_seeded(store);
}

// All three calls get the same timestamp. The second and third copies get "-2" and "-3" before
// "_quorvex_fbr_data.db", and each journal follows its copy's name. Each round rewrites both files
// because the previous call moved them away.
TEST_F(LifecycleTest, CopiesOfTheSameSecondKeepEachOtherAndTakeTheJournalAlong) {
    const fs::path folder = app_->path() / "backups-here";
    for (int round = 0; round < 3; ++round) {
        write_file(db_file(), "damaged " + std::to_string(round));
        write_file(db_file().string() + "-journal", "journal " + std::to_string(round));
        bool copy_made = false;
        const fs::path copy = database::internal::set_aside_damaged_file(db_file(), folder, "20250114_093005", copy_made);
        EXPECT_TRUE(copy_made);
        EXPECT_EQ(read_file(copy), "damaged " + std::to_string(round));
        EXPECT_EQ(read_file(copy.string() + "-journal"), "journal " + std::to_string(round));
        EXPECT_FALSE(fs::exists(db_file()));
        EXPECT_FALSE(fs::exists(db_file().string() + "-journal"));
    }
    EXPECT_TRUE(fs::exists(folder / "CORRUPT_20250114_093005_quorvex_fbr_data.db"));
    EXPECT_TRUE(fs::exists(folder / "CORRUPT_20250114_093005-2_quorvex_fbr_data.db"));
    EXPECT_TRUE(fs::exists(folder / "CORRUPT_20250114_093005-3_quorvex_fbr_data.db-journal"));
}

// A plain file sits where the backups folder must go, so the copy fails. The damaged file then
// stays untouched, and creating the fresh file fails on the same bytes, which is thrown as
// DatabaseError.
TEST_F(LifecycleTest, DamagedFileThatCannotBeCopiedStaysAndTheOpeningFails) {
    const std::string garbage = random_bytes(4096);
    write_file(db_file(), garbage);
    write_file(backups(), "a file where the backups folder should be");
    LogCapture log;
    EXPECT_THROW(DatabaseManager store(db_file()), DatabaseError);
    EXPECT_TRUE(log.contains(log::Level::Error, "Could not backup corrupted database: "));
    EXPECT_TRUE(log.contains(log::Level::Error, "Failed to create fresh database: file is not a database"));
    EXPECT_TRUE(read_file(db_file()) == garbage);
}

// An exclusive transaction on another connection makes opening fail with "database is locked".
// This is not treated as damage: there is no recovery, no copy, and the file is unchanged. Once
// the other connection is gone the same file opens.
TEST_F(LifecycleTest, BusyFileIsReportedAndStaysWhereItIs) {
    fs::copy_file(seeded_template(), db_file());
    const std::string before = read_file(db_file());
    {
        RawDb other(db_file());
        other.exec("BEGIN EXCLUSIVE");
        LogCapture log;
        try {
            DatabaseManager store(db_file());
            ADD_FAILURE() << "opening a locked file succeeded";
        } catch (const DatabaseError& error) {
            EXPECT_STREQ(error.what(), "database is locked");
        }
        EXPECT_TRUE(log.contains(log::Level::Error, "Database initialization error: database is locked"));
        EXPECT_FALSE(log.any_contains("Attempting database recovery"));
        other.exec("ROLLBACK");
    }
    EXPECT_TRUE(backup_files().empty());
    EXPECT_TRUE(read_file(db_file()) == before);
    DatabaseManager store(db_file());  // once the other holder is gone the same file opens
    EXPECT_EQ(store.get_setting("current_username"), "admin");
}

// A settings table with one column makes seeding fail. That error is thrown, and the file keeps
// its layout and is not set aside.
TEST_F(LifecycleTest, FileThatFailsForAnotherReasonIsNotSetAside) {
    {
        RawDb raw(db_file());
        raw.exec("CREATE TABLE settings (key TEXT PRIMARY KEY)");  // a layout the store cannot seed
    }
    LogCapture log;
    EXPECT_THROW(DatabaseManager store(db_file()), DatabaseError);
    EXPECT_TRUE(log.contains(log::Level::Error, "Database initialization error: table settings has 1 columns"));
    EXPECT_TRUE(backup_files().empty());
    RawDb raw(db_file());  // the same file stays in place
    EXPECT_EQ(raw.columns("settings"), std::vector<std::string>{"key"});
}

// Settings and branches both count zero, so the seed rows before the refused users insert were
// rolled back with it, and IntegrityError is what reaches the caller.
TEST_F(LifecycleTest, FailedSeedingLeavesNoneOfItsRows) {
    {
        RawDb raw(db_file());
        // A users table that refuses the seed users' rows: the settings and branch inserted before
        // them in the same transaction must not stay.
        raw.exec("CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE NOT NULL, "
                 "password_hash TEXT NOT NULL, full_name TEXT, email TEXT, role TEXT, branch_id INTEGER, "
                 "is_active INTEGER, created_at TEXT, last_login TEXT, pin TEXT NOT NULL)");
    }
    EXPECT_THROW(DatabaseManager store(db_file()), database::IntegrityError);
    RawDb raw(db_file());
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), "0");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM branches"), "0");
    EXPECT_TRUE(backup_files().empty());
}

// Opening fails, there is no recovery, and the missing folder is not created.
TEST_F(LifecycleTest, MissingFolderFailsWithoutRecovery) {
    const fs::path nowhere = app_->path() / "no-such-folder" / "x.db";
    LogCapture log;
    EXPECT_THROW(DatabaseManager store(nowhere), DatabaseError);
    EXPECT_TRUE(log.contains(log::Level::Error, "Database initialization error: unable to open database file"));
    EXPECT_FALSE(log.any_contains("Attempting database recovery"));
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

// After close, every call throws DatabaseError. Calling close a second time logs the same line
// again, and initialize_connection reopens the same file with its data.
TEST_F(LifecycleTest, AfterCloseEveryStatementFailsAndInitializeConnectionOpensAgain) {
    auto store = open_seeded_copy();
    LogCapture log;
    store->close();
    EXPECT_TRUE(log.contains(log::Level::Info, "Database connection closed"));
    EXPECT_THROW(store->get_setting("environment"), DatabaseError);
    EXPECT_THROW(store->save_setting("environment", "production"), DatabaseError);
    EXPECT_THROW(store->conn().execute("SELECT 1"), DatabaseError);
    log.clear();
    store->close();
    EXPECT_TRUE(log.contains(log::Level::Info, "Database connection closed"));

    store->initialize_connection();
    EXPECT_EQ(store->get_setting("environment"), "sandbox");
}

// execute returns rows of variants, and std::get needs the exact alternative: the table name is a
// string and COUNT is an int64.
TEST_F(LifecycleTest, DirectStatementsAndExecuteQueryLeaveTheCommitToTheCaller) {
    auto store = open_seeded_copy();
    {
        std::lock_guard guard(store->conn_lock());
        const auto rows = store->conn().execute("SELECT name FROM sqlite_master WHERE type='table' AND name=?",
                                                {std::string("history")});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(std::get<std::string>(rows[0][0]), "history");
        EXPECT_EQ(std::get<std::int64_t>(store->conn().execute("SELECT COUNT(*) FROM hs_codes")[0][0]), 0);
    }
    // The insert stays in the open transaction, so another connection sees zero rows until commit
    // is called under the lock.
    store->execute_query("INSERT INTO audit_logs (timestamp, action) VALUES ('t', 'a')");
    {
        RawDb other(db_file());
        EXPECT_EQ(other.scalar("SELECT count(*) FROM audit_logs"), "0");  // not committed
    }
    {
        std::lock_guard guard(store->conn_lock());
        store->conn().commit();
    }
    RawDb other(db_file());
    EXPECT_EQ(other.scalar("SELECT count(*) FROM audit_logs"), "1");
}

}  // namespace
}  // namespace quorvex::test
