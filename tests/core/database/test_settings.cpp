// Settings, and the Bearer token kept protected at rest.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/database/store_fixture.h"

namespace quorvex::test {
namespace {

namespace fs = std::filesystem;
using database::DatabaseManager;

// The middle segment "tok3n" is searched for in the stored value and in the log, so any clear-text
// copy of the token would show up there.
constexpr const char* kToken = "4e1f0c2b-9d7a-4c3e-b8f1-tok3n-s3cr3t";
// A substring of the Warning line the store logs when a stored token cannot be turned back into
// clear text.
constexpr const char* kUnreadable = "The stored API token cannot be read";

// The per-user key sits under the folder named by XDG_CONFIG_HOME, so that variable must be set
// whenever this runs; a null result from getenv cannot be made into a path.
fs::path key_file() { return fs::path(std::getenv("XDG_CONFIG_HOME")) / "quorvex-fbr" / "token.key"; }

class SettingsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_ = open_seeded_copy();
    }
    // Reads the column through a second connection, bypassing get_setting, so a test sees exactly
    // what is kept at rest: the protected form, an empty string or a NULL.
    std::string stored(const std::string& key) {
        RawDb raw(db_file());
        return raw.scalar("SELECT value FROM settings WHERE key='" + key + "'");
    }
    // Plants a value directly in the table, skipping the protection in save_setting, so that
    // corrupted or older clear-text tokens can be set up; INSERT OR REPLACE keeps one row per key.
    void store_raw(const std::string& key, const std::string& value) {
        RawDb raw(db_file());
        raw.exec("INSERT OR REPLACE INTO settings VALUES ('" + key + "', '" + value + "')");
    }
    std::unique_ptr<DatabaseManager> store_;
};

TEST_F(SettingsTest, ValuesReadBackAndAbsentOrNullKeysReadEmpty) {
    EXPECT_EQ(store_->get_setting("never_stored"), "");
    store_->save_setting("seller_name", "First");
    store_->save_setting("seller_name", "Second ünïcode");
    EXPECT_EQ(store_->get_setting("seller_name"), "Second ünïcode");
    RawDb raw(db_file());
    // The second save replaced the first one rather than adding a row beside it.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings WHERE key='seller_name'"), "1");
    // The row is written with a raw NULL, which get_setting must report as an empty string.
    raw.exec("INSERT INTO settings VALUES ('null_value', NULL)");
    EXPECT_EQ(store_->get_setting("null_value"), "");
    EXPECT_EQ(store_->get_setting("Seller_Name"), "");  // keys compare exactly

    const auto all = store_->get_all_settings();
    // The seeded settings plus the ones saved here; a first entry of api_url shows that the
    // collection comes back in key order.
    ASSERT_GE(all.size(), 15u);
    EXPECT_EQ(all.begin()->first, "api_url");
    EXPECT_EQ(all.at("seller_name"), "Second ünïcode");
}

TEST_F(SettingsTest, TokenIsStoredProtectedAndReadBackInClear) {
    LogCapture log;
    store_->save_setting("auth_token", kToken);
    const std::string value = stored("auth_token");
    EXPECT_TRUE(value.starts_with("protected:")) << value;
    EXPECT_EQ(value.find("tok3n"), std::string::npos);
    // What follows the 10-character marker is padded Base64, so its length is a multiple of 4.
    EXPECT_EQ((value.size() - std::string("protected:").size()) % 4, 0u);
    EXPECT_EQ(store_->get_setting("auth_token"), kToken);
    EXPECT_EQ(store_->get_all_settings().at("auth_token"), kToken);

    // The per-user key: 32 bytes, readable by the user alone, in a folder of the user alone.
    struct stat key_info {};
    ASSERT_EQ(::stat(key_file().c_str(), &key_info), 0);
    // Masking with 0777 drops the file-type bits and leaves only the permission bits to compare.
    EXPECT_EQ(key_info.st_mode & 0777, 0600u);
    EXPECT_EQ(key_info.st_size, 32);
    struct stat folder_info {};
    ASSERT_EQ(::stat(key_file().parent_path().c_str(), &folder_info), 0);
    EXPECT_EQ(folder_info.st_mode & 0777, 0700u);

    // Two saves of one token give different stored values (a fresh nonce each time).
    store_->save_setting("auth_token", kToken);
    EXPECT_NE(stored("auth_token"), value);

    // An empty token is stored as empty text, without the marker, and reads back empty.
    store_->save_setting("auth_token", "");
    EXPECT_EQ(stored("auth_token"), "");
    EXPECT_EQ(store_->get_setting("auth_token"), "");
    // Neither the clear token nor its protected form may reach the log at any point in the test.
    EXPECT_FALSE(log.any_contains("tok3n"));
    EXPECT_FALSE(log.any_contains("protected:"));
}

