#pragma once
// The program's one application log, shared by every library of the process.
//
// Each record is one line: "YYYY-MM-DD HH:MM:SS,mmm - LEVEL - message" in local time. Records go to the
// console (standard output) and, once open_file() was called, to a file. Every call is thread-safe;
// a record is written whole before the next one starts. Messages must never carry a password, a
// password hash, the Bearer token or first-run credentials: the log does not filter them.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "quorvex_common_export.h"

namespace quorvex::log {

enum class Level { Debug = 10, Info = 20, Warning = 30, Error = 40 };

// "DEBUG", "INFO", "WARNING" or "ERROR".
QUORVEX_COMMON_EXPORT std::string_view level_name(Level level);

// Records below the threshold are dropped. The default is Debug (everything).
QUORVEX_COMMON_EXPORT void set_threshold(Level level);
QUORVEX_COMMON_EXPORT Level threshold();

// Console output on or off (on by default).
QUORVEX_COMMON_EXPORT void set_console(bool enabled);

// Appends further records to the file, in UTF-8, each ended by `line_end`. Replaces an earlier file.
// Returns false (and keeps logging to the console) when the file cannot be opened.
QUORVEX_COMMON_EXPORT bool open_file(const std::filesystem::path& path, std::string_view line_end = "\n");
QUORVEX_COMMON_EXPORT void close_file();

// Observers receive every record that passes the threshold, as the formatted line without its end.
// They run on the logging thread under the log's lock and must not log themselves.
using Observer = std::function<void(Level level, const std::string& line)>;
QUORVEX_COMMON_EXPORT int add_observer(Observer observer);
QUORVEX_COMMON_EXPORT void remove_observer(int id);

QUORVEX_COMMON_EXPORT void write(Level level, std::string_view message);
inline void debug(std::string_view message) { write(Level::Debug, message); }
inline void info(std::string_view message) { write(Level::Info, message); }
inline void warning(std::string_view message) { write(Level::Warning, message); }
inline void error(std::string_view message) { write(Level::Error, message); }

// The record's line for a message at the current local time (exposed for tests of the format).
QUORVEX_COMMON_EXPORT std::string format_record(Level level, std::string_view message);

}  // namespace quorvex::log
