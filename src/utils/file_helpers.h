#pragma once
// File and folder helpers. Failures are logged and answered with a neutral value; nothing throws.
// Stateless and thread-safe (two backups of one file in the same second share one name, and the
// later replaces the earlier).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvex_common_export.h"

namespace quorvex::utils::helpers {

// Copies the file into the folder (config::settings::get_storage_path("backups") when none is given;
// created when missing) as "<prefix>_<%Y%m%d_%H%M%S>_<file name>", keeping its contents, permission
// bits and time stamps, and returns the copy's path. The copy appears under its name only when
// complete. Nothing when the source does not exist (WARNING "Source file does not exist: ...") or the
// copy fails (ERROR "Permission denied creating backup: ..." or "Backup failed: ...").
QUORVEX_COMMON_EXPORT std::optional<std::filesystem::path> backup_file(
    const std::filesystem::path& source_path, const std::optional<std::filesystem::path>& backup_dir = std::nullopt,
    std::string_view prefix = "Backup");

// Creates the folder with all missing parents (an existing one is fine). False on failure, logged at
// ERROR as "Failed to create directory <path>: ...".
QUORVEX_COMMON_EXPORT bool ensure_directory(const std::filesystem::path& folder);

// The size with two decimals and a unit: "512.00 B", "1.50 KB", ... "TB", "PB" beyond. "Unknown" on
// failure, logged at ERROR as "Error getting file size: ...".
QUORVEX_COMMON_EXPORT std::string get_file_size(const std::filesystem::path& path);
// The size in bytes; 0 on failure (logged the same way).
QUORVEX_COMMON_EXPORT std::uintmax_t get_file_size_bytes(const std::filesystem::path& path);

// Full paths of the regular files directly in the folder whose names end with the extension
// (compared case-blind; every file when it is absent or empty), sorted by code point. Empty on
// failure, logged at ERROR as "Error listing files: ...".
QUORVEX_COMMON_EXPORT std::vector<std::filesystem::path> list_files(const std::filesystem::path& folder,
                                                                    std::optional<std::string_view> extension = std::nullopt);

}  // namespace quorvex::utils::helpers
