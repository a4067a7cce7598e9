/*
 * Defines the store's two exception types, which carry SQLite's result code and a damage flag
 * alongside the runtime_error message.
 */
#include "core/database/database_error.h"

namespace quorvex::database {

DatabaseError::DatabaseError(const std::string& message, int sqlite_code, bool damaged)
    : std::runtime_error(message), sqlite_code_(sqlite_code), damaged_(damaged) {}

IntegrityError::IntegrityError(const std::string& message, int sqlite_code) : DatabaseError(message, sqlite_code) {}

}  // namespace quorvex::database
