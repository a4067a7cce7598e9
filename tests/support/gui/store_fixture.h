#pragma once
// The test program's one application folder (a fresh temporary folder) and the store in it, and
// users with known passwords (the seed users' passwords are random).

#include <filesystem>
#include <string>

#include "core/database/database_manager.h"

namespace quorvex::test {

// Points the application folder at a fresh temporary folder on first use; never removed while the
// program runs.
const std::filesystem::path& test_app_folder();

// test_app_folder(), then the store opened there.
database::DatabaseManager& test_store();

// Adds an active user (or finds it when it exists) and returns its row.
database::UserRow make_user(const std::string& username, const std::string& password, const std::string& full_name,
                            const std::string& role);

}  // namespace quorvex::test
