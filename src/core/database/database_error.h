#pragma once
// The errors the local data store lets pass to its callers.
//
// Every failure of the database (SQLite's own errors, a statement on a closed connection, a file that
// fails the integrity check) reaches callers as DatabaseError; a statement refused by a constraint
// of the schema (a second user with the same user name, a second mapping of one barcode) as its
// subclass IntegrityError. The message is SQLite's own text where SQLite failed.

#include <stdexcept>
#include <string>

#include "database_export.h"

namespace quorvex::database {

class DATABASE_EXPORT DatabaseError : public std::runtime_error {
public:
    // `sqlite_code` is SQLite's extended result code, 0 when the failure is not one of SQLite's.
    // `damaged` marks a file that is not a database, is malformed or fails the integrity check.
    explicit DatabaseError(const std::string& message, int sqlite_code = 0, bool damaged = false);

    int sqlite_code() const noexcept { return sqlite_code_; }
    bool damaged() const noexcept { return damaged_; }

private:
    int sqlite_code_;
    bool damaged_;
};

class DATABASE_EXPORT IntegrityError : public DatabaseError {
public:
    explicit IntegrityError(const std::string& message, int sqlite_code = 0);
};

}  // namespace quorvex::database
