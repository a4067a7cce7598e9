/*
 * Formats the current local time with strftime into a 64-byte buffer; a result that does not fit
 * comes back as empty text.
 */
#include "core/database/local_time.h"

#include <ctime>

namespace quorvex::database::internal {

std::string local_time_text(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    const std::size_t size = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, size);
}

}  // namespace quorvex::database::internal
