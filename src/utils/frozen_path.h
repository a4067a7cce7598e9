#pragma once
// Where the program's files live. The bundle folder holds the read-only files installed with the
// program (data/, assets/); the application folder holds the writable ones (the database, storage/).
// Both are the folder of the running executable; the build folder is laid out the same way.

#include <filesystem>
#include <optional>
#include <string_view>

#include "quorvex_common_export.h"

namespace quorvex::utils::frozen_path {

// True in the packaged build.
QUORVEX_COMMON_EXPORT bool is_frozen();

QUORVEX_COMMON_EXPORT std::filesystem::path get_base_path();
QUORVEX_COMMON_EXPORT std::filesystem::path get_app_path();

// Joins a relative path to the bundle folder.
QUORVEX_COMMON_EXPORT std::filesystem::path get_resource_path(std::string_view relative_path);

// Joins a relative path to the application folder and creates the folder that will hold the file.
QUORVEX_COMMON_EXPORT std::filesystem::path get_writable_path(std::string_view relative_path);

// The first existing one of <app>/<name>, <app>/assets/<name>, <bundle>/assets/<name>.
QUORVEX_COMMON_EXPORT std::optional<std::filesystem::path> get_logo_path(std::string_view logo_filename);

// Points both folders at `folder` for the rest of the run (tests give each run its own folder).
// Call it before any other thread reads the paths.
QUORVEX_COMMON_EXPORT void set_app_path(const std::filesystem::path& folder);

}  // namespace quorvex::utils::frozen_path