TEST_F(SettingsTest, StoredTokenThatCannotBeUnprotectedReadsEmptyWithAWarning) {
    store_->save_setting("auth_token", kToken);
    const std::string good = stored("auth_token");
    std::string flipped = good;
    // Swaps one Base64 character near the end (A becomes B, anything else becomes A), so the text
    // still decodes but to different bytes, which the unprotect step must notice.
    flipped[flipped.size() - 6] = flipped[flipped.size() - 6] == 'A' ? 'B' : 'A';

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"altered byte", flipped},
        {"not Base64", "protected:@@not base64@@"},
        {"cut short", good.substr(0, good.size() - 8)},
        {"marker only", "protected:"},
    };
    for (const auto& [name, value] : cases) {
        store_raw("auth_token", value);
        LogCapture log;
        EXPECT_EQ(store_->get_setting("auth_token"), "") << name;
        EXPECT_TRUE(log.contains(log::Level::Warning, kUnreadable)) << name;
        // substr(10, 8) skips the 10-character "protected:" marker and takes the first 8 payload
        // characters, so only values longer than 18 characters are checked.
        if (value.size() > 18) {
            EXPECT_FALSE(log.any_contains(value.substr(10, 8))) << name;  // no part of the stored value
        }
        EXPECT_EQ(stored("auth_token"), value) << name;                // reading never rewrites it
        // A failed unprotect affects only that key; other settings still read normally.
        EXPECT_EQ(store_->get_setting("environment"), "sandbox");
    }

    // Another user account or machine has another key: the token of this one cannot be read there.
    store_raw("auth_token", good);
    // Removing the key file leaves the stored token sealed with a key that no longer exists, much
    // like a database copied to another account.
    fs::remove(key_file());
    {
        LogCapture log;
        EXPECT_EQ(store_->get_setting("auth_token"), "");
        EXPECT_TRUE(log.contains(log::Level::Warning, kUnreadable));
    }
    // Saving again writes a new key, and the token is sealed with it.
    store_->save_setting("auth_token", kToken);  // saving again makes it readable
    EXPECT_EQ(store_->get_setting("auth_token"), kToken);
}

TEST_F(SettingsTest, ClearTokenOfAnOlderFileReadsUnchangedUntilTheNextSave) {
    // A value without the "protected:" marker is handed back unchanged.
    store_raw("auth_token", "older-clear-token");
    EXPECT_EQ(store_->get_setting("auth_token"), "older-clear-token");
    EXPECT_EQ(stored("auth_token"), "older-clear-token");
    // Saving the value just read is enough to move it into the protected form.
    store_->save_setting("auth_token", store_->get_setting("auth_token"));
    EXPECT_TRUE(stored("auth_token").starts_with("protected:"));
    EXPECT_EQ(store_->get_setting("auth_token"), "older-clear-token");
}

TEST_F(SettingsTest, OnlyTheTokenIsProtected) {
    store_->save_setting("pos_id", kToken);
    // Any other key is stored exactly as given, even when the value is token-like.
    EXPECT_EQ(stored("pos_id"), kToken);
}

}  // namespace
}  // namespace quorvex::test
