/*
 * Filesystem helpers that turn every failure into a log line and a neutral return value.
 * backup_file stats the source and copies it to "<target>.part". It then gives that copy the
 * source's permission bits and earlier time stamps, and only then renames it to the final name.
 * Any std::system_error along the way, including those from stat_of and copy_times, removes the
 * partial file and yields nothing.
 */
#include "utils/file_helpers.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#include "config/settings.h"
#include "utils/date_helpers.h"
#include "utils/log.h"
#include "utils/number_text.h"

namespace quorvex::utils::helpers {
namespace fs = std::filesystem;
namespace {

// Lower-cases only the ASCII letters A to Z, byte by byte, so the result never depends on the
// locale and the bytes of multi-byte UTF-8 names pass through unchanged.
std::string lower_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

struct stat stat_of(const fs::path& path) {
    struct stat info {};
    // Throws instead of returning a code, so backup_file's one catch for std::system_error handles
    // it like the filesystem calls.
    if (::stat(path.c_str(), &info) != 0) throw std::system_error(errno, std::generic_category(), path.string());
    return info;
}

// Gives the copy the source's access and modification times as they were before it was read.
void copy_times(const struct stat& source, const fs::path& target) {
    // Index 0 is the access time and index 1 the modification time, the order utimensat expects;
    // flags 0 makes it follow a symbolic link at the target.
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0) {
        throw std::system_error(errno, std::generic_category(), target.string());
    }
}

}  // namespace

std::optional<fs::path> backup_file(const fs::path& source_path, const std::optional<fs::path>& backup_dir,
                                    std::string_view prefix) {
    std::error_code probe;
    if (!fs::exists(source_path, probe)) {
        log::warning("Source file does not exist: " + source_path.string());
        return std::nullopt;
    }
    const fs::path folder = backup_dir ? *backup_dir : config::settings::get_storage_path("backups");
    // The stamp has one-second resolution, e.g. report.db copied at 14:05:09 with the default
    // prefix becomes "Backup_<%Y%m%d>_140509_report.db".
    const fs::path target =
        folder / (std::string(prefix) + "_" + format_datetime(local_now(), "%Y%m%d_%H%M%S") + "_" +
                  source_path.filename().string());
    const fs::path partial = target.string() + ".part";
    try {
        fs::create_directories(folder);
        // The source is stat'ed before copy_file reads it, because reading can move its access
        // time; copy_times applies these earlier times.
        const struct stat before = stat_of(source_path);
        fs::copy_file(source_path, partial, fs::copy_options::overwrite_existing);
        fs::permissions(partial, fs::status(source_path).permissions(), fs::perm_options::replace);
        copy_times(before, partial);
        fs::rename(partial, target);
    } catch (const std::system_error& e) {
        std::error_code ignored;
        // Removal errors are ignored, since the partial file may not exist yet when the failure
        // came before the copy.
        fs::remove(partial, ignored);
        if (e.code() == std::errc::permission_denied || e.code() == std::errc::operation_not_permitted) {
            log::error(std::string("Permission denied creating backup: ") + e.what());
        } else {
            log::error(std::string("Backup failed: ") + e.what());
        }
        return std::nullopt;
    }
    log::info("Backup created: " + target.string());
    return target;
}

bool ensure_directory(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // is_directory also fails the call when the path exists as something other than a folder
    // without an error being set; not_a_directory then supplies the message text.
    if (error || !fs::is_directory(folder)) {
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
        log::error("Failed to create directory " + folder.string() + ": " + error.message());
        return false;
    }
    return true;
}

std::uintmax_t get_file_size_bytes(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        log::error("Error getting file size: " + error.message() + ": " + path.string());
        return 0;
    }
    return size;
}

std::string get_file_size(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(path, error);
    if (error) {
        log::error("Error getting file size: " + error.message() + ": " + path.string());
        return "Unknown";
    }
    double size = static_cast<double>(bytes);
    // Divides by 1024 until the value drops below 1024, e.g. 1536 bytes gives 1.5 and "1.50 KB"; a
    // value still 1024 or more after TB is shown in PB.
    for (const char* unit : {"B", "KB", "MB", "GB", "TB"}) {
        if (size < 1024) return numbers::format_fixed(size, 2) + " " + unit;
        size /= 1024;
    }
    return numbers::format_fixed(size, 2) + " PB";
}

std::vector<fs::path> list_files(const fs::path& folder, std::optional<std::string_view> extension) {
    const std::string wanted = extension ? lower_ascii(std::string(*extension)) : std::string();
    std::vector<fs::path> files;
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = lower_ascii(entry.path().filename().string());
            // A plain case-blind ends-with on the whole name: an absent extension is the empty
            // suffix and matches every file, and "txt" without a dot also matches "notestxt".
            if (name.size() >= wanted.size() && name.compare(name.size() - wanted.size(), wanted.size(), wanted) == 0) {
                files.push_back(entry.path());
            }
        }
    } catch (const fs::filesystem_error& e) {
        log::error(std::string("Error listing files: ") + e.what());
        return {};
    }
    // Comparing native() orders the raw path strings byte by byte, not path component by
    // component.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return files;
}

}  // namespace quorvex::utils::helpers
