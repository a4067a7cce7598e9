/*
 * Registers an observer with the application log for the object's lifetime and keeps each (level,
 * line) pair. All access goes through one mutex, so the observer's appends and the test's reads
 * cannot race.
 */
#include "support/log_capture.h"

namespace quorvex::test {

LogCapture::LogCapture() {
    id_ = log::add_observer([this](log::Level level, const std::string& line) {
        std::lock_guard guard(lock_);
        records_.emplace_back(level, line);
    });
}

LogCapture::~LogCapture() { log::remove_observer(id_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> out;
    for (const auto& record : records_) out.push_back(record.second);
    return out;
}

bool LogCapture::contains(log::Level level, std::string_view text) const {
    std::lock_guard guard(lock_);
    // Searches for the text only after the first " - <level name> - " marker in a line, so text
    // before the marker is never matched. Lines without the marker never match, even at the right
    // level.
    const std::string marker = " - " + std::string(log::level_name(level)) + " - ";
    for (const auto& [record_level, line] : records_) {
        if (record_level != level) continue;
        const auto at = line.find(marker);
        if (at != std::string::npos && line.find(text, at + marker.size()) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::any_contains(std::string_view text) const {
    std::lock_guard guard(lock_);
    for (const auto& record : records_)
        if (record.second.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard guard(lock_);
    records_.clear();
}

}  // namespace quorvex::test
