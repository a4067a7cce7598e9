#pragma once
// Collects the application log's records while it lives, for assertions on what was logged.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "utils/log.h"

namespace quorvex::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some record has this level and its message contains `text`.
    bool contains(log::Level level, std::string_view text) const;
    // True when any record (any level) contains `text` anywhere.
    bool any_contains(std::string_view text) const;
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<std::pair<log::Level, std::string>> records_;
    int id_ = 0;
};

}  // namespace quorvex::test
