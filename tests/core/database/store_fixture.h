#pragma once
// Shared pieces of the store's tests: an application folder per test, files opened with plain
// SQLite beside the store, and a seeded file made once per test program (seeding hashes three
// passwords, which takes most of a second).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/database/database_manager.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace quorvex::test {

// A file opened with SQLite directly, for fixtures and for looking at what the store wrote.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql);
    // Every row of the statement, each value as text ("NULL" for null).
    std::vector<std::vector<std::string>> rows(const std::string& sql);
    std::string scalar(const std::string& sql);
    std::vector<std::string> columns(const std::string& table);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Points the application folder at a fresh temporary folder; db_file() is the store's default file.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::filesystem::path db_file() const { return app_->path() / "data" / "quorvex_fbr_data.db"; }
    std::filesystem::path backups() const { return app_->path() / "storage" / "backups"; }
    std::filesystem::path hs_file() const { return app_->path() / "data" / "hs_codes.json"; }
    // Copies the program's seeded file to db_file() and opens it (no passwords are hashed).
    std::unique_ptr<database::DatabaseManager> open_seeded_copy();
    std::vector<std::filesystem::path> backup_files() const;

    std::unique_ptr<TempDir> app_;
};

// A fresh file seeded once per program, closed; copy it, never open it in place.
const std::filesystem::path& seeded_template();

}  // namespace quorvex::test
