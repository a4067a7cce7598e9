/*
 * Tests the text helpers (truncation by characters, white-space cleaning, digit extraction,
 * emptiness of JSON values and random ids) and the file helpers (backups, directory creation, file
 * sizes and listing). The file tests use a fixture that creates a fresh temporary folder and
 * registers it through frozen_path as the application path before each test. Default locations
 * such as the backup folder therefore resolve inside that folder. LogCapture records the log lines
 * written while it is alive, so tests can check the level and text of each warning or error.
 */
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "utils/file_helpers.h"
#include "utils/frozen_path.h"
#include "utils/json_text.h"
#include "utils/text_helpers.h"

using namespace quorvex::utils::helpers;
using quorvex::log::Level;
using quorvex::test::LogCapture;
using quorvex::test::TempDir;
using quorvex::test::read_file;
using quorvex::test::write_file;
namespace fs = std::filesystem;

TEST(TextHelpers, TruncateCountsCharacters) {
    // The limit counts characters, not bytes, and includes the suffix: a limit of 15 with "..."
    // keeps 12 letters. When the limit is shorter than the suffix, the suffix itself is cut, so a
    // limit of 2 gives "..".
    const struct { const char* text; std::size_t max; const char* suffix; const char* expected; } cases[] = {
        {"abcdefghijklmnopqrst", 15, "...", "abcdefghijkl..."},
        {"abcdefghijklmno", 15, "...", "abcdefghijklmno"},
        {"", 5, "...", ""},
        {"ééééééé", 5, "…", "éééé…"},
        {"abcdef", 2, "...", ".."},
    };
    for (const auto& c : cases) EXPECT_EQ(truncate_string(c.text, c.max, c.suffix), c.expected) << c.text;
}

