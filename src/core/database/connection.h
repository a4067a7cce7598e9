#pragma once
// The store's one SQLite connection, `conn`, as the program's direct users see it: one statement
// with bound values, its rows, and a commit, without SQLite's own header.
//
// Threads: the connection is shared by every thread of the process. Hold the store's conn_lock()
// from the first statement of a unit of work to its commit; each call also takes the lock itself.
// Errors: every failure throws DatabaseError (IntegrityError for a constraint), also any statement
// after the store's close() ("Cannot operate on a closed database.").
// A statement that changes rows (INSERT, UPDATE, DELETE, REPLACE) opens a transaction when none is
// open; it lasts until commit(). Leave none open: the store's next write would commit it.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "database_export.h"

struct sqlite3;

namespace quorvex::database {

// One value of a statement or of a result row, in SQLite's storage classes (null, integer, real,
// text). Blobs are read as text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

class DATABASE_EXPORT Connection {
public:
    explicit Connection(std::recursive_mutex& lock);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement with `params` bound to its placeholders in order and returns all its rows.
    std::vector<SqlRow> execute(std::string_view sql, const std::vector<SqlValue>& params = {});

    // Commits the open transaction; does nothing when none is open.
    void commit();

    // True while a connection is open (not before the first opening nor after close()).
    bool is_open() const noexcept;

    // --- For the store itself ---------------------------------------------------------------------
    // Opens `path` (a plain path, created when missing) for reading and writing with a busy time-out
    // of 5 seconds, replacing any connection held before.
    void open(const std::filesystem::path& path);
    // Closes the connection. With `mark_closed` later statements fail as on a closed database;
    // without, the connection counts as never opened. Never throws.
    void close(bool mark_closed) noexcept;
    // Closes without a checkpoint and keeps a "-wal" file, so that a damaged file and its companions
    // are set aside as they were found. Never throws.
    void close_keeping_files() noexcept;
    // True once close(true) ran and no open() followed.
    bool is_closed() const noexcept { return closed_; }
    // The open handle; throws DatabaseError when there is none.
    sqlite3* handle() const;

private:
    std::recursive_mutex& lock_;
    sqlite3* handle_ = nullptr;
    bool closed_ = false;
};

}  // namespace quorvex::database
