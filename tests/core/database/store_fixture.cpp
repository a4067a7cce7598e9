/*
 * Implements the shared store test helpers. RawDb wraps a plain SQLite connection for arranging
 * rows and reading back what the store wrote. StoreTest gives each test a fresh application folder
 * that has a data directory. seeded_template builds one seeded database per test program, and each
 * test copies it. StoreTest::SetUp must run before db_file, backups or open_seeded_copy are used,
 * since all three live under app_.
 */
#include "core/database/store_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "utils/frozen_path.h"

namespace quorvex::test {
namespace fs = std::filesystem;

// If the open fails, the error text is read from the handle SQLite sets even on failure, and
// runtime_error carries it.
RawDb::RawDb(const fs::path& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
}

RawDb::~RawDb() { sqlite3_close_v2(db_); }

// SQLite's error message is copied and then freed before the throw, and the statement text is
// appended so that a failing fixture line can be found.
void RawDb::exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(text + " in " + sql);
    }
}

// Every column is read as text, and SQL NULL becomes the literal "NULL", which matches a stored
// "NULL" text. Stepping stops at the first result that is not a row, so a step error ends the list
// instead of throwing.
std::vector<std::vector<std::string>> RawDb::rows(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + sql);
    }
    std::vector<std::vector<std::string>> result;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto* text = sqlite3_column_text(statement, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        result.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return result;
}

// Returns the first column of the first row, or "NULL" when the statement yields no row.
std::string RawDb::scalar(const std::string& sql) {
    const auto result = rows(sql);
    return result.empty() || result.front().empty() ? std::string("NULL") : result.front().front();
}

std::vector<std::string> RawDb::columns(const std::string& table) {
    std::vector<std::string> names;
    for (const auto& row : rows("PRAGMA table_info(" + table + ")")) names.push_back(row[1]);
    return names;
}

// The data subfolder is created here because db_file() lies inside it. The application path is set
// so that the store and the path helpers resolve under this test's folder.
void StoreTest::SetUp() {
    app_ = std::make_unique<TempDir>("store");
    fs::create_directories(app_->path() / "data");
    utils::frozen_path::set_app_path(app_->path());
}

// overwrite_existing lets a test reopen from the template over an earlier copy. Copying avoids
// seeding again, which costs the password hashing.
std::unique_ptr<database::DatabaseManager> StoreTest::open_seeded_copy() {
    fs::copy_file(seeded_template(), db_file(), fs::copy_options::overwrite_existing);
    return std::make_unique<database::DatabaseManager>(db_file());
}

// The error_code overload makes a missing backups folder give an empty list instead of throwing.
// The paths are sorted so that the order is the same on every run.
std::vector<fs::path> StoreTest::backup_files() const {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(backups(), missing)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Built on first call and never freed, so the folder and path stay valid through every test and
// are not touched by static destruction. Constructing and closing a DatabaseManager on the file
// does the seeding.
const fs::path& seeded_template() {
    static const fs::path* path = [] {
        static TempDir* folder = new TempDir("seeded");
        auto* file = new fs::path(folder->path() / "seeded.db");
        database::DatabaseManager store(*file);
        store.close();
        return file;
    }();
    return *path;
}

}  // namespace quorvex::test
