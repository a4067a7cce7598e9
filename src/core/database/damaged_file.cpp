/*
 * Sets a damaged database file aside. It copies the file, with its modification time, under a free
 * "CORRUPT_" name in a backups folder. The "-journal" and "-wal" companions are copied beside that
 * copy under matching names. Only after every copy succeeds are the originals removed, so a
 * failure part way leaves them in place.
 */
#include "core/database/damaged_file.h"

#include <system_error>
#include <vector>

namespace quorvex::database::internal {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal"};

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

void copy_with_time(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::none);
    // The copy's modification time is set from the source explicitly after the content is copied.
    fs::last_write_time(to, fs::last_write_time(from));
}

// Copies into the first name not taken yet. copy_file refuses an existing target, so two recoveries
// in the same second keep both copies.
fs::path copy_to_free_name(const fs::path& db_file, const fs::path& folder, const std::string& stamp) {
    const std::string name = db_file.filename().string();
    for (int n = 1;; ++n) {
        const std::string tag = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        const fs::path candidate = folder / ("CORRUPT_" + tag + "_" + name);
        std::error_code exists_error;
        // A name is skipped when the copy or a "-journal" beside it already exists, so with
        // "CORRUPT_<stamp>_x.db" taken the next try is "CORRUPT_<stamp>-2_x.db"; an error while
        // checking counts as not existing.
        if (fs::exists(candidate, exists_error) || fs::exists(with_suffix(candidate, "-journal"), exists_error)) continue;
        try {
            copy_with_time(db_file, candidate);
            return candidate;
        } catch (const fs::filesystem_error& error) {
            // A target that appeared between the check and the copy only moves the loop to the
            // next number; any other filesystem error propagates.
            if (error.code() != std::errc::file_exists) throw;
        }
    }
}

}  // namespace

fs::path set_aside_damaged_file(const fs::path& db_file, const fs::path& backups_folder, const std::string& stamp,
                                bool& copy_made) {
    copy_made = false;
    fs::create_directories(backups_folder);
    const fs::path copy = copy_to_free_name(db_file, backups_folder, stamp);
    // Set right after the main copy, so a caller catching a later failure knows the data is
    // already saved.
    copy_made = true;

    std::vector<fs::path> companions;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = with_suffix(db_file, suffix);
        if (!fs::exists(companion)) continue;
        copy_with_time(companion, with_suffix(copy, suffix));
        companions.push_back(companion);
    }
    // Removal starts only after every companion is copied, and the database file itself goes last.
    for (const fs::path& companion : companions) fs::remove(companion);
    fs::remove(db_file);
    return copy;
}

}  // namespace quorvex::database::internal
