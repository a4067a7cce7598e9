#pragma once
// The store's small layer over SQLite's C interface (internal to the library).
//
// Statement: one prepared statement, finalized on destruction; values bound by position from 1.
// WriteTransaction: opens a transaction before a write's first statement and rolls it back on
// destruction unless commit() ran, so a failed operation leaves nothing for a later commit.
// Every SQLite failure is thrown as DatabaseError (IntegrityError for a constraint).
// Callers hold the store's conn_lock for the whole use of both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "core/database/connection.h"
#include "core/database/database_error.h"

namespace quorvex::database::internal {

// Throws the error that SQLite reported for `rc` on `handle`.
[[noreturn]] void throw_sqlite_error(sqlite3* handle, int rc);

// Runs statements without parameters or rows (BEGIN, COMMIT, DDL).
void exec(sqlite3* handle, const char* sql);

class Statement {
public:
    Statement(sqlite3* handle, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::optional<std::string>& value);
    Statement& bind(int index, const std::optional<std::int64_t>& value);
    Statement& bind(int index, const SqlValue& value);
    Statement& bind_null(int index);
    // Binds text without copying it: `value` must stay alive until the statement is reset.
    Statement& bind_static(int index, std::string_view value);

    // Binds the values to the placeholders 1, 2, ... in order.
    template <typename... Values>
    Statement& bind_all(const Values&... values) {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    // Advances to the next row: true while there is one, false when the statement is done.
    bool step();
    // Steps until done (a statement without rows).
    void run();
    // Makes the statement ready to run again with new values.
    void reset();

    int column_count() const;
    bool is_null(int column) const;
    int column_type(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    std::int64_t int64(int column) const;
    double real(int column) const;
    std::string text(int column) const;  // "" for null
    std::optional<std::int64_t> optional_int64(int column) const;
    std::optional<double> optional_real(int column) const;
    std::optional<std::string> optional_text(int column) const;
    SqlValue value(int column) const;

    // True when the statement does not write to the database.
    bool read_only() const;
    sqlite3_stmt* raw() const noexcept { return stmt_; }

private:
    void check_bind(int rc);

    sqlite3* handle_;
    sqlite3_stmt* stmt_ = nullptr;
};

class WriteTransaction {
public:
    // Opens a transaction unless one is open already; then it joins it.
    explicit WriteTransaction(sqlite3* handle);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    sqlite3* handle_;
    bool done_ = false;
};

// Commits when a transaction is open (table creation runs outside one).
void commit_if_open(sqlite3* handle);

}  // namespace quorvex::database::internal
