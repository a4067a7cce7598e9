#pragma once
// The daily log file: storage/logs/quorvex_YYYYMMDD.log under the application folder, named after the
// local date at start (a run past midnight keeps its file), UTF-8, appended to, CR LF line ends.

#include <filesystem>

namespace quorvex::gui::startup {

// The file name for today's local date.
std::filesystem::path daily_log_path(const std::filesystem::path& log_folder);

// Creates the folder, opens today's file, sets the threshold (WARNING in the packaged build, DEBUG
// otherwise), routes the widget toolkit's own warnings into the log and writes the start banner.
// Throws std::runtime_error when the folder or the file cannot be made.
void setup_logging(const std::filesystem::path& log_folder);

}  // namespace quorvex::gui::startup
