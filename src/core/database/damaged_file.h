#pragma once
// Setting a damaged database file aside (internal to the library).

#include <filesystem>
#include <string>

namespace quorvex::database::internal {

// Copies `db_file` (content and modification time) into `backups_folder`, created when missing, as
// "CORRUPT_" + stamp + "_" + its name, then removes it. A copy made earlier under that name is never
// replaced: the next free name "CORRUPT_" + stamp + "-2_" + its name, "-3_", ... is taken instead.
// Its "-journal" and "-wal" files move along under the copy's name, so that a fresh file at the old
// place never meets the damaged file's journal. Returns the copy's path.
// Throws std::filesystem::filesystem_error; `copy_made` tells whether the copy exists by then.
std::filesystem::path set_aside_damaged_file(const std::filesystem::path& db_file,
                                             const std::filesystem::path& backups_folder, const std::string& stamp,
                                             bool& copy_made);

}  // namespace quorvex::database::internal
