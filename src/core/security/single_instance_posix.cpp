#include "core/security/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "utils/number_text.h"

namespace quorvex::security {
namespace {

struct HeldGuard {
    std::string path;
    int fd;
};

struct GuardState {
    std::mutex lock;
    std::vector<HeldGuard> held;
};

GuardState& state() {
    static GuardState* s = new GuardState;  // never destroyed: the lock lasts as long as the process
    return *s;
}

std::optional<std::filesystem::path> home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

// The file's text; a pid never needs more, so anything longer is garbage and reads as empty.
std::string read_text(int fd) {
    constexpr std::size_t limit = 4096;
    std::string text(limit + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = pread(fd, text.data() + size, text.size() - size, static_cast<off_t>(size));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
    }
    if (size > limit) return {};
    text.resize(size);
    return text;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A whole decimal number with blanks around it, as the holder wrote it; nothing for any other text.
std::optional<long long> read_pid(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    const auto value = numbers::read_number(text);
    if (!value || *value > static_cast<double>(INT_MAX) || *value < static_cast<double>(INT_MIN)) return std::nullopt;
    return static_cast<long long>(*value);
}

bool process_running(long long pid) {
    if (pid <= 0) return false;  // 0 and negative ids name process groups, never one process
    if (kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;  // it exists but belongs to someone else
}

bool names_running_process(int fd) {
    const auto pid = read_pid(read_text(fd));
    return pid && process_running(*pid);
}

void write_own_pid(int fd) {
    const std::string text = std::to_string(getpid());
    if (ftruncate(fd, 0) != 0) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;  // the guard fails open: the lock itself still holds
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace

bool enforce_single_instance(std::string_view app_name) {
    auto& s = state();
    std::lock_guard guard(s.lock);

    const auto home = home_folder();
    if (!home) return true;
    const std::string path = (*home / ("." + std::string(app_name) + ".lock")).string();
    for (const auto& held : s.held)
        if (held.path == path) return false;

    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Not writable (or no such folder): only the file's text can tell.
        const int read_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (read_fd < 0) return true;
        const bool running = names_running_process(read_fd);
        ::close(read_fd);
        return !running;
    }

    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return false;
    }
    // Either the lock is ours, or this file system offers no locks and the file's text decides alone.
    if (names_running_process(fd)) {
        ::close(fd);
        return false;
    }
    write_own_pid(fd);
    s.held.push_back({path, fd});
    return true;
}

void release_single_instance() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    for (const auto& held : s.held) {
        // Emptied so that a new run, started while this process still ends, finds no running owner.
        [[maybe_unused]] const int ignored = ftruncate(held.fd, 0);
        flock(held.fd, LOCK_UN);
        ::close(held.fd);
    }
    s.held.clear();
}

}  // namespace quorvex::security
