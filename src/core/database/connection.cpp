#include "core/database/connection.h"

#include <cctype>

#include "core/database/sqlite_statement.h"

namespace quorvex::database {
namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr const char* kMapPragma = "PRAGMA mmap_size=268435456";  // 256 MiB

// Statements that change rows open a transaction when none is open, so that a unit of work of the
// direct users ends with their commit() and not statement by statement.
bool changes_rows(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
        ++i;
    }
    return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE";
}

}  // namespace

Connection::Connection(std::recursive_mutex& lock) : lock_(lock) {}

Connection::~Connection() { close(true); }

bool Connection::is_open() const noexcept { return handle_ != nullptr; }

void Connection::open(const std::filesystem::path& path) {
    std::lock_guard guard(lock_);
    close(false);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        throw DatabaseError(message, rc);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // The searches scan tables that have no index but their key; reading pages through a mapping
    // rather than one copy per page makes such a scan about three times faster. It only speeds
    // reading up: where it cannot be had, pages are read as before.
    sqlite3_exec(handle, kMapPragma, nullptr, nullptr, nullptr);
    handle_ = handle;
    closed_ = false;
}

void Connection::close(bool mark_closed) noexcept {
    std::lock_guard guard(lock_);
    if (handle_) {
        // Statements of the store are finalized when they go out of scope, so nothing keeps the
        // handle alive; close_v2 would defer the close otherwise.
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
    closed_ = mark_closed;
}

void Connection::close_keeping_files() noexcept {
    std::lock_guard guard(lock_);
    if (handle_) {
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        int persist = 1;
        sqlite3_file_control(handle_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    close(false);
}

sqlite3* Connection::handle() const {
    if (handle_) return handle_;
    if (closed_) throw DatabaseError("Cannot operate on a closed database.", SQLITE_MISUSE);
    throw DatabaseError("The database is not open", SQLITE_MISUSE);
}

std::vector<SqlRow> Connection::execute(std::string_view sql, const std::vector<SqlValue>& params) {
    std::lock_guard guard(lock_);
    sqlite3* db = handle();
    internal::Statement statement(db, sql);
    for (std::size_t i = 0; i < params.size(); ++i) statement.bind(static_cast<int>(i + 1), params[i]);
    if (changes_rows(sql) && sqlite3_get_autocommit(db)) internal::exec(db, "BEGIN");
    std::vector<SqlRow> rows;
    const int columns = statement.column_count();
    while (statement.step()) {
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(statement.value(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

void Connection::commit() {
    std::lock_guard guard(lock_);
    internal::commit_if_open(handle());
}

}  // namespace quorvex::database
