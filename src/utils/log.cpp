/*
 * Keeps one process-wide logging state behind a single mutex. The setters change the threshold,
 * the console switch, the log file and the observer table. write() formats a record with
 * format_record and passes it to standard output, the file and each observer while holding the
 * lock, so records never interleave.
 */
#include "utils/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>

namespace quorvex::log {
namespace {

struct State {
    std::mutex lock;
    // Debug is the lowest level, so every record passes by default.
    Level threshold = Level::Debug;
    bool console = true;
    std::ofstream file;
    // Applies to file lines only; console lines always end in '\n'.
    std::string file_line_end = "\n";
    // Keyed by id, so observers run in the order they were added.
    std::map<int, Observer> observers;
    int next_observer = 1;
};

// Never destroyed: worker threads may still log while the process ends.
State& state() {
    static State* s = new State;
    return *s;
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
    case Level::Debug: return "DEBUG";
    case Level::Info: return "INFO";
    case Level::Warning: return "WARNING";
    case Level::Error: return "ERROR";
    }
    // Reached only for a value outside the four named levels, such as one cast from another
    // integer.
    return "INFO";
}

void set_threshold(Level level) {
    std::lock_guard guard(state().lock);
    state().threshold = level;
}

Level threshold() {
    std::lock_guard guard(state().lock);
    return state().threshold;
}

void set_console(bool enabled) {
    std::lock_guard guard(state().lock);
    state().console = enabled;
}

bool open_file(const std::filesystem::path& path, std::string_view line_end) {
    std::lock_guard guard(state().lock);
    auto& s = state();
    if (s.file.is_open()) s.file.close();
    // Clears the error flags left by an earlier failed open, so the new stream starts in a good
    // state.
    s.file.clear();
    // Append mode keeps earlier records. Binary mode writes the line_end bytes without any
    // translation.
    s.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    s.file_line_end = std::string(line_end);
    return s.file.is_open();
}

void close_file() {
    std::lock_guard guard(state().lock);
    if (state().file.is_open()) state().file.close();
}

int add_observer(Observer observer) {
    std::lock_guard guard(state().lock);
    // Ids start at 1 and are never reused, so removing a stale id cannot remove a newer observer.
    int id = state().next_observer++;
    state().observers.emplace(id, std::move(observer));
    return id;
}

void remove_observer(int id) {
    std::lock_guard guard(state().lock);
    state().observers.erase(id);
}

std::string format_record(Level level, std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The milliseconds within the current second, 0 to 999, padded to three digits: 7 ms gives
    // ",007".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // localtime_r fills the caller's own tm, so concurrent calls never share one.
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ",%03d", static_cast<int>(millis));
    std::string line;
    line.reserve(40 + message.size());
    line.append(stamp).append(fraction).append(" - ").append(level_name(level)).append(" - ").append(message);
    return line;
}

void write(Level level, std::string_view message) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    // Compares the numeric levels: with the threshold at Warning (30), an Info record (20) is
    // dropped.
    if (static_cast<int>(level) < static_cast<int>(s.threshold)) return;
    // The stamp is taken under the lock, so every output receives records in the order they were
    // stamped.
    const std::string line = format_record(level, message);
    if (s.console) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (s.file.is_open()) {
        s.file << line << s.file_line_end;
        s.file.flush();
    }
    // std::mutex is not recursive, so an observer calling write() here would try to lock a mutex
    // this thread already holds.
    for (auto& [id, observer] : s.observers) observer(level, line);
}

}  // namespace quorvex::log
