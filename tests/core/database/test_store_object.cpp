// The program's one store, db(): retried after a failed creation, shared by threads.

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "core/database/store_fixture.h"
#include "utils/frozen_path.h"

namespace quorvex::test {
namespace {

namespace fs = std::filesystem;
using database::db;

// One test, in order: db() is created once per process.
TEST(StoreObjectTest, FailedCreationIsRetriedThenTwoThreadsShareTheStore) {
    TempDir app("store-object");
    utils::frozen_path::set_app_path(app.path());
    const fs::path file = app.path() / "data" / "quorvex_fbr_data.db";
    fs::create_directories(file);  // a folder where the file should be: the opening fails
    EXPECT_THROW(db(), database::DatabaseError);
    EXPECT_TRUE(fs::is_directory(file));

    fs::remove(file);
    fs::copy_file(seeded_template(), file);
    database::DatabaseManager& store = db();
    EXPECT_EQ(&store, &db());
    EXPECT_EQ(store.db_path(), file);

    // Two threads read and write settings through db() for a few seconds; every write must be read
    // back and survive to the end.
    std::atomic<bool> failed{false};
    std::array<int, 2> written{};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto hammer = [&](int id) {
        try {
            int n = 0;
            while (std::chrono::steady_clock::now() < until && !failed) {
                const std::string key = "t" + std::to_string(id) + "_" + std::to_string(n);
                const std::string value = std::to_string(n * 7 + id);
                db().save_setting(key, value);
                if (db().get_setting(key) != value) failed = true;
                if (n % 10 == 0) {
                    const std::string token = "token-" + std::to_string(id) + "-" + std::to_string(n);
                    // One thread alone writes the token, so its read-back is its own write.
                    const std::string token_key = id == 0 ? "auth_token" : "thread_token_1";
                    db().save_setting(token_key, token);
                    if (db().get_setting(token_key) != token) failed = true;
                }
                db().get_setting("environment");
                ++n;
            }
            written[static_cast<std::size_t>(id)] = n;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "thread " << id << ": " << error.what();
            failed = true;
        }
    };
    std::thread first(hammer, 0);
    std::thread second(hammer, 1);
    first.join();
    second.join();
    EXPECT_FALSE(failed);
    ASSERT_GT(written[0], 10);
    ASSERT_GT(written[1], 10);

    const auto all = db().get_all_settings();
    for (int id = 0; id < 2; ++id) {
        for (int n = 0; n < written[static_cast<std::size_t>(id)]; ++n) {
            const std::string key = "t" + std::to_string(id) + "_" + std::to_string(n);
            const auto found = all.find(key);
            ASSERT_NE(found, all.end()) << key;
            EXPECT_EQ(found->second, std::to_string(n * 7 + id)) << key;
        }
    }
}

}  // namespace
}  // namespace quorvex::test
