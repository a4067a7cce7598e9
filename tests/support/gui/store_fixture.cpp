/*
 * Creates one temporary application folder per test program and points the application path at it.
 * It then gives access to the store opened there and adds users whose passwords are known.
 */
#include "support/gui/store_fixture.h"

#include <stdexcept>

#include "support/temp_dir.h"
#include "utils/frozen_path.h"

namespace quorvex::test {

const std::filesystem::path& test_app_folder() {
    // Never destroyed: the store may still hold its file when the program ends.
    static const TempDir* const folder = [] {
        auto* dir = new TempDir("gui-store");
        utils::frozen_path::set_app_path(dir->path());
        return dir;
    }();
    return folder->path();
}

database::DatabaseManager& test_store() {
    // Must come before database::db(), so that the store opens inside the temporary folder.
    test_app_folder();
    return database::db();
}

database::UserRow make_user(const std::string& username, const std::string& password, const std::string& full_name,
                            const std::string& role) {
    auto& store = test_store();
    store.add_user(username, password, full_name, username + "@example.test", role, 1);
    // Searches the users by name after adding, and returns the row as stored. Throws when no such
    // row is found.
    for (const auto& user : store.get_users(true))
        if (user.username == username) return user;
    throw std::runtime_error("user not stored: " + username);
}

}  // namespace quorvex::test