TEST(TextHelpers, CleanStringSqueezesUnicodeWhiteSpace) {
    // Runs of any Unicode white space, including no-break and ideographic spaces, collapse to one
    // space, and the ends are trimmed. When newlines are kept, blank lines survive between lines,
    // the spaces around them go, and newlines at the ends are trimmed.
    const struct { const char* text; bool newlines; const char* expected; } cases[] = {
        {"  a \t b\n\nc  ", false, "a b c"},
        {"a\u00A0\u3000b", false, "a b"},
        {"", false, ""},
        {"  one   two \n\n  three\t\t \n ", true, "one two\n\nthree"},
        {"\n\n x \n", true, "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(clean_string(c.text, c.newlines), c.expected) << c.text;
}

TEST(TextHelpers, DigitsOfAnyScript) {
    EXPECT_EQ(extract_digits("NTN: 12-34 ab"), "1234");
    // Digits from other scripts and the superscript two are kept as written, not converted to
    // ASCII.
    EXPECT_EQ(extract_digits("\u0663\u0664x\u00B2"), "\u0663\u0664\u00B2");
    EXPECT_EQ(extract_digits("\u00BD"), "");  // a fraction is numeric but not a digit
    EXPECT_EQ(extract_digits(""), "");
}

TEST(TextHelpers, IsEmpty) {
    using quorvex::json::Value;
    // Null, empty or white-space-only text, and empty arrays and objects, count as empty. Zero and
    // false do not, and neither does an array holding a zero.
    const struct { Value value; bool empty; } cases[] = {
        {Value(nullptr), true}, {Value(""), true}, {Value(" \t\u00A0"), true}, {Value::array(), true}, {Value::object(), true},
        {Value(0), false}, {Value(false), false}, {Value("x"), false}, {Value::array({0}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_empty(c.value), c.empty) << c.value.dump();
}

// Two calls in a row must differ. The result is the prefix followed by exactly twelve uppercase
// hex characters.
TEST(TextHelpers, UniqueIdsAreTwelveUpperCaseHexDigits) {
    const std::string a = generate_unique_id("U-");
    const std::string b = generate_unique_id("U-");
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 14u);
    EXPECT_EQ(a.substr(0, 2), "U-");
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF", 2), std::string::npos) << a;
}

class FileHelpers : public testing::Test {
protected:
    // Members are built before SetUp runs, so app_ already exists when it is registered as the
    // application path.
    void SetUp() override { quorvex::utils::frozen_path::set_app_path(app_.path()); }
    TempDir app_{"app"};
};

TEST_F(FileHelpers, BackupKeepsContentsPermissionsAndTimes) {
    const fs::path source = app_ / "data.db";
    // The length is passed so that the embedded NUL is written, and the copy must carry the bytes
    // past it.
    write_file(source, std::string("SQLite\0bytes", 12));
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, fs::perm_options::replace);
    // The access time comes first and the modification time second, as utimensat expects. The two
    // values differ so the test can tell which one the backup kept.
    const struct timespec times[2] = {{1600000000, 0}, {1500000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);

    LogCapture log;
    // Neither folder exists yet, so backup_file has to create both.
    const auto copy = backup_file(source, app_ / "saved" / "deep");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->parent_path(), app_ / "saved" / "deep");
    const std::string name = copy->filename().string();
    // The name is the prefix, an underscore, a fixed-width time stamp, an underscore and the
    // source name. Only its shape is checked; the literal here only sets the expected length.
    ASSERT_EQ(name.size(), std::string("Backup_20250101_000000_data.db").size()) << name;
    EXPECT_EQ(name.substr(0, 7), "Backup_");
    EXPECT_EQ(name.substr(15, 1), "_");
    EXPECT_EQ(name.substr(name.size() - 8), "_data.db");
    struct stat info {};
    ASSERT_EQ(stat(copy->c_str(), &info), 0);  // before reading the copy, which moves its access time
    EXPECT_EQ(read_file(*copy), read_file(source));
    EXPECT_EQ(fs::status(*copy).permissions(), fs::status(source).permissions());
    EXPECT_EQ(info.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(info.st_mtim.tv_nsec, 123456789);
    // Only the seconds of the access time are compared.
    EXPECT_EQ(info.st_atim.tv_sec, 1600000000);
    EXPECT_TRUE(log.contains(Level::Info, "Backup created: " + copy->string()));
    EXPECT_EQ(std::distance(fs::directory_iterator(copy->parent_path()), fs::directory_iterator()), 1);  // no partial file left
}

TEST_F(FileHelpers, BackupDefaultsToTheStorageFolderWithItsPrefix) {
    write_file(app_ / "a.txt", "x");
    // With no destination, the copy goes to storage/backups under the application path, and the
    // third argument replaces the Backup prefix.
    const auto copy = backup_file(app_ / "a.txt", std::nullopt, "Manual");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->parent_path(), app_ / "storage" / "backups");
    EXPECT_EQ(copy->filename().string().substr(0, 7), "Manual_");
}

TEST_F(FileHelpers, BackupFailuresReturnNothing) {
    LogCapture log;
    // A missing source is logged as a warning. A destination blocked by a regular file is logged
    // as an error. Both return an empty optional instead of throwing.
    EXPECT_FALSE(backup_file(app_ / "missing.db").has_value());
    EXPECT_TRUE(log.contains(Level::Warning, "Source file does not exist: " + (app_ / "missing.db").string()));

    write_file(app_ / "a.txt", "x");
    write_file(app_ / "blocker", "a file where the folder should be");
    EXPECT_FALSE(backup_file(app_ / "a.txt", app_ / "blocker" / "sub").has_value());
    EXPECT_TRUE(log.contains(Level::Error, "Backup failed: "));

    fs::create_directory(app_ / "folder");
    EXPECT_FALSE(backup_file(app_ / "folder", app_ / "out").has_value());  // a folder is not a file to copy
}

TEST_F(FileHelpers, EnsureDirectory) {
    EXPECT_TRUE(ensure_directory(app_ / "x" / "y" / "z"));
    // A second call on a folder that already exists still succeeds.
    EXPECT_TRUE(ensure_directory(app_ / "x" / "y" / "z"));
    write_file(app_ / "file", "");
    LogCapture log;
    EXPECT_FALSE(ensure_directory(app_ / "file"));
    // A path under a regular file fails as well. The log check below matches the first failure,
    // which names the path that was asked for.
    EXPECT_FALSE(ensure_directory(app_ / "file" / "sub"));
    EXPECT_TRUE(log.contains(Level::Error, "Failed to create directory " + (app_ / "file").string() + ": "));
}

TEST_F(FileHelpers, FileSizesReadable) {
    // Each unit step divides by 1024 and the result is shown with two places: 1536 is 1.50 KB and
    // 5368709120 is 5.00 GB. Anything under 1024 stays in bytes.
    const struct { std::uintmax_t bytes; const char* text; } cases[] = {
        {0, "0.00 B"}, {1023, "1023.00 B"}, {1536, "1.50 KB"}, {1048576, "1.00 MB"}, {5368709120ULL, "5.00 GB"},
    };
    for (const auto& c : cases) {
        const fs::path path = app_ / "sized";
        write_file(path, "");
        fs::resize_file(path, c.bytes);  // sparse: takes no disk space
        EXPECT_EQ(get_file_size(path), c.text);
        EXPECT_EQ(get_file_size_bytes(path), c.bytes);
    }
    LogCapture log;
    EXPECT_EQ(get_file_size(app_ / "none"), "Unknown");
    // A missing file gives "Unknown" as text and 0 as a byte count, and logs an error.
    EXPECT_EQ(get_file_size_bytes(app_ / "none"), 0u);
    EXPECT_TRUE(log.contains(Level::Error, "Error getting file size: "));
}

TEST_F(FileHelpers, ListFilesByExtensionSorted) {
    // Extension matching ignores case, and a directory is skipped even when its name matches.
    // Results come back sorted by path, with the non-ASCII name after the ASCII ones.
    for (const char* name : {"b.CSV", "a.csv", "c.txt", "ä.csv"}) write_file(app_ / name, "");
    fs::create_directory(app_ / "d.csv");
    EXPECT_EQ(list_files(app_.path(), ".csv"), (std::vector<fs::path>{app_ / "a.csv", app_ / "b.CSV", app_ / "ä.csv"}));
    // With no extension, or an empty one, every regular file is listed: four here, without the
    // directory.
    EXPECT_EQ(list_files(app_.path()).size(), 4u);
    EXPECT_EQ(list_files(app_.path(), "").size(), 4u);
    LogCapture log;
    // A missing folder gives an empty list and logs an error.
    EXPECT_TRUE(list_files(app_ / "missing").empty());
    EXPECT_TRUE(log.contains(Level::Error, "Error listing files: "));
}
