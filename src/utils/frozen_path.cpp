/*
 * Resolves the program's folders from one cached path, the folder of the running executable. That
 * path is looked up on first use or set by set_app_path, and the base, resource, writable and logo
 * lookups all build on it; a mutex guards the cache.
 */
#include "utils/frozen_path.h"

#include <mutex>
#include <system_error>

namespace quorvex::utils::frozen_path {
namespace fs = std::filesystem;
namespace {

struct Paths {
    std::mutex lock;
    fs::path app;
};

Paths& paths() {
    // Allocated once and never destroyed, so the mutex stays valid for calls made while static
    // objects are torn down at exit.
    static Paths* p = new Paths;
    return *p;
}

fs::path executable_folder() {
    std::error_code error;
    // /proc/self/exe names the running binary on Linux; when it cannot be read, the current
    // working folder is used instead.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error && exe.has_parent_path()) return exe.parent_path();
    return fs::current_path(error);
}

}  // namespace

bool is_frozen() {
#ifdef QUORVEX_PACKAGED
    return true;
#else
    return false;
#endif
}

fs::path get_app_path() {
    auto& p = paths();
    std::lock_guard guard(p.lock);
    // An empty path means not yet resolved, so a lookup that produced an empty path is tried again
    // on the next call.
    if (p.app.empty()) p.app = executable_folder();
    return p.app;
}

fs::path get_base_path() { return get_app_path(); }

fs::path get_resource_path(std::string_view relative_path) { return get_base_path() / fs::path(relative_path); }

fs::path get_writable_path(std::string_view relative_path) {
    const fs::path full = get_app_path() / fs::path(relative_path);
    std::error_code ignored;
    if (full.has_parent_path()) fs::create_directories(full.parent_path(), ignored);
    return full;
}

std::optional<fs::path> get_logo_path(std::string_view logo_filename) {
    const fs::path name(logo_filename);
    for (const fs::path& candidate : {get_app_path() / name, get_app_path() / "assets" / name, get_base_path() / "assets" / name}) {
        std::error_code ignored;
        if (fs::exists(candidate, ignored)) return candidate;
    }
    return std::nullopt;
}

void set_app_path(const fs::path& folder) {
    auto& p = paths();
    std::lock_guard guard(p.lock);
    p.app = folder;
}

}  // namespace quorvex::utils::frozen_path
