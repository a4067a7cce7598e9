/*
 * Thin owners over the SQLite C API. Statement holds one prepared statement and turns failing
 * prepare, bind and step results into DatabaseError, or into IntegrityError for constraint
 * failures. It is used as bind (chainable, 1-based), then step or run, then reset before the next
 * row; columns are read 0-based. WriteTransaction begins a transaction only when none is open, and
 * rolls back on destruction unless commit succeeded.
 */
#include "core/database/sqlite_statement.h"

#include <limits>

namespace quorvex::database::internal {

// Example: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, which is SQLITE_CONSTRAINT, so
// the result is an IntegrityError. The third argument records whether the primary code is
// SQLITE_CORRUPT or SQLITE_NOTADB.
void throw_sqlite_error(sqlite3* handle, int rc) {
    // The handle's message belongs to the last failed call on it; the code's text serves when
    // there is no handle (a failed opening may give none).
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    if (primary == SQLITE_CONSTRAINT) throw IntegrityError(message, rc);
    throw DatabaseError(message, rc, primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB);
}

void exec(sqlite3* handle, const char* sql) {
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw_sqlite_error(handle, rc);
}

// Prepare takes an int byte count, hence the length check. A throwing constructor runs no
// destructor, so a failed prepare finalizes here. SQL holding only whitespace or comments prepares
// as OK with a null statement and is rejected.
Statement::Statement(sqlite3* handle, std::string_view sql) : handle_(handle) {
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw DatabaseError("Statement is too long", SQLITE_TOOBIG);
    }
    const int rc = sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw_sqlite_error(handle_, rc);
    }
    if (!stmt_) throw DatabaseError("Statement is empty", SQLITE_MISUSE);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::check_bind(int rc) {
    if (rc != SQLITE_OK) throw_sqlite_error(handle_, rc);
}

Statement& Statement::bind(int index, std::int64_t value) {
    check_bind(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check_bind(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries may be bound.
Statement& Statement::bind(int index, std::string_view value) {
    // An empty view may carry no pointer, which SQLite would bind as null.
    const char* data = value.data() ? value.data() : "";
    check_bind(sqlite3_bind_text64(stmt_, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

// With SQLITE_STATIC the bytes are not copied: they must outlive the binding, until the parameter
// is rebound, the statement is reset or the statement is finalized.
Statement& Statement::bind_static(int index, std::string_view value) {
    const char* data = value.data() ? value.data() : "";
    check_bind(sqlite3_bind_text64(stmt_, index, data, value.size(), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, std::string_view(*value)) : bind_null(index);
}

Statement& Statement::bind(int index, const std::optional<std::int64_t>& value) {
    return value ? bind(index, *value) : bind_null(index);
}

Statement& Statement::bind(int index, const SqlValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                bind_null(index);
            } else if constexpr (std::is_same_v<T, std::string>) {
                bind(index, std::string_view(v));
            } else {
                bind(index, v);
            }
        },
        value);
    return *this;
}

Statement& Statement::bind_null(int index) {
    check_bind(sqlite3_bind_null(stmt_, index));
    return *this;
}

// SQLITE_ROW means a row is ready to read, SQLITE_DONE means the statement has finished; any other
// code throws.
bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw_sqlite_error(handle_, rc);
}

// Steps until done and discards any rows; used for writes.
void Statement::run() {
    while (step()) {
    }
}

// Clearing the bindings makes every parameter null again, so a value never carries over to a row
// that skips it.
void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }
bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
int Statement::column_type(int column) const { return sqlite3_column_type(stmt_, column); }
std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

// A null column yields "". The length is read after the text call, so it counts the UTF-8 bytes,
// and embedded zero bytes are kept.
std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_, column);
    if (!bytes) return {};
    const int size = sqlite3_column_bytes(stmt_, column);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

std::optional<std::int64_t> Statement::optional_int64(int column) const {
    if (is_null(column)) return std::nullopt;
    return int64(column);
}

std::optional<double> Statement::optional_real(int column) const {
    if (is_null(column)) return std::nullopt;
    return real(column);
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

// Text and blob columns both fall to the default branch and come back as std::string.
SqlValue Statement::value(int column) const {
    switch (column_type(column)) {
        case SQLITE_NULL: return std::monostate{};
        case SQLITE_INTEGER: return int64(column);
        case SQLITE_FLOAT: return real(column);
        default: return text(column);
    }
}

bool Statement::read_only() const { return sqlite3_stmt_readonly(stmt_) != 0; }

// Inside an already open transaction nothing is begun, and commit() then issues COMMIT for that
// outer transaction.
WriteTransaction::WriteTransaction(sqlite3* handle) : handle_(handle) {
    if (sqlite3_get_autocommit(handle_)) exec(handle_, "BEGIN");
}

// Rolls back only when commit did not finish and a transaction is still open. The result is
// ignored, so the destructor never throws.
WriteTransaction::~WriteTransaction() {
    if (!done_ && !sqlite3_get_autocommit(handle_)) {
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// done_ is set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
void WriteTransaction::commit() {
    commit_if_open(handle_);
    done_ = true;
}

void commit_if_open(sqlite3* handle) {
    if (!sqlite3_get_autocommit(handle)) exec(handle, "COMMIT");
}

}  // namespace quorvex::database::internal
